/*
 * Answers a fixed table of paths, each paired with an embedded file and the media type it is sent
 * as.
 */
#include "serve/page_routes.h"

#include <string>
#include <string_view>

#include "serve/page_files.h"

namespace roofspan {
namespace {

struct PagePath {
  std::string_view path;
  std::string_view file;  // in serve/page/
  std::string_view mediaType;
};

constexpr PagePath kPagePaths[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/app.js", "app.js", "text/javascript; charset=utf-8"},
    {"/app.css", "app.css", "text/css; charset=utf-8"},
};

}  // namespace

void addPageRoutes(httplib::Server& server) {
  for (const PagePath& page : kPagePaths) {
    // Looked up once, when the route is added. The handler captures only this view, so the bytes
    // must outlive the server; the table's entry is copied.
    const std::string_view bytes = embeddedPageFile(page.file);
    server.Get(std::string(page.path),
               [bytes, page](const httplib::Request&, httplib::Response& response) {
                 response.set_header("Cache-Control", "no-cache");
                 response.set_content(bytes.data(), bytes.size(), std::string(page.mediaType));
               });
  }
}

}  // namespace roofspan
