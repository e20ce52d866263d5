#pragma once

#include <string>

namespace roofspan {

// What the print spooler says of the destination a job of lp would go to.
struct DestinationAnswer {
  bool interrupted = false;  // an interruption ended the asking
  // Why there is no destination, in the spooler's words where it has them; empty when
  // there is one, or when the spooler cannot be asked (no lpstat).
  std::string missing;
};

// Asks lpstat, found along path, for the destination lp picks (LPDEST, PRINTER, the
// user's or the spooler's default) and whether the spooler has it.
DestinationAnswer askDestination(const std::string& path);

}  // namespace roofspan
