#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

struct CsvTable {
  std::vector<CsvRecord> records;
  std::optional<CsvError> error;  // when set, records holds those before it
};

// Reads CSV as RFC 4180 writes it, in UTF-8: records ended by CR LF or LF (the last
// may lack its end), fields separated by commas, a field in double quotes holding
// commas, line ends and quotes doubled. A UTF-8 byte-order mark at the start is
// dropped, and an empty line is no record. Refused: bytes that are not UTF-8, a quote
// inside a field not quoted, anything but a comma or a line end after a closing quote,
// a quoted field without its closing quote, a CR without its LF outside quotes, and a
// record with more or fewer fields than the first.
CsvTable readCsv(std::string_view text);

}  // namespace roofspan
