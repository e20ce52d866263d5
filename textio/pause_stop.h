#pragma once

namespace roofspan {

// The pause: shows its prompt, reads a reply and runs it as a command when it is one.
void pausePrompt();

// The stop: shows its message and ends the program with status 0.
[[noreturn]] void stopProgram();

}  // namespace roofspan
