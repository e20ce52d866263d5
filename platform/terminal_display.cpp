#include "platform/terminal_display.h"

namespace roofspan {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kFormFeed = '\f';
constexpr std::string_view kClearScreen = "\x1b[2J";
// A VT100 terminal only clears; the console also put the cursor at the top left.
constexpr std::string_view kClearAndHome = "\x1b[2J\x1b[H";

}  // namespace

TerminalDisplay::TerminalDisplay(OutputDevice& screen, Charset shown)
    : screen_(screen),
      decoder_(shown == Charset::ShiftJis ? nullptr : std::make_unique<Cp932Decoder>(shown)) {}

TerminalDisplay::~TerminalDisplay() { TerminalDisplay::flush(); }

WriteResult TerminalDisplay::write(const char* bytes, std::size_t size) {
  plain_.clear();
  for (std::size_t i = 0; i < size; ++i) take(bytes[i]);
  return show(size);
}

WriteResult TerminalDisplay::flush() {
  plain_.assign(escape_);
  escape_.clear();
  WriteResult result = show(0);
  text_.clear();
  if (decoder_) decoder_->finish(text_);
  if (!text_.empty() && result.failure == WriteFailure::None) {
    result = screen_.write(text_.data(), text_.size());
  }
  if (result.failure != WriteFailure::None) return result;
  return screen_.flush();
}

// Passes c on, or holds it while it may still be part of a clear screen.
void TerminalDisplay::take(char c) {
  if (escape_.empty() && c != kEscape) {
    // The console rubbed the form feed out with the BS SP CR that follow it; a VT100
    // terminal would take it for a line feed.
    if (c != kFormFeed) plain_ += c;
    return;
  }
  escape_ += c;
  if (kClearScreen.starts_with(escape_)) {
    if (escape_.size() == kClearScreen.size()) {
      plain_ += kClearAndHome;
      escape_.clear();
    }
    return;
  }
  // Some other sequence: what was held goes out as it came, and c is looked at again.
  escape_.pop_back();
  plain_ += escape_;
  escape_.clear();
  take(c);
}

// Shows the bytes taken; a failure of the terminal is a failure of all size bytes.
WriteResult TerminalDisplay::show(std::size_t size) {
  text_.clear();
  if (decoder_) {
    decoder_->decode(plain_, text_);
  } else {
    text_.assign(plain_);
  }
  if (text_.empty()) return {size, WriteFailure::None};
  WriteResult result = screen_.write(text_.data(), text_.size());
  if (result.written == text_.size()) return {size, WriteFailure::None};
  return {0, result.failure};
}

std::string consoleLineOf(std::string_view typed, Charset charset) {
  bool complete = !typed.empty() && typed.back() == '\n';
  if (complete) typed.remove_suffix(1);
  std::string line = cp932From(charset, typed);
  // The console's line input ended a line in CR LF.
  if (complete) line += "\r\n";
  return line;
}

}  // namespace roofspan
