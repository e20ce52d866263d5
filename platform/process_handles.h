#pragma once

#include <memory>

#include "platform/command_interpreter.h"
#include "platform/device.h"
#include "platform/host.h"
#include "platform/standard_handles.h"

namespace roofspan {

// The devices of this process's own handles: standard input, output and error, the
// standard printer (descriptor 4) and the command interpreter. The program's entry
// makes one and passes it on; each device is made when first asked for, so that a run
// opens only what it uses (a converter for a terminal it shows, say).
class ProcessHandles {
 public:
  ProcessHandles();
  ~ProcessHandles();
  ProcessHandles(const ProcessHandles&) = delete;
  ProcessHandles& operator=(const ProcessHandles&) = delete;

  // The standard error output; its own failures cannot be told.
  OutputDevice& errorOutput();
  // The three standard handles and what stands behind them.
  StandardHandles standard();
  // The services of the dialogue on these handles; also readies the process for them
  // (broken pipes, interruptions, children's ends). The printer is descriptor 4 when it
  // was open for writing at the start and not handed to another protocol (make's
  // jobserver), else none yet.
  Host host();

 private:
  struct Devices;
  std::unique_ptr<Devices> devices_;
};

}  // namespace roofspan
