#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/device.h"
#include "platform/text_codec.h"

namespace roofspan {

// Shows the console's byte stream on a VT100-style terminal as the console it was
// written for showed it: the clear screen also homes the cursor, a form feed is not
// passed on, and Shift-JIS becomes the character set the terminal shows.
class TerminalDisplay final : public OutputDevice {
 public:
  // screen is the terminal, shown is its character set: a Shift-JIS one takes the bytes
  // as they are.
  TerminalDisplay(OutputDevice& screen, Charset shown);
  // Shows what is still held back.
  ~TerminalDisplay() override;
  // Shows the bytes; a sequence or character cut by the end of the bytes waits for the next.
  WriteResult write(const char* bytes, std::size_t size) override;
  // Shows what is still held back: the start of an escape sequence or a lone first byte.
  WriteResult flush() override;

 private:
  void take(char c);
  WriteResult show(std::size_t size);
  OutputDevice& screen_;
  std::unique_ptr<Cp932Decoder> decoder_;  // none: the terminal takes the bytes as they are
  std::string escape_;                     // the start of a clear screen, held back
  // Kept from write to write, so that their room is reused.
  std::string plain_;  // the bytes to show, before conversion
  std::string text_;   // the same, converted
};

// The line a console line input delivers for a line typed at a terminal: its LF made
// CR LF and its text in code page 932 from the character set the terminal types ("?"
// for a character without a form there).
std::string consoleLineOf(std::string_view typed, Charset charset);

}  // namespace roofspan
