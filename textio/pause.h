#pragma once

#include "textio/runtime.h"

namespace roofspan {

// The pause: shows its prompt, reads a reply and runs it as a command when it is one.
void pausePrompt(Runtime& runtime);

}  // namespace roofspan
