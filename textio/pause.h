#pragma once

namespace roofspan {

// The pause: shows its prompt, reads a reply and runs it as a command when it is one.
void pausePrompt();

}  // namespace roofspan
