/*
 * Asks isTerminal about descriptor 1 for output and 2 for errors.
 */
#include "platform/fd_device_posix.h"
#include "platform/standard_handles.h"

namespace roofspan {

bool standardOutputIsTerminal() { return isTerminal(1); }

bool standardErrorIsTerminal() { return isTerminal(2); }

}  // namespace roofspan
