/*
 * Adds an outline and links between pages to a PDF that cairo writes, as an incremental update
 * behind its last byte, so nothing already written changes. scan() follows the bytes as they go
 * out and picks up the object numbers and dictionaries the update needs. Entries, links and target
 * marks are gathered for the page in progress, and pageShown() ties them to its object, which must
 * have passed through scan() by then. Once the whole file is scanned, writeUpdate() writes the new
 * objects, replacements for the catalogue and the linked pages, and a cross-reference section that
 * leads back to the old one.
 */
#include "render/pdf_outline.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textio/utf8.h"

namespace roofspan {
namespace {

// The first bytes of a line kept by the scan: enough for every line it looks for.
constexpr std::size_t kLineKept = 256;

bool endsWithObject(std::string_view line) { return line.ends_with(" 0 obj"); }

// Reads the digits at the start and stops at the first other character, so "12 0 obj" gives 12.
// Text without a number gives 0, which writeUpdate() takes as not found.
std::uint64_t number(std::string_view text) {
  return std::strtoull(std::string(text).c_str(), nullptr, 10);
}

std::string reference(std::uint64_t object) { return std::to_string(object) + " 0 R"; }

// A text string as cairo writes an outline entry's title: printable ASCII in
// parentheses, anything else as UTF-16BE with its byte-order mark, in hexadecimal.
std::string pdfString(std::string_view utf8) {
  bool plain = true;
  // Bytes of a multibyte character fail this test whether char is signed or not: they are negative
  // or above 0x7E. An empty title counts as plain and becomes "()".
  for (char c : utf8) plain = plain && c >= 0x20 && c <= 0x7E;
  std::string text;
  if (plain) {
    text = "(";
    for (char c : utf8) {
      // These three have a meaning inside a PDF string and need a backslash before them.
      if (c == '(' || c == ')' || c == '\\') text.push_back('\\');
      text.push_back(c);
    }
    return text + ")";
  }
  text = "<FEFF";
  const auto unit = [&](unsigned value) {
    char hex[8];
    static_cast<void>(std::snprintf(hex, sizeof hex, "%04X", value));
    text += hex;
  };
  for (std::size_t at = 0; at < utf8.size();) {
    Utf8Character c = decodeUtf8(utf8, at);
    // A byte that does not decode becomes the replacement character and counts as one byte, so the
    // loop always moves on.
    if (c.length == 0) c = {U'\uFFFD', 1};
    // Characters beyond 16 bits become a surrogate pair: for U+1F600 the rest is 0xF600, which
    // gives D83D and DE00.
    if (c.code >= 0x10000) {
      unit(0xD800 + ((c.code - 0x10000) >> 10));
      unit(0xDC00 + ((c.code - 0x10000) & 0x3FF));
    } else {
      unit(c.code);
    }
    at += c.length;
  }
  return text + ">";
}

// A measure in C's notation whatever the locale: 51.02.
std::string measure(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return {text, end.ptr};
}

}  // namespace

// Cuts the stream into lines whatever the sizes of the pieces: a line without its newline yet
// stays in line_ and goes on with the next call.
void PdfOutline::scan(const char* data, std::size_t size) {
  // Counts every byte, also those not kept; writeUpdate() takes the total as the place of its
  // first object.
  written_ += size;
  for (std::size_t at = 0; at < size;) {
    const char* end = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
    const std::size_t stop = end == nullptr ? size : static_cast<std::size_t>(end - data);
    // With 250 bytes held there is room for 6 more. The min keeps the unsigned subtraction from
    // wrapping.
    const std::size_t room = kLineKept - std::min(kLineKept, line_.size());
    line_.append(data + at, std::min(room, stop - at));
    if (end == nullptr) return;
    line(line_);
    // line() looks at the line before as well, so this comes after the call. Swapping instead of
    // copying lets both strings keep their room.
    previous_.swap(line_);
    line_.clear();
    at = stop + 1;
  }
}

// One whole line of what cairo writes (its first bytes): the objects' first lines, the
// catalogue's, the trailer's.
void PdfOutline::line(std::string_view text) {
  if (inCatalog_) {
    // Only a line that is exactly this ends the dictionary; an indented one belongs to a nested
    // dictionary and is kept.
    if (text == ">>") {
      inCatalog_ = false;
    } else {
      catalogBody_ += std::string(text) + "\n";
    }
  } else if (inPage_) {
    if (text == ">>") {
      inPage_ = false;
    } else {
      // The closing line is left out, so that pageText can add the annotations at the end. The
      // newlines matter: the first line has a % in it, and a PDF comment runs to the end of its
      // line.
      pageBody_ += std::string(text) + "\n";
    }
  } else if (endsWithObject(previous_) && text.starts_with("<< /Type /Page %")) {
    page_ = number(previous_);
    pageBody_ = std::string(text) + "\n";
    inPage_ = true;
  } else if (endsWithObject(previous_) && text == "<< /Type /Catalog") {
    catalog_ = number(previous_);
    catalogBody_.clear();
    inCatalog_ = true;
  } else if (text.starts_with("<< /Size ")) {
    // Skips the 9 characters of the prefix. The size is one more than the highest object number,
    // hence the first number free for the update.
    size_ = number(text.substr(9));
  } else if (text.starts_with("   /Info ")) {
    info_ = text;
  } else if (previous_ == "startxref") {
    // The line after startxref is the offset of cairo's cross-reference, which the new trailer
    // names as /Prev.
    crossReference_ = number(text);
  }
}

void PdfOutline::addTop(std::string_view title) {
  // Taken before add(), so it is the place the new entry will get.
  lastTop_ = entries_.size();
  add(title, true, false);
}

void PdfOutline::addUnder(std::string_view title) {
  // Without a top entry to go under, the entry becomes a top one itself. The first entry is
  // therefore always a top one, which object() relies on.
  if (lastTop_ == SIZE_MAX) return add(title, true, true);
  ++entries_[lastTop_].children;
  add(title, false, true);
}

// Titles stand one after another in titles_, and an entry holds offset and length, which stay
// valid as the string grows. An interned title seen before is not stored again but shares the
// first one's place.
void PdfOutline::add(std::string_view title, bool top, bool interned) {
  Entry entry;
  entry.top = top;
  entry.titleSize = static_cast<std::uint32_t>(title.size());
  const auto known = interned ? interned_.find(title) : interned_.end();
  if (known != interned_.end()) {
    entry.titleAt = known->second;
  } else {
    entry.titleAt = static_cast<std::uint32_t>(titles_.size());
    titles_.append(title);
    if (interned) interned_.emplace(std::string(title), entry.titleAt);
  }
  entries_.push_back(entry);
}

// The link's page is the index that pageShown() will give the current page in linkedPages_. The
// target is a place in the order of marked pages and may lie ahead, not marked yet; writeUpdate()
// settles that.
void PdfOutline::addLink(double left, double bottom, double right, double top, std::size_t target) {
  pageHasLinks_ = true;
  links_.push_back({static_cast<std::uint32_t>(linkedPages_.size()), static_cast<float>(left),
                    static_cast<float>(bottom), static_cast<float>(right), static_cast<float>(top),
                    static_cast<std::uint32_t>(target)});
}

// Only noted here, as the page's object number is taken in pageShown(). Marking a page twice still
// makes one target.
void PdfOutline::markTarget() { targetPending_ = true; }

void PdfOutline::pageShown() {
  if (pageHasLinks_) linkedPages_.push_back({page_, std::move(pageBody_)});
  pageHasLinks_ = false;
  if (targetPending_) targets_.push_back(static_cast<std::uint32_t>(page_));
  targetPending_ = false;
  // Entries added since the last page shown all lead to this one.
  for (; unresolved_ < entries_.size(); ++unresolved_) {
    entries_[unresolved_].page = static_cast<std::uint32_t>(page_);
  }
}

std::string PdfOutline::title(const Entry& entry) const {
  return pdfString(std::string_view(titles_).substr(entry.titleAt, entry.titleSize));
}

// The entry's object, numbered base + 1 + its place: a top entry under the outline's
// root (base), the others under the top entry before them.
std::string PdfOutline::object(std::size_t i, std::uint64_t base) const {
  const Entry& entry = entries_[i];
  // Walks back to the entry's top entry, which is itself for a top one.
  std::size_t parent = i;
  while (!entries_[parent].top) --parent;
  std::string text = std::to_string(base + 1 + i) + " 0 obj\n<< /Title " + title(entry) +
                     "\n   /Parent " + reference(entry.top ? base : base + 1 + parent) + "\n";
  // The neighbours: top entries skip the entries under each other.
  std::size_t previous = SIZE_MAX;
  std::size_t next = SIZE_MAX;
  if (entry.top) {
    for (std::size_t k = i; k-- > 0;) {
      if (entries_[k].top) {
        previous = k;
        break;
      }
    }
    // A top entry's children follow it directly, so the next top entry is found by counting: entry
    // 0 with 2 children has entry 3 next, if there is one.
    if (i + 1 + entry.children < entries_.size()) next = i + 1 + entry.children;
  } else {
    if (i > parent + 1) previous = i - 1;
    if (i < parent + entries_[parent].children) next = i + 1;
  }
  if (previous != SIZE_MAX) text += "   /Prev " + reference(base + 1 + previous) + "\n";
  if (next != SIZE_MAX) text += "   /Next " + reference(base + 1 + next) + "\n";
  if (entry.top && entry.children > 0) {
    // With base 40, entry 0 and 2 children, the first is object 42 and the last 43. The negative
    // count makes the entry start closed.
    text += "   /First " + reference(base + 2 + i) + "\n   /Last " +
            reference(base + 1 + i + entry.children) + "\n   /Count -" +
            std::to_string(entry.children) + "\n";
  }
  return text + "   /Dest [" + reference(entry.page) + " /XYZ null null 0]\n>>\nendobj\n";
}

// The target must be in range; writeUpdate() passes only links for which it is.
std::string PdfOutline::linkObject(const Link& link) const {
  return "<< /Type /Annot /Subtype /Link /Rect [" + measure(link.left) + " " +
         measure(link.bottom) + " " + measure(link.right) + " " + measure(link.top) +
         "] /Border [0 0 0] /Dest [" + reference(targets_[link.target]) + " /XYZ null null 0] >>";
}

WriteFailure PdfOutline::writeUpdate(OutputDevice& out) {
  // Without entries nothing is written, not even the links. The same goes for a stream in which no
  // catalogue or trailer was recognized.
  if (entries_.empty() || catalog_ == 0 || size_ == 0) return WriteFailure::None;
  // The links to a page that was drawn; each numbered after the outline's entries.
  std::vector<const Link*> links;
  for (const Link& link : links_) {
    if (link.target < targets_.size()) links.push_back(&link);
  }
  // With a size of 50 and 3 entries, the root is 50, the entries 51 to 53 and the first link 54.
  const std::uint64_t firstLink = size_ + 1 + entries_.size();
  const auto linkText = [&](std::size_t k) {
    return std::to_string(firstLink + k) + " 0 obj\n" + linkObject(*links[k]) + "\nendobj\n";
  };
  // Keeps the page's own object number, so that this version replaces cairo's.
  const auto pageText = [&](std::size_t p) {
    std::string text = std::to_string(linkedPages_[p].object) + " 0 obj\n" +
                       linkedPages_[p].dictionary + "   /Annots [";
    for (std::size_t k = 0; k < links.size(); ++k) {
      if (links[k]->page == p) text += " " + reference(firstLink + k);
    }
    return text + " ]\n>>\nendobj\n";
  };
  const std::uint64_t base = size_;  // the outline's root; its entries follow
  std::size_t tops = 0, first = SIZE_MAX, last = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].top) continue;
    ++tops;
    first = std::min(first, i);
    last = i;
  }
  // The objects, each written as it is made, then their places, made again: the text of
  // each is not kept.
  const std::string catalog = std::to_string(catalog_) + " 0 obj\n<< /Type /Catalog\n" +
                              catalogBody_ + "   /Outlines " + reference(base) + "\n>>\nendobj\n";
  const std::string root = std::to_string(base) + " 0 obj\n<< /Type /Outlines\n   /First " +
                           reference(base + 1 + first) + "\n   /Last " +
                           reference(base + 1 + last) + "\n   /Count " + std::to_string(tops) +
                           "\n>>\nendobj\n";
  WriteFailure failure = WriteFailure::None;
  const auto put = [&](const std::string& text) {
    // After the first failure nothing more is written, and that failure is the one returned. A
    // short write that gives no reason counts as Other.
    if (failure != WriteFailure::None) return;
    WriteResult result = out.write(text.data(), text.size());
    if (result.written != text.size()) {
      failure = result.failure == WriteFailure::None ? WriteFailure::Other : result.failure;
    }
  };
  // The offsets below are summed in this same order, so the two sequences must change together.
  put(catalog);
  put(root);
  for (std::size_t i = 0; i < entries_.size(); ++i) put(object(i, base));
  for (std::size_t k = 0; k < links.size(); ++k) put(linkText(k));
  for (std::size_t p = 0; p < linkedPages_.size(); ++p) put(pageText(p));
  const auto entryLine = [](std::uint64_t offset) {
    char line[24];
    // A cross-reference entry is exactly 20 bytes, the space before the newline included.
    static_cast<void>(std::snprintf(line, sizeof line, "%010llu 00000 n \n",
                                    static_cast<unsigned long long>(offset)));
    return std::string(line);
  };
  std::uint64_t offset = written_;
  put("xref\n0 1\n0000000000 65535 f \n" + std::to_string(catalog_) + " 1\n" + entryLine(offset));
  offset += catalog.size();
  // Root, entries and links are numbered without a gap and share one section: base 50 with 3
  // entries and 2 links gives "50 6". The catalogue and pages keep scattered numbers and get a
  // section each.
  put(std::to_string(base) + " " + std::to_string(entries_.size() + 1 + links.size()) + "\n" +
      entryLine(offset));
  offset += root.size();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    put(entryLine(offset));
    // Made again for its length alone; the text must come out the same as when it was written, or
    // the later offsets are wrong.
    offset += object(i, base).size();
  }
  for (std::size_t k = 0; k < links.size(); ++k) {
    put(entryLine(offset));
    offset += linkText(k).size();
  }
  for (std::size_t p = 0; p < linkedPages_.size(); ++p) {
    put(std::to_string(linkedPages_[p].object) + " 1\n" + entryLine(offset));
    offset += pageText(p).size();
  }
  // By now the offset has passed the last object, which is where the new cross-reference begins.
  put("trailer\n<< /Size " + std::to_string(firstLink + links.size()) + "\n   /Root " +
      reference(catalog_) + "\n" + (info_.empty() ? "" : info_ + "\n") + "   /Prev " +
      std::to_string(crossReference_) + "\n>>\nstartxref\n" + std::to_string(offset) + "\n%%EOF\n");
  return failure;
}

}  // namespace roofspan
