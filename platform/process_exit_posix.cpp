/*
 * Ends the process through std::exit, behind one shared object.
 */
#include "platform/process_exit.h"

#include <cstdlib>

namespace roofspan {
namespace {

class SystemExit final : public ProcessExit {
 public:
  // Static objects are destroyed on the way out; the callers' locals are not.
  [[noreturn]] void exit(int status) override { std::exit(status); }
};

}  // namespace

ProcessExit& systemExit() {
  static SystemExit instance;
  return instance;
}

}  // namespace roofspan
