#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "commands/catalog_file.h"
#include "engine/request.h"
#include "platform/device.h"

namespace roofspan {

// Where a catalogue's bytes go, given by its caller: the one document, or with split
// each section's table as a part of its own.
class CatalogParts {
 public:
  // Readies the parts before the first table is computed: the one document's file, or
  // the directory of the split ones; false when they cannot be, said then.
  virtual bool open() = 0;
  // The device the part named fileName goes to ("catalog.pdf", "V-200-span.csv"),
  // taking it until the next part is asked for; nullptr when it cannot be had, which
  // the parts have said then.
  virtual OutputDevice* part(std::string_view fileName) = 0;
  // Whether everything written so far has gone through; false once a write failed,
  // which the parts have said then.
  virtual bool good() = 0;
  // Writes out what the parts hold and, when whole, puts every part in place (a document
  // that could not be made whole is put nowhere); false when a part failed, said as
  // above.
  virtual bool finish(bool whole) = 0;

  // Drops every part not yet complete.
  virtual ~CatalogParts() = default;
};

// What the caller is told of a catalogue as it is written, and asked.
class CatalogProgress {
 public:
  // Whether the run is to stop before the next table.
  virtual bool stopped() = 0;
  // A section has been written (or told); done of total.
  virtual void sectionDone(std::size_t done, std::size_t total) = 0;
  // Every section has been.
  virtual void allDone() = 0;
  // A message: a table that faulted, what was not written. One line, without the
  // command's name.
  virtual void note(std::string_view line) = 0;

 protected:
  ~CatalogProgress() = default;
};

// How a catalogue's run ended: its status (0 every table written; 1 a table faulted, a
// part failed, or the run was stopped), and its fault where it wrote nothing at all
// (a catalogue that cannot be read, a document that cannot be drawn).
struct CatalogEnd {
  int status = 0;
  std::optional<Fault> fault;
};

// A catalogue read through once, before anything is written: what it holds (how many
// sections, which tables), or the fault that it cannot be read or has a bad cell,
// naming the line and the column. The catalogue is then at its start again.
struct CatalogCheck {
  CatalogSummary summary;
  std::optional<Fault> fault;
};
CatalogCheck checkCatalog(const Request& request, RereadableInput& catalogue);

// Writes the tables of every section of the request's catalogue, checked as summary,
// read again from catalogue a section at a time (no more than one section and one table
// are held at once), each computed and written before the next in the request's format;
// a table that faults is noted with its line and left out, and the rest are written. A
// catalogue that differs from what was checked (a file changed meanwhile) ends the run
// with status 2, nothing put in place.
CatalogEnd runCatalog(const Request& request, const CatalogSummary& summary,
                      RereadableInput& catalogue, CatalogParts& parts, CatalogProgress& progress);

}  // namespace roofspan
