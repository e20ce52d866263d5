#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/command_table.h"
#include "engine/request.h"
#include "platform/text_codec.h"

namespace roofspan {

// A command's options: the request they make, and what the command line gives beyond
// it (where the output goes, the catalogue's file, --help).
struct CommandOptions : Request {
  std::string output = "-";    // "-" is standard output
  std::string splitDirectory;  // --split: a file per section and table there
  std::string catalogFile;     // "-" is standard input
  bool help = false;           // --help: the options, and nothing else
};

// The options, or the one line that says what is wrong with them.
struct ParsedOptions {
  CommandOptions options;
  std::string error;  // empty when the options are good
};

// Every option of the commands, once; each command takes those it needs.
enum class Option {
  Ix,
  Zx,
  Thickness,
  Name,
  Format,
  Output,
  Bom,
  Meta,
  Units,
  Deflection,
  CantileverDeflection,
  AllowableStress,
  Modulus,
  AllRows,
  Spans,
  Loads,
  Columns,
  Lang,
  Span,
  Load,
  Support,
  Project,
  Engineer,
  Date,
  Tables,
  Split,
  IxNegative,
  ZxNegative,
  BackSpan,
  Dead,
  Live,
  Snow,
  Wind,
  Region,
  SteelF,
  FbLong,
  FbShort,
  ShortDeflection,
  ShortCantileverDeflection,
  DeflectionMillimetres,
  FastenerCapacity,
  FastenerPitch,
  FastenerLineCapacity,
  Help,  // the last
};

// What an option's value is: how it is read and the limits it is held to.
enum class ValueKind {
  Flag,         // no value
  Positive,     // read as the dialogue's fixed field reads a typed line, above zero
  NotNegative,  // the same, zero or more
  Signed,       // the same, of either sign
  Limit,        // a deflection limit L/N: a whole N from 50 to 1000
  PlateName,    // the text field's 20 bytes of Shift-JIS
  TitleText,    // one line of the title block, at most 40 characters
  Choice,       // one of the words its own reader takes
  FileName,     // a file or a directory; not empty
  Rows,         // FROM:TO:STEP, the rows of the table whose range the option is
};

// The commands an option is for, as bits.
using CommandSet = unsigned;
inline constexpr CommandSet kForTables = 1U << 0;
inline constexpr CommandSet kForCheck = 1U << 1;
inline constexpr CommandSet kForCatalog = 1U << 2;
inline constexpr CommandSet kForRoof = 1U << 3;
CommandSet commandSetOf(CommandKind kind);

// One option, described once: the reader, the checks and the help are made from it.
struct OptionSpec {
  Option option = Option::Help;
  std::string_view name = {};   // "--ix", as messages name it
  std::string_view alias = {};  // another name it is given by: "-o"
  std::string_view value = {};  // the value's name in the help ("VALUE"); empty for a flag
  ValueKind kind = ValueKind::Flag;
  CommandSet takes = 0;  // the commands that take it
  // The commands that cannot do without it, and what it is: "the section's Ix (cm4/m)".
  CommandSet requiredBy = 0;
  std::string_view what = {};
  // Where its value goes, as its kind has it.
  float& (*number)(CommandOptions& options) = nullptr;
  std::int32_t& (*whole)(CommandOptions& options) = nullptr;
  std::string& (*text)(CommandOptions& options) = nullptr;
  bool& (*flag)(CommandOptions& options) = nullptr;
  // A choice's reader: nothing when the value is taken, else the refusal.
  std::optional<std::string> (*choose)(CommandOptions& options, std::string_view name,
                                       std::string_view value) = nullptr;
  std::string_view onlyFormat = {};  // the one format that takes it: "csv"
  // What of the report as printed it would change ("on its own basis": the basis the
  // rows are computed on), which the report refuses; changesReport, where given, says
  // whether the value given does.
  std::string_view reportKeeps = {};
  bool (*changesReport)(const CommandOptions& options) = nullptr;
  // The option that is not taken with it, and why.
  std::optional<Option> excludes = {};
  std::string_view excludedWhy = {};
  std::span<const std::string_view> help = {};  // the help's lines about it
  std::span<const std::string_view> roofHelp = {};  // the roof's, where its default differs
};

// Every option, in the order the checks go through them.
std::span<const OptionSpec> optionSpecs();
const OptionSpec& optionSpec(Option option);

// Whether the command takes the option.
bool takesOption(const CommandSpec& command, Option option);

// Reads the arguments after the command's word; each option that takes a value takes
// the next argument, or the part after "=" in --option=value, and is given at most
// once. The name and the title's texts are given in textCharset: the name is converted
// from it to Shift-JIS, as a typed line would be, the texts to UTF-8.
ParsedOptions parseOptions(const CommandSpec& command, std::span<const char* const> arguments,
                           Charset textCharset);

}  // namespace roofspan
