#pragma once

#include <functional>
#include <string>

namespace roofspan::fuzz {

// Runs the action with standard error going to a file of its own and returns what was
// written there, for a target that runs a command in process and reads its messages.
// The sanitizers' reports go on to the fuzzer's own standard error all the while.
std::string standardErrorOf(const std::function<void()>& action);

}  // namespace roofspan::fuzz
