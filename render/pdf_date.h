#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace roofspan {

// A time in seconds since 1970 as cairo takes a document's creation date:
// YYYY-MM-DDThh:mm:ssZ, in UTC.
inline std::string isoUtcTime(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds time{std::chrono::seconds{seconds}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> clock{time - day};
  char text[32];
  static_cast<void>(std::snprintf(
      text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<long long>(clock.hours().count()),
      static_cast<long long>(clock.minutes().count()),
      static_cast<long long>(clock.seconds().count())));
  return text;
}

// The same time as the document information of cairo's documents carries it once set:
// the digits of the date and time and Z, without the D: before them (the form
// cairo 1.16 writes), so that a sheet's document cut from another matches the one
// drawn alone.
inline std::string pdfCreationDate(std::int64_t seconds) {
  std::string digits;
  for (const char c : isoUtcTime(seconds)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return "(" + digits + "Z)";
}

}  // namespace roofspan
