#include "render/pdf_pages.h"

#include <algorithm>
#include <charconv>

#include "platform/utf8_character.h"

namespace roofspan {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool isDelimiter(char c) {
  return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}
bool isRegular(char c) { return !isSpace(c) && !isDelimiter(c); }

std::size_t skipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

// The whole number at, its end in *end; false when there is none.
bool numberAt(std::string_view text, std::size_t at, std::uint64_t& value, std::size_t* end) {
  const char* first = text.data() + at;
  const char* last = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(first, last, value);
  if (error != std::errc() || (ptr != last && isRegular(*ptr))) return false;
  *end = static_cast<std::size_t>(ptr - text.data());
  return true;
}

// The reference "n g R" at (blanks before it allowed): its object number, its end in *end.
bool referenceAt(std::string_view text, std::size_t at, std::uint32_t& object, std::size_t* end) {
  std::uint64_t number = 0;
  std::uint64_t generation = 0;
  at = skipSpace(text, at);
  if (!numberAt(text, at, number, &at)) return false;
  const std::size_t gap = at;
  at = skipSpace(text, at);
  if (at == gap || !numberAt(text, at, generation, &at)) return false;
  const std::size_t gap2 = at;
  at = skipSpace(text, at);
  if (at == gap2 || at >= text.size() || text[at] != 'R') return false;
  if (at + 1 < text.size() && isRegular(text[at + 1])) return false;
  if (number > UINT32_MAX) return false;
  object = static_cast<std::uint32_t>(number);
  *end = at + 1;
  return true;
}

// The object the key of the dictionary text refers to; 0 for none.
std::uint32_t referenceOf(std::string_view text, std::string_view key) {
  for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
    const std::size_t after = at + key.size();
    std::uint32_t object = 0;
    std::size_t end = 0;
    if (after < text.size() && isRegular(text[after])) continue;  // a longer name
    if (referenceAt(text, after, object, &end)) return object;
  }
  return 0;
}

// The end of the string, comment or hex string beginning at, for copying it whole.
std::size_t endOfLiteral(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == '%') {
    while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    return at;
  }
  if (c == '<') {
    const std::size_t close = text.find('>', at);
    return close == std::string_view::npos ? text.size() : close + 1;
  }
  int depth = 0;  // a string: its parentheses nest, a backslash escapes the next byte
  for (; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;
    } else if (text[at] == '(') {
      ++depth;
    } else if (text[at] == ')' && --depth == 0) {
      return at + 1;
    }
  }
  return text.size();
}

void appendNumber(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

void appendOffset(std::string& out, std::uint64_t offset) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, offset);
  out.append(10 - static_cast<std::size_t>(end - digits), '0');
  out.append(digits, end);
  out.append(" 00000 n \n");
}

// The end of the dictionary value at: a name, a string, or numbers and words up to the
// next key or the dictionary's end; at itself for a value not read here (an array, a
// dictionary).
std::size_t endOfValue(std::string_view text, std::size_t at) {
  if (at >= text.size()) return at;
  if (text[at] == '/') {
    for (++at; at < text.size() && isRegular(text[at]);) ++at;
    return at;
  }
  if (text[at] == '(' || (text[at] == '<' && text.substr(at, 2) != "<<")) {
    return endOfLiteral(text, at);
  }
  std::size_t end = at;
  while (at < text.size() && isRegular(text[at])) {
    while (at < text.size() && isRegular(text[at])) ++at;
    end = at;
    at = skipSpace(text, at);
  }
  return end;
}

}  // namespace

std::string pdfTextString(std::string_view utf8) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "<FEFF";
  const auto unit = [&](std::uint32_t u) {
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(u >> shift) & 0xF]);
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Character c = decodeUtf8(utf8, at);
    at += c.length == 0 ? 1 : c.length;
    const std::uint32_t code = c.length == 0 ? 0xFFFD : static_cast<std::uint32_t>(c.code);
    if (code < 0x10000) {
      unit(code);
    } else {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  out.push_back('>');
  return out;
}

