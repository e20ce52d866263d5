// Fuzzes the table commands' reading of a value (--ix) on arbitrary text and checks it
// against the dialogue's own fixed 10.0 field given the same text as a typed line: a
// value the command takes must be stored bit for bit as the field stores it, and a value
// it refuses must be one the field refuses, would not read whole, or reads as no
// second moment of area (zero or less).
//
// Input: the value's bytes, up to the first NUL (an argument cannot hold one).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/option_table.h"
#include "platform/message_text.h"
#include "tables/span_table.h"
#include "tests/fake_host.h"
#include "textio/field_input.h"

namespace {

using roofspan::testing::FakeHost;

[[noreturn]] void fail(const char* what, const std::string& value) {
  (void)std::fprintf(stderr, "table option disagrees with the field: %s\nvalue (%zu bytes):", what,
                     value.size());
  for (unsigned char c : value) (void)std::fprintf(stderr, " %02x", c);
  (void)std::fprintf(stderr, "\n");
  std::abort();
}

// Whether the fixed 10.0 field takes every byte of the text: it stops at a line end,
// after a comma, and after ten columns.
bool readWhole(const std::string& value) {
  std::size_t taken = 0;
  for (; taken < value.size() && taken < 10; ++taken) {
    char c = value[taken];
    if (c == '\r' || c == '\n') return false;
    if (c == ',') return taken + 1 == value.size();
  }
  return taken == value.size();
}

struct FieldRead {
  bool ok = false;
  float value = 0.0f;
};

// The field's reading of the value typed as one line from a file.
FieldRead dialogueReads(const std::string& value) {
  FakeHost fake;
  fake.start({value + "\n"});
  FieldRead read;
  try {
    roofspan::readFixedField(fake.runtime(), read.value, 10, 0);
    read.ok = true;
  } catch (const roofspan::RunTimeFault&) {
    read.ok = false;
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string value(reinterpret_cast<const char*>(data), size);
  // An argument ends at its first NUL byte.
  if (std::size_t end = value.find('\0'); end != std::string::npos) value.resize(end);
  const char* arguments[] = {"--ix", value.c_str(), "--zx", "1"};
  roofspan::ParsedOptions parsed = roofspan::parseOptions(*roofspan::findCommand("span"), arguments,
                                                          roofspan::Charset::ShiftJis);
  bool whole = readWhole(value);
  FieldRead field = whole ? dialogueReads(value) : FieldRead{};
  if (parsed.error.empty()) {
    if (!whole) fail("took a value the field would not read whole", value);
    if (!field.ok) fail("took a value the field refuses", value);
    if (!(field.value > 0.0f)) fail("took an Ix of zero or less", value);
    if (std::bit_cast<std::uint32_t>(parsed.options.section.ix) !=
        std::bit_cast<std::uint32_t>(field.value)) {
      fail("stored another value", value);
    }
  } else {
    if (whole && field.ok && field.value > 0.0f)
      fail("refused a value the field takes whole", value);
    if (parsed.error.rfind("--ix: " + roofspan::quotedValue(value), 0) != 0) {
      fail("the error names another value", value);
    }
    if (parsed.error.find_first_of("\r\n") != std::string::npos) {
      fail("the error is more than one line", value);
    }
  }
  return 0;
}
