#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace roofspan {

// The outline (bookmarks) of a PDF document that cairo writes, kept by this program
// instead of cairo: cairo holds some 270 bytes of every entry until the document ends,
// which for a catalogue of thousands of sections is most of its memory. Here an entry
// is its page's object number and its title, a sheet's title stored once for all the
// sheets that have it. The outline is written after cairo's end of the document, as an
// update of it (a new catalogue that names the outline, and the cross-reference of the
// new objects): what every PDF reader reads as the document's last word. Part of the
// drawing module.
class PdfOutline {
 public:
  // Looks at every byte cairo writes, for the objects the update refers to: each page's
  // object as it is written, the catalogue, the trailer and where cairo's
  // cross-reference starts.
  void scan(const char* data, std::size_t size);
  // A top entry at the next page shown, and an entry under the latest top entry there
  // (a top entry itself when there is none).
  void addTop(std::string_view title);
  void addUnder(std::string_view title);
  // The page just shown is the one the entries added since the last page lead to.
  void pageShown();
  // Writes the update after the document cairo has finished; nothing when there is no
  // entry. The first failure of the output.
  WriteFailure writeUpdate(OutputDevice& out);

 private:
  struct Entry {
    std::uint32_t titleAt = 0;
    std::uint32_t titleSize = 0;
    std::uint32_t page = 0;      // its page's object; 0 until the page is shown
    std::uint32_t children = 0;  // of a top entry, the entries under it, which follow it
    bool top = false;
  };
  void add(std::string_view title, bool top, bool interned);
  void line(std::string_view text);
  std::string object(std::size_t entry, std::uint64_t base) const;
  std::string title(const Entry& entry) const;

  std::vector<Entry> entries_;
  std::size_t unresolved_ = 0;  // the first entry without its page
  std::size_t lastTop_ = SIZE_MAX;
  std::string titles_;
  std::map<std::string, std::uint32_t, std::less<>> interned_;  // the sheets' titles
  // What the scan has found.
  std::uint64_t written_ = 0;  // bytes cairo wrote
  std::string line_;           // the line being written, its first bytes
  std::string previous_;       // the line before it
  std::uint64_t page_ = 0;     // the last page object
  std::uint64_t catalog_ = 0;
  std::string catalogBody_;  // its lines between the type and the end
  bool inCatalog_ = false;
  std::uint64_t size_ = 0;  // the trailer's /Size
  std::string info_;        // the trailer's /Info line
  std::uint64_t crossReference_ = 0;
};

}  // namespace roofspan
