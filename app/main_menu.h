#pragma once

#include "textio/runtime.h"

namespace roofspan {

// The main menu loop, the dialogue's outermost loop: it returns only after choice 3 has
// written the stop message. A run-time error raised inside it ends the run.
void MainMenu(Runtime& runtime);

}  // namespace roofspan
