// roofspan-serve, which `roofspan serve` starts in its place.
#include <span>

#include "platform/process_handles.h"
#include "serve/serve_run.h"

int main(int argc, char** argv) {
  roofspan::ProcessHandles process;
  const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
  return roofspan::runServe(arguments, *process.standard().output, process.errorOutput());
}
