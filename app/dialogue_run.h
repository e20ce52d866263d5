#pragma once

#include "app/printing.h"
#include "platform/process_handles.h"

namespace roofspan {

// Runs the interactive program on this process's standard handles with the printing
// the command line chose, from the first clear screen to the stop or the run-time error
// that ends it. The one place where a run-time error of the dialogue becomes its report
// and the exit status, which is returned.
int runDialogue(const PrintingChoice& choice, ProcessHandles& process);

}  // namespace roofspan
