#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace roofspan {

// One field of a CSV record: its text, quotes taken off and doubled quotes made one.
struct CsvField {
  std::string text;
  std::size_t line = 0;  // the line of the text the field starts on, from 1
};

struct CsvRecord {
  std::vector<CsvField> fields;
  std::size_t line = 0;  // the line the record starts on
};

// Where a text is refused and why: its line from 1, and the field of the record (its
// column) from 1.
struct CsvError {
  std::size_t line = 0;
  std::size_t column = 0;
  std::string reason;
};

// The longest record read, line ends inside its quoted fields included: a longer one is
// refused, so that what is held of a text of any size stays small.
inline constexpr std::size_t kMaxCsvRecordBytes = 65536;

// Reads CSV as RFC 4180 writes it, in UTF-8, a record at a time from its input, which
// it reads a block at a time: records ended by CR LF or LF (the last may lack its end),
// fields separated by commas, a field in double quotes holding commas, line ends and
// quotes doubled. A UTF-8 byte-order mark at the start is dropped, and an empty line is
// no record. Refused: bytes that are not UTF-8, a quote inside a field not quoted,
// anything but a comma or a line end after a closing quote, a quoted field without its
// closing quote, a CR without its LF outside quotes, a record with more or fewer fields
// than the first, and a record longer than kMaxCsvRecordBytes.
class CsvReader {
 public:
  explicit CsvReader(InputDevice& input) : input_(input) {}

  // The next record; false at the end of the text, at a fault of it (error() says
  // which) or when the input fails (its own failure tells why).
  bool next(CsvRecord& record);
  const std::optional<CsvError>& error() const { return error_; }

 private:
  bool have(std::size_t bytes);
  char at(std::size_t ahead = 0) const { return buffer_[taken_ + ahead]; }
  void take(std::size_t bytes);
  std::size_t lineEnd();
  void skipLineEnd();
  bool readRecord(CsvRecord& record);
  bool takeCharacter(CsvRecord& record, std::string& text);
  bool readPlain(CsvRecord& record, std::string& text);
  bool readQuoted(CsvRecord& record, std::string& text);
  bool refuse(const CsvRecord& record, std::string reason);
  bool withinLimit(const CsvRecord& record);

  InputDevice& input_;
  std::string buffer_;           // bytes read and not yet taken, from taken_
  std::size_t taken_ = 0;        // of buffer_
  bool ended_ = false;           // the input has no more
  bool started_ = false;         // the byte-order mark has been looked for
  std::size_t line_ = 1;         // of the next byte
  std::size_t recordBytes_ = 0;  // taken of the record being read
  std::size_t fields_ = 0;       // of the first record; 0 before it
  std::optional<CsvError> error_;
};

// A whole text's records, as a CsvReader reads them from it.
struct CsvTable {
  std::vector<CsvRecord> records;
  std::optional<CsvError> error;  // when set, records holds those before it
};
CsvTable readCsv(std::string_view text);

// The text as an input, given a block at a time as a file would be, as often as asked.
class TextInput final : public RereadableInput {
 public:
  explicit TextInput(std::string_view text) : text_(text) {}
  ReadResult read(char* buffer, std::size_t size) override;
  bool restart() override {
    read_ = 0;
    return true;
  }
  const std::string& failure() const override { return failure_; }

 private:
  std::string_view text_;
  std::size_t read_ = 0;
  std::string failure_;  // a text never fails
};

}  // namespace roofspan
