// Times whole runs of programs, each started directly and timed from its start to its
// end, the programs taking turns run after run so that all see the same machine.
//
//   roofspan_session_timer RUNS DIR --run LABEL INPUT PROGRAM [ARGS...] [--run ...]
//
// Each run reads INPUT as its standard input, writes a new file DIR/LABEL.N as its
// standard output and has /dev/null as descriptor 4. One run of each program, not
// counted, goes first. Prints one line a counted run: LABEL N elapsed-ns user-ns
// system-ns. Every run's output file but the last is removed once it is timed; the
// last ones stay, to be compared.
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/timed_run.h"

namespace {

struct Command {
  std::string label;
  std::string input;
  std::vector<std::string> argv;
};

std::vector<Command> parseCommands(int argc, char** argv) {
  std::vector<Command> commands;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--run") == 0 && i + 3 < argc) {
      commands.push_back({argv[i + 1], argv[i + 2], {}});
      i += 2;
    } else if (!commands.empty()) {
      commands.back().argv.emplace_back(argv[i]);
    }
  }
  return commands;
}

// One run; false, told, where it could not be started or did not exit with 0.
bool runOnce(const Command& command, const std::string& output, roofspan::RunTimes& times) {
  std::filesystem::remove(output);
  const int error =
      roofspan::timeProgram(command.argv, {command.input, output, "/dev/null"}, times);
  if (error != 0) {
    std::cerr << command.label << ": " << std::strerror(error) << '\n';
    return false;
  }
  if (times.status != 0) {
    std::cerr << command.label << ": wait status " << times.status << '\n';
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Command> commands = parseCommands(argc, argv);
  int runs = 0;
  const std::string_view count = argc >= 3 ? argv[1] : "";
  const auto parsed = std::from_chars(count.data(), count.data() + count.size(), runs);
  if (commands.empty() || parsed.ec != std::errc{} || parsed.ptr != count.data() + count.size() ||
      runs < 1) {
    std::cerr << "usage: roofspan_session_timer RUNS DIR --run LABEL INPUT PROGRAM [ARGS...]...\n";
    return 2;
  }
  const std::string dir = argv[2];
  roofspan::RunTimes times;
  for (const Command& command : commands) {  // the warm-up
    if (!runOnce(command, dir + "/" + command.label + ".warm", times)) return 1;
    std::filesystem::remove(dir + "/" + command.label + ".warm");
  }
  for (int run = 0; run < runs; ++run) {
    for (const Command& command : commands) {
      const std::string output = dir + "/" + command.label + "." + std::to_string(run);
      if (!runOnce(command, output, times)) return 1;
      std::cout << command.label << ' ' << run << ' ' << times.elapsedNs << ' ' << times.userNs
                << ' ' << times.systemNs << '\n';
      if (run + 1 < runs) std::filesystem::remove(output);
    }
  }
  return 0;
}
