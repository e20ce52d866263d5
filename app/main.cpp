#include <span>
#include <string_view>

#include "app/command_line.h"
#include "app/main_menu.h"
#include "commands/table_command.h"
#include "platform/host.h"
#include "textio/units.h"

int main(int argc, char** argv) {
  // With no argument the program is the interactive one and nothing else.
  if (argc > 1) {
    std::string_view command = argv[1];
    std::span<const char* const> rest(argv + 2, static_cast<std::size_t>(argc - 2));
    if (command == "span") return roofspan::runTableCommand(roofspan::TableKind::Span, rest);
    if (command == "load") return roofspan::runTableCommand(roofspan::TableKind::Load, rest);
    return roofspan::answerArguments(argc, argv);
  }
  roofspan::startUnits(roofspan::systemHost());
  roofspan::MainMenu();
}