bool PdfPages::read(std::string_view pdf) {
  pdf_ = pdf;
  pages_.clear();
  const std::size_t start = pdf.rfind("startxref");
  std::uint64_t table = 0;
  std::size_t at = 0;
  if (start == std::string_view::npos || !numberAt(pdf, skipSpace(pdf, start + 9), table, &at) ||
      table >= pdf.size() || pdf.substr(table, 4) != "xref") {
    return false;
  }
  // The cross-reference: subsections of a first object number and a count, each entry
  // an offset, a generation and n (in use) or f (free).
  offsets_.clear();
  at = static_cast<std::size_t>(table) + 4;
  std::uint64_t first = 0;
  std::uint64_t count = 0;
  while (numberAt(pdf, skipSpace(pdf, at), first, &at) &&
         numberAt(pdf, skipSpace(pdf, at), count, &at)) {
    if (first + count > pdf.size()) return false;
    offsets_.resize(std::max<std::size_t>(offsets_.size(), first + count), 0);
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t offset = 0;
      std::uint64_t generation = 0;
      if (!numberAt(pdf, skipSpace(pdf, at), offset, &at) ||
          !numberAt(pdf, skipSpace(pdf, at), generation, &at)) {
        return false;
      }
      at = skipSpace(pdf, at);
      if (at >= pdf.size() || offset >= table) return false;
      if (pdf[at++] == 'n') offsets_[first + i] = offset;
    }
  }
  const std::size_t trailer = pdf.find("trailer", at);
  if (trailer == std::string_view::npos || trailer > start) return false;
  const std::string_view trailerText = pdf.substr(trailer, start - trailer);
  if (trailerText.find("/Prev") != std::string_view::npos) return false;  // an update
  // Each object's bytes end where the next begins, the last where the table does.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> byOffset;
  for (std::uint32_t n = 0; n < offsets_.size(); ++n) {
    if (offsets_[n] != 0) byOffset.emplace_back(offsets_[n], n);
  }
  if (byOffset.empty()) return false;
  std::sort(byOffset.begin(), byOffset.end());
  ends_.assign(offsets_.size(), 0);
  for (std::size_t i = 0; i < byOffset.size(); ++i) {
    ends_[byOffset[i].second] = i + 1 < byOffset.size() ? byOffset[i + 1].first : table;
  }
  header_ = pdf.substr(0, byOffset.front().first);
  info_ = referenceOf(trailerText, "/Info");
  pageTree_ = referenceOf(object(referenceOf(trailerText, "/Root")), "/Pages");
  const std::string_view tree = object(pageTree_);
  const std::size_t kids = tree.find("/Kids");
  const std::size_t open = tree.find('[', kids);
  const std::size_t close = tree.find(']', open);
  if (kids == std::string_view::npos || open == std::string_view::npos ||
      close == std::string_view::npos) {
    return false;
  }
  const std::string_view list = tree.substr(open + 1, close - open - 1);
  std::uint32_t page = 0;
  for (at = 0; referenceAt(list, at, page, &at);) {
    // cairo's tree is one level: a kid that is a tree itself is not read.
    if (object(page).empty() || object(page).find("/Kids") != std::string_view::npos) return false;
    pages_.push_back(page);
  }
  numbers_.assign(offsets_.size(), 0);
  return info_ != 0 && !object(info_).empty() && skipSpace(list, at) == list.size();
}

// The bytes of the object, from its "n g obj" to the next object; empty for none.
std::string_view PdfPages::object(std::uint32_t number) const {
  if (number >= offsets_.size() || offsets_[number] == 0) return {};
  return pdf_.substr(offsets_[number], ends_[number] - offsets_[number]);
}

// The object's number in the document being extracted, given it there when it has none
// yet.
bool PdfPages::renumbered(std::uint32_t number, std::string& out) {
  if (object(number).empty()) return false;
  if (numbers_[number] == 0) {
    numbers_[number] = next_++;
    pending_.push_back(number);
    touched_.push_back(number);
  }
  appendNumber(out, numbers_[number]);
  return true;
}

// The object under its new number, each reference of its dictionary to its object's new
// number; its stream, if any, as it is.
bool PdfPages::copyObject(std::uint32_t number, std::uint32_t newNumber, std::string& out) {
  const std::string_view text = object(number);
  const std::size_t body = text.find("obj");
  if (body == std::string_view::npos) return false;
  appendNumber(out, newNumber);
  out.append(" 0 ");
  std::size_t at = body;
  std::size_t copied = at;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '%' || c == '(' || (c == '<' && at + 1 < text.size() && text[at + 1] != '<')) {
      at = endOfLiteral(text, at);
      continue;
    }
    if (!isRegular(c)) {
      at += c == '<' ? 2 : 1;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && isRegular(text[end])) ++end;
    const std::string_view token = text.substr(at, end - at);
    if (token == "stream") break;  // the data, to the end, is copied as it is
    std::uint32_t referred = 0;
    std::size_t referenceEnd = 0;
    if (c >= '0' && c <= '9' && referenceAt(text, at, referred, &referenceEnd)) {
      out.append(text.substr(copied, at - copied));
      if (!renumbered(referred, out)) return false;
      out.append(" 0 R");
      at = copied = referenceEnd;
      continue;
    }
    at = end;
  }
  out.append(text.substr(copied));
  return true;
}

