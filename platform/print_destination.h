#pragma once

#include <string>

namespace roofspan {

// The longest the program waits for a program of the spooler's (lpstat, lp): a spooler
// that does not answer must not keep the dialogue or the end of the run waiting.
inline constexpr int kSpoolerWaitSeconds = 5;

// What the print spooler says of the destination a job of lp would go to.
struct DestinationAnswer {
  bool interrupted = false;  // an interruption ended the asking
  // Why there is no destination, in the spooler's words where it has them; empty when
  // there is one, or when the spooler cannot be asked (no lpstat).
  std::string missing;
  bool timedOut = false;  // lpstat gave no answer within kSpoolerWaitSeconds, and was ended
};

// Asks lpstat, found along path, for the destination lp picks (LPDEST, PRINTER, the
// user's or the spooler's default) and whether the spooler has it.
DestinationAnswer askDestination(const std::string& path);

}  // namespace roofspan
