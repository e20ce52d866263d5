#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace roofspan {

// An entry of a PDF dictionary: its key (a name: /Title) and its value as written.
struct PdfEntry {
  std::string_view key;
  std::string value;
};

// The PDF text string of a UTF-8 text: UTF-16BE, marked so, in hex (no byte of it needs
// an escape); what is no UTF-8 becomes U+FFFD.
std::string pdfTextString(std::string_view utf8);

// A PDF document cairo has written, taken apart so that any run of its pages can be
// written as a document of its own: those pages, every object they reach (their
// contents, the forms they paint, the fonts with their subsets), numbered afresh, under
// a page tree and a catalogue of its own and the document's information. What many
// documents would each make again, cairo makes once for all of them. Only the single
// cross-reference table cairo writes is read: a document updated since (an outline
// added) is not taken. Part of the drawing module.
class PdfPages {
 public:
  // Reads the document's cross-reference, trailer and page tree; false when they are
  // not as cairo writes them. The bytes must outlive this.
  bool read(std::string_view pdf);
  std::size_t pages() const { return pages_.size(); }
  // The document of count pages from first, replacing out; false when an object they
  // reach cannot be found. Its information is the document's with each entry of
  // information in place of the document's of that key (an empty value: no such entry).
  bool extract(std::size_t first, std::size_t count, std::span<const PdfEntry> information,
               std::string& out);

 private:
  std::string_view object(std::uint32_t number) const;
  bool renumbered(std::uint32_t number, std::string& out);
  bool copyObject(std::uint32_t number, std::uint32_t newNumber, std::string& out);
  bool copyInformation(std::uint32_t newNumber, std::span<const PdfEntry> entries,
                       std::string& out);

  std::string_view pdf_;
  std::string_view header_;             // up to the first object
  std::vector<std::uint64_t> offsets_;  // by object number; 0 for none
  std::vector<std::uint64_t> ends_;     // where each object's bytes end
  std::vector<std::uint32_t> pages_;    // the page objects, in order
  std::uint32_t pageTree_ = 0;          // the Pages object the pages name as parent
  std::uint32_t info_ = 0;
  // Of the document being extracted: each old object's new number (0: not yet), and the
  // objects still to copy.
  std::vector<std::uint32_t> numbers_;
  std::vector<std::uint32_t> pending_;
  std::vector<std::uint32_t> touched_;
  std::uint32_t next_ = 0;
};

}  // namespace roofspan
