#include <optional>
#include <span>
#include <string_view>

#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/printing.h"
#include "commands/table_command.h"
#include "platform/host.h"
#include "textio/units.h"

int main(int argc, char** argv) {
  // A table command writes one table and runs no dialogue.
  if (argc > 1) {
    std::string_view command = argv[1];
    std::span<const char* const> rest(argv + 2, static_cast<std::size_t>(argc - 2));
    if (command == "span") return roofspan::runTableCommand(roofspan::TableKind::Span, rest);
    if (command == "load") return roofspan::runTableCommand(roofspan::TableKind::Load, rest);
  }
  // Otherwise the program is the interactive one, with at most a printing option.
  std::optional<roofspan::PrintingChoice> printing = roofspan::printingChoice(argc, argv);
  if (!printing) return roofspan::answerArguments(argc, argv);
  roofspan::Host host = roofspan::systemHost();
  roofspan::choosePrinter(host, *printing);
  roofspan::startUnits(host);
  roofspan::MainMenu();
}
