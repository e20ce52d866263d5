#pragma once

#include <httplib.h>

namespace roofspan {

// The page at / and the script and style it takes, from the program itself: nothing
// of it is read from a file or fetched from elsewhere.
void addPageRoutes(httplib::Server& server);

}  // namespace roofspan
