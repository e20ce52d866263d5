#pragma once

// CSV as RFC 4180 reads it, and UTF-8 as Unicode's table of well-formed sequences
// gives it, written for the fuzz targets a byte at a time, apart from the program's
// own readers: the reading they are held to.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roofspan::fuzz {

struct Field {
  std::string text;
  std::size_t line;
};
struct Record {
  std::vector<Field> fields;
  std::size_t line;
};
struct Error {
  std::size_t line, column;
  std::string reason;
};
struct Reading {
  std::vector<Record> records;
  std::optional<Error> error;
};

// The length of the well-formed UTF-8 sequence at the text's place, or 0.
inline std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto b = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const unsigned c = b(0);
  const auto in = [](unsigned x, unsigned lo, unsigned hi) { return x >= lo && x <= hi; };
  if (c < 0x80) return 1;
  if (in(c, 0xC2, 0xDF)) return in(b(1), 0x80, 0xBF) ? 2 : 0;
  // The second byte's range of each first byte (no overlong form, no surrogate, at
  // most U+10FFFF), then continuation bytes.
  unsigned lo = 0x80, hi = 0xBF;
  std::size_t length = 0;
  if (c == 0xE0)
    lo = 0xA0, length = 3;
  else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF))
    length = 3;
  else if (c == 0xED)
    hi = 0x9F, length = 3;
  else if (c == 0xF0)
    lo = 0x90, length = 4;
  else if (in(c, 0xF1, 0xF3))
    length = 4;
  else if (c == 0xF4)
    hi = 0x8F, length = 4;
  else
    return 0;
  if (!in(b(1), lo, hi)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!in(b(i), 0x80, 0xBF)) return 0;
  }
  return length;
}

// The records of the text, or those before its first error, which gives its line and
// the field of its record (each from 1) and the reason in the words of the program's
// reader. A byte-order mark first is dropped, an empty line is no record, and every
// record has as many fields as the first.
inline Reading readRfc4180(std::string_view text) {
  Reading reading;
  enum class State {
    RecordStart,
    FieldStart,
    Plain,
    Quoted,
    QuoteInQuoted
  } state = State::RecordStart;
  std::size_t line = 1, fieldLine = 1, at = 0;
  Record record;
  std::string field;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  const auto refuse = [&](std::size_t errorLine, std::string reason) {
    reading.error = Error{errorLine, record.fields.size() + 1, std::move(reason)};
  };
  const auto endField = [&] { record.fields.push_back({std::move(field), fieldLine}), field = {}; };
  const auto endRecord = [&] {
    endField();
    const std::size_t expected =
        reading.records.empty() ? record.fields.size() : reading.records[0].fields.size();
    if (record.fields.size() != expected) {
      reading.error = Error{record.line, std::min(record.fields.size(), expected) + 1,
                            "the record has " + std::to_string(record.fields.size()) +
                                (record.fields.size() == 1 ? " field" : " fields") +
                                " where the first has " + std::to_string(expected)};
      return;
    }
    reading.records.push_back(std::move(record));
    record = {};
    state = State::RecordStart;
  };
  // The line end at the place: LF, or CR LF; 0 for none.
  const auto lineEnd = [&] {
    if (text[at] == '\n') return std::size_t{1};
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? std::size_t{2} : 0;
  };
  const auto takeCharacter = [&] {
    const std::size_t length = utf8Length(text, at);
    if (length == 0) return refuse(line, "the bytes are not UTF-8"), false;
    field.append(text.substr(at, length));
    at += length;
    return true;
  };
  while (at < text.size() && !reading.error) {
    const char c = text[at];
    switch (state) {
      case State::RecordStart:
        if (std::size_t end = lineEnd()) {  // an empty line is no record
          at += end, ++line;
          continue;
        }
        record.line = line;
        state = State::FieldStart;
        continue;
      case State::FieldStart:
        fieldLine = line;
        if (c == '"') {
          ++at, state = State::Quoted;
          continue;
        }
        state = State::Plain;
        continue;
      case State::Plain:
        if (c == ',') {
          endField(), ++at, state = State::FieldStart;
        } else if (std::size_t end = lineEnd()) {
          at += end;
          endRecord();
          ++line;
        } else if (c == '"') {
          refuse(line, "a quote inside a field that does not start with one");
        } else if (c == '\r') {
          refuse(line, "a carriage return without its line feed");
        } else {
          takeCharacter();
        }
        continue;
      case State::Quoted:
        if (c == '"') {
          ++at, state = State::QuoteInQuoted;
          continue;
        }
        if (c == '\n') ++line;
        takeCharacter();
        continue;
      case State::QuoteInQuoted:
        if (c == '"') {  // a doubled quote
          field.push_back('"'), ++at, state = State::Quoted;
        } else if (c == ',') {
          endField(), ++at, state = State::FieldStart;
        } else if (std::size_t end = lineEnd()) {
          at += end;
          endRecord();
          ++line;
        } else {
          refuse(line, "the closing quote is followed by more than a comma or a line end");
        }
        continue;
    }
  }
  if (reading.error) return reading;
  switch (state) {
    case State::RecordStart:
      break;
    case State::Quoted:
      refuse(fieldLine, "the quoted field has no closing quote");
      break;
    case State::FieldStart:  // an empty last field, after a comma
      fieldLine = line;
      endRecord();
      break;
    default:  // the last record without its line end
      endRecord();
  }
  return reading;
}

}  // namespace roofspan::fuzz
