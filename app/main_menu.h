#pragma once

#include <span>
#include <string_view>

namespace roofspan {

// The menu block's fourteen literals, 32 columns each.
std::span<const std::string_view> mainMenuBlock();

// The main menu loop: the program's outermost loop, which never returns.
[[noreturn]] void MainMenu();

}  // namespace roofspan
