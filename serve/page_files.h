#pragma once

#include <string_view>

namespace roofspan {

// The bytes of the page's file of the name (index.html, app.js, app.css), as built into
// the program from serve/page/; empty for a name it has no file of.
std::string_view embeddedPageFile(std::string_view name);

}  // namespace roofspan
