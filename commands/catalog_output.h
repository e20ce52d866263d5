#pragma once

#include <memory>

#include "commands/catalog_file.h"
#include "commands/command_messages.h"
#include "commands/command_options.h"
#include "platform/file_identity.h"
#include "tables/table_model.h"

namespace roofspan {

// Where a catalogue's tables go in their format, each written as soon as it is
// computed, so that no more than one table is held at a time.
class CatalogSink {
 public:
  virtual ~CatalogSink() = default;
  // Writes one table of the section; false, after saying why, when the output failed.
  virtual bool add(const CatalogSection& entry, const TableModel& model) = 0;
  // Completes the output and puts it in place; false, after saying why, when it failed.
  virtual bool finish() = 0;
};

// The sink the options ask for: one output (-o, standard output by default) or a file
// per section and table (--split), for the catalogue summed up; nullptr after saying why
// it cannot be opened. No output replaces the catalogue's own file, input.
std::unique_ptr<CatalogSink> openCatalogSink(const CommandOptions& options,
                                             const CatalogSummary& catalog,
                                             const FileIdentity& input, CommandMessages& messages);

// The file a split catalogue writes a section's table to: the name made safe for a file
// system (/ \ : * ? " < > | and control characters become _, no leading dot, at most 100
// bytes), then -<table>.<extension>; "section" stands in for a name with nothing left.
std::string splitFileStem(std::string_view nameUtf8);

}  // namespace roofspan
