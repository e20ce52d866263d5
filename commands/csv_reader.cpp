#include "commands/csv_reader.h"

#include <algorithm>
#include <cstring>

#include "textio/utf8.h"

namespace roofspan {
namespace {

// What is read from the input at a time.
constexpr std::size_t kBlock = 65536;

std::string fieldCount(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " field" : " fields");
}

}  // namespace

// Whether the next bytes are there, reading on as far as needed; the bytes already
// taken are dropped first.
bool CsvReader::have(std::size_t bytes) {
  while (buffer_.size() - taken_ < bytes && !ended_) {
    buffer_.erase(0, taken_);
    taken_ = 0;
    const std::size_t size = buffer_.size();
    buffer_.resize(size + kBlock);
    ReadResult got = input_.read(buffer_.data() + size, kBlock);
    buffer_.resize(size + got.count);
    ended_ = got.count == 0;
  }
  return buffer_.size() - taken_ >= bytes;
}

void CsvReader::take(std::size_t bytes) {
  taken_ += bytes;
  recordBytes_ += bytes;
}

// The length of the line end at the reader's place: 2 for CR LF, 1 for LF, 0 for none.
std::size_t CsvReader::lineEnd() {
  if (!have(1)) return 0;
  if (at() == '\n') return 1;
  if (at() == '\r' && have(2) && at(1) == '\n') return 2;
  return 0;
}

void CsvReader::skipLineEnd() {
  take(lineEnd());
  ++line_;
}

bool CsvReader::refuse(const CsvRecord& record, std::string reason) {
  error_ = CsvError{line_, record.fields.size() + 1, std::move(reason)};
  return false;
}

bool CsvReader::next(CsvRecord& record) {
  if (error_) return false;
  if (!started_) {
    started_ = true;
    if (have(kUtf8ByteOrderMark.size()) &&
        std::string_view(buffer_).substr(taken_).starts_with(kUtf8ByteOrderMark)) {
      take(kUtf8ByteOrderMark.size());
    }
  }
  while (have(1) && lineEnd() > 0) skipLineEnd();  // empty lines
  return have(1) && readRecord(record);
}

bool CsvReader::readRecord(CsvRecord& record) {
  record.fields.clear();
  record.line = line_;
  recordBytes_ = 0;
  for (;;) {
    const std::size_t fieldLine = line_;
    std::string text;
    if (!(have(1) && at() == '"' ? readQuoted(record, text) : readPlain(record, text))) {
      return false;
    }
    record.fields.push_back({std::move(text), fieldLine});
    if (!have(1)) break;
    if (at() == ',') {
      take(1);
      continue;
    }
    skipLineEnd();
    break;
  }
  const std::size_t expected = fields_ == 0 ? record.fields.size() : fields_;
  if (record.fields.size() != expected) {
    error_ = CsvError{record.line, std::min(record.fields.size(), expected) + 1,
                      "the record has " + fieldCount(record.fields.size()) +
                          " where the first has " + std::to_string(expected)};
    return false;
  }
  fields_ = expected;
  return true;
}

// Takes the UTF-8 character at the reader's place into text; false when there is none,
// or the record has grown too long with it.
bool CsvReader::takeCharacter(CsvRecord& record, std::string& text) {
  have(4);
  Utf8Character c = decodeUtf8(std::string_view(buffer_), taken_);
  if (c.length == 0) return refuse(record, "the bytes are not UTF-8");
  text.append(buffer_, taken_, c.length);
  take(c.length);
  return withinLimit(record);
}

bool CsvReader::withinLimit(const CsvRecord& record) {
  if (recordBytes_ <= kMaxCsvRecordBytes) return true;
  error_ = CsvError{record.line, record.fields.size() + 1,
                    "the record is longer than " + std::to_string(kMaxCsvRecordBytes) + " bytes"};
  return false;
}

// A field not in quotes: up to a comma or a line end.
bool CsvReader::readPlain(CsvRecord& record, std::string& text) {
  while (have(1) && at() != ',' && lineEnd() == 0) {
    if (at() == '"') return refuse(record, "a quote inside a field that does not start with one");
    if (at() == '\r') return refuse(record, "a carriage return without its line feed");
    if (!takeCharacter(record, text)) return false;
  }
  return true;
}

// A field in quotes: up to the quote that is not doubled, then a comma or a line end.
bool CsvReader::readQuoted(CsvRecord& record, std::string& text) {
  const std::size_t startLine = line_;
  take(1);
  for (;;) {
    if (!have(1)) {
      error_ =
          CsvError{startLine, record.fields.size() + 1, "the quoted field has no closing quote"};
      return false;
    }
    if (at() == '"') {
      if (have(2) && at(1) == '"') {
        text.push_back('"');
        take(2);
        if (!withinLimit(record)) return false;
        continue;
      }
      take(1);
      break;
    }
    if (at() == '\n') ++line_;
    if (!takeCharacter(record, text)) return false;
  }
  if (have(1) && at() != ',' && lineEnd() == 0) {
    return refuse(record, "the closing quote is followed by more than a comma or a line end");
  }
  return true;
}

CsvTable readCsv(std::string_view text) {
  TextInput input(text);
  CsvReader reader(input);
  CsvTable table;
  for (CsvRecord record; reader.next(record);) table.records.push_back(std::move(record));
  table.error = reader.error();
  return table;
}

ReadResult TextInput::read(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, text_.size() - read_);
  std::memcpy(buffer, text_.data() + read_, count);
  read_ += count;
  return {count, false, false};
}

}  // namespace roofspan
