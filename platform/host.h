#pragma once

#include "platform/command_interpreter.h"
#include "platform/device.h"
#include "platform/print_job.h"
#include "platform/standard_handles.h"

namespace roofspan {

// The services of the operating system the program runs on.
struct Host {
  StandardHandles console;  // the console: standard input, output and error output
  OutputDevice* printer = nullptr;
  bool printerInBlocks = false;  // the printer takes large blocks rather than each record
  // The printer's side of the printed reports, for a print job; none for descriptor 4.
  PrintedReports* printedReports = nullptr;
  CommandInterpreter* interpreter = nullptr;
};

// Makes a write to a pipe nobody reads, or beyond the file-size limit, fail with an
// error instead of ending the process.
void ignoreBrokenPipes();

}  // namespace roofspan
