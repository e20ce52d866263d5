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
  // A link on the page being drawn, over the rectangle (in PDF points, from the
  // page's bottom left), to the first page of the sheet numbered target (from 0) in
  // the order markTarget() marks them.
  void addLink(double left, double bottom, double right, double top, std::size_t target);
  // The page shown next is the first of the next sheet, which links may lead to.
  void markTarget();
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
  // A link, kept as small as it can be: a contents page holds one for each sheet.
  struct Link {
    std::uint32_t page = 0;  // the place among the pages of links (linkedPages_)
    float left = 0, bottom = 0, right = 0, top = 0;
    std::uint32_t target = 0;
  };
  // A page of links: its object and its dictionary as cairo wrote it, which the update
  // writes again with the links as its annotations.
  struct LinkedPage {
    std::uint64_t object = 0;
    std::string dictionary;  // its lines but the last, ">>"
  };
  void add(std::string_view title, bool top, bool interned);
  std::string linkObject(const Link& link) const;
  void line(std::string_view text);
  std::string object(std::size_t entry, std::uint64_t base) const;
  std::string title(const Entry& entry) const;

  std::vector<Entry> entries_;
  std::size_t unresolved_ = 0;  // the first entry without its page
  std::size_t lastTop_ = SIZE_MAX;
  std::string titles_;
  std::map<std::string, std::uint32_t, std::less<>> interned_;  // the sheets' titles
  std::vector<Link> links_;
  std::vector<LinkedPage> linkedPages_;
  bool pageHasLinks_ = false;           // the page being drawn
  bool targetPending_ = false;          // the next page shown is a target
  std::vector<std::uint32_t> targets_;  // each target's page object
  // What the scan has found.
  std::uint64_t written_ = 0;  // bytes cairo wrote
  std::string line_;           // the line being written, its first bytes
  std::string previous_;       // the line before it
  std::uint64_t page_ = 0;     // the last page object
  std::string pageBody_;       // its dictionary
  bool inPage_ = false;
  std::uint64_t catalog_ = 0;
  std::string catalogBody_;  // its lines between the type and the end
  bool inCatalog_ = false;
  std::uint64_t size_ = 0;  // the trailer's /Size
  std::string info_;        // the trailer's /Info line
  std::uint64_t crossReference_ = 0;
};

}  // namespace roofspan