// The document's information under its new number, its entries of the keys of entries
// replaced by theirs, in their place, and the rest of entries added at its end.
bool PdfPages::copyInformation(std::uint32_t newNumber, std::span<const PdfEntry> entries,
                               std::string& out) {
  std::string copied;
  const std::size_t pending = pending_.size();
  // The information refers to nothing: an object it brought in would not be written.
  if (!copyObject(info_, newNumber, copied) || pending_.size() != pending) return false;
  const std::string_view text = copied;
  std::size_t at = text.find("<<");
  if (at == std::string_view::npos) return false;
  out.append(text.substr(0, at));
  out.append("<<");
  std::vector<bool> written(entries.size(), false);
  const auto entry = [&](std::string_view key, std::string_view value) {
    if (value.empty()) return;
    out.append(out.back() == '<' ? " " : "\n   ");
    out.append(key);
    out.push_back(' ');
    out.append(value);
  };
  for (at = skipSpace(text, at + 2); at < text.size() && text[at] == '/';) {
    std::size_t end = at + 1;
    while (end < text.size() && isRegular(text[end])) ++end;
    const std::string_view key = text.substr(at, end - at);
    const std::size_t value = skipSpace(text, end);
    end = endOfValue(text, value);
    if (end == value) return false;
    std::size_t replaced = 0;
    while (replaced < entries.size() && entries[replaced].key != key) ++replaced;
    if (replaced == entries.size()) {
      entry(key, text.substr(value, end - value));
    } else if (!written[replaced]) {
      entry(key, entries[replaced].value);
      written[replaced] = true;
    }
    at = skipSpace(text, end);
  }
  if (text.substr(at, 2) != ">>") return false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!written[i]) entry(entries[i].key, entries[i].value);
  }
  out.append("\n");
  out.append(text.substr(at));
  return true;
}

bool PdfPages::extract(std::size_t first, std::size_t count, std::span<const PdfEntry> information,
                       std::string& out) {
  if (first + count > pages_.size() || count == 0) return false;
  for (std::uint32_t number : touched_) numbers_[number] = 0;
  touched_.clear();
  pending_.clear();
  out.assign(header_);
  std::vector<std::uint64_t> offsets(1, 0);  // by new number
  // The page tree is object 1, the pages follow it in their order; what they reach
  // follows as it is found, the information and the catalogue last.
  numbers_[pageTree_] = 1;
  touched_.push_back(pageTree_);
  next_ = 2;
  std::string scratch;
  for (std::size_t p = first; p < first + count; ++p) renumbered(pages_[p], scratch);
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const std::uint32_t number = pending_[i];
    offsets.resize(std::max<std::size_t>(offsets.size(), numbers_[number] + 1), 0);
    offsets[numbers_[number]] = out.size();
    if (!copyObject(number, numbers_[number], out)) return false;
  }
  offsets[1] = out.size();
  out.append("1 0 obj\n<< /Type /Pages\n   /Kids [");
  for (std::size_t p = first; p < first + count; ++p) {
    out.push_back(' ');
    appendNumber(out, numbers_[pages_[p]]);
    out.append(" 0 R");
  }
  out.append(" ]\n   /Count ");
  appendNumber(out, count);
  out.append("\n>>\nendobj\n");
  const std::uint32_t info = next_++;
  offsets.push_back(out.size());
  if (!copyInformation(info, information, out)) return false;
  const std::uint32_t catalog = next_++;
  offsets.push_back(out.size());
  appendNumber(out, catalog);
  out.append(" 0 obj\n<< /Type /Catalog\n   /Pages 1 0 R\n>>\nendobj\n");
  const std::size_t table = out.size();
  out.append("xref\n0 ");
  appendNumber(out, offsets.size());
  out.append("\n0000000000 65535 f \n");
  for (std::size_t n = 1; n < offsets.size(); ++n) appendOffset(out, offsets[n]);
  out.append("trailer\n<< /Size ");
  appendNumber(out, offsets.size());
  out.append("\n   /Root ");
  appendNumber(out, catalog);
  out.append(" 0 R\n   /Info ");
  appendNumber(out, info);
  out.append(" 0 R\n>>\nstartxref\n");
  appendNumber(out, table);
  out.append("\n%%EOF\n");
  return true;
}

}  // namespace roofspan
