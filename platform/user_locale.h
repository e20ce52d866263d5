#pragma once

namespace roofspan {

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) shows and types UTF-8. The
// program's own handling of characters stays in the "C" locale.
bool userLocaleIsUtf8();

}  // namespace roofspan
