#include "commands/csv_reader.h"

#include <algorithm>

#include "textio/utf8.h"

namespace roofspan {
namespace {

std::string fieldCount(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " field" : " fields");
}

// The reader's place in the text, and the record being read.
class CsvParser {
 public:
  explicit CsvParser(std::string_view text) : text_(text) {
    if (text_.starts_with(kUtf8ByteOrderMark)) at_ = kUtf8ByteOrderMark.size();
  }

  CsvTable read() {
    while (at_ < text_.size() && !table_.error) {
      if (lineEnd() > 0) {  // an empty line
        skipLineEnd();
        continue;
      }
      readRecord();
    }
    return std::move(table_);
  }

 private:
  // The length of the line end at the reader's place: 2 for CR LF, 1 for LF, 0 for none.
  std::size_t lineEnd() const {
    if (text_[at_] == '\n') return 1;
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') return 2;
    return 0;
  }
  void skipLineEnd() {
    at_ += lineEnd();
    ++line_;
  }

  void refuse(std::string reason) {
    table_.error = CsvError{line_, record_.fields.size() + 1, std::move(reason)};
  }

  void readRecord() {
    record_ = {{}, line_};
    for (;;) {
      const std::size_t fieldLine = line_;
      std::string text;
      if (!(at_ < text_.size() && text_[at_] == '"' ? readQuoted(text) : readPlain(text))) return;
      record_.fields.push_back({std::move(text), fieldLine});
      if (at_ == text_.size()) break;
      if (text_[at_] == ',') {
        ++at_;
        continue;
      }
      skipLineEnd();
      break;
    }
    const std::size_t expected =
        table_.records.empty() ? record_.fields.size() : table_.records.front().fields.size();
    if (record_.fields.size() != expected) {
      table_.error = CsvError{record_.line, std::min(record_.fields.size(), expected) + 1,
                              "the record has " + fieldCount(record_.fields.size()) +
                                  " where the first has " + std::to_string(expected)};
      return;
    }
    table_.records.push_back(std::move(record_));
  }

  // Takes the UTF-8 character at the reader's place into text; false when there is none.
  bool takeCharacter(std::string& text) {
    Utf8Character c = decodeUtf8(text_, at_);
    if (c.length == 0) {
      refuse("the bytes are not UTF-8");
      return false;
    }
    text.append(text_.substr(at_, c.length));
    at_ += c.length;
    return true;
  }

  // A field not in quotes: up to a comma or a line end.
  bool readPlain(std::string& text) {
    while (at_ < text_.size() && text_[at_] != ',' && lineEnd() == 0) {
      if (text_[at_] == '"') {
        refuse("a quote inside a field that does not start with one");
        return false;
      }
      if (text_[at_] == '\r') {
        refuse("a carriage return without its line feed");
        return false;
      }
      if (!takeCharacter(text)) return false;
    }
    return true;
  }

  // A field in quotes: up to the quote that is not doubled, then a comma or a line end.
  bool readQuoted(std::string& text) {
    const std::size_t startLine = line_;
    ++at_;
    for (;;) {
      if (at_ == text_.size()) {
        table_.error =
            CsvError{startLine, record_.fields.size() + 1, "the quoted field has no closing quote"};
        return false;
      }
      if (text_[at_] == '"') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
          text.push_back('"');
          at_ += 2;
          continue;
        }
        ++at_;
        break;
      }
      if (text_[at_] == '\n') ++line_;
      if (!takeCharacter(text)) return false;
    }
    if (at_ < text_.size() && text_[at_] != ',' && lineEnd() == 0) {
      refuse("the closing quote is followed by more than a comma or a line end");
      return false;
    }
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  CsvRecord record_;
  CsvTable table_;
};

}  // namespace

CsvTable readCsv(std::string_view text) { return CsvParser(text).read(); }

}  // namespace roofspan
