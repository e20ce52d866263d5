#pragma once

namespace roofspan {

// Ends the process; every way out of the program passes through here.
class ProcessExit {
 public:
  virtual ~ProcessExit() = default;
  // Ends the process with the exit status.
  [[noreturn]] virtual void exit(int status) = 0;
};

// Ends this process for real.
ProcessExit& systemExit();

}  // namespace roofspan
