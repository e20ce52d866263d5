#include "tests/fake_spooler.h"

namespace roofspan::testing {

std::string fakeSpooler(const TempDir& bin, const std::string& lpBody) {
  bin.script("lpstat", "echo 'system default destination: fake'");
  return bin.script("lp", lpBody);
}

std::string noPrinterLine(const std::string& reason) {
  // The reason needs no closing punctuation, as a semicolon follows it directly.
  return "PRN: no printer: " + reason +
         "; the printed tables will be lost — end with Ctrl-C and use --print-to FILE\r\n";
}

}  // namespace roofspan::testing
