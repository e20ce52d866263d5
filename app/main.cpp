#include <optional>

#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/printing.h"
#include "platform/host.h"
#include "textio/units.h"

int main(int argc, char** argv) {
  // The program is the interactive one, with at most a printing option.
  std::optional<roofspan::PrintingChoice> printing = roofspan::printingChoice(argc, argv);
  if (!printing) return roofspan::answerArguments(argc, argv);
  roofspan::Host host = roofspan::systemHost();
  roofspan::choosePrinter(host, *printing);
  roofspan::startUnits(host);
  roofspan::MainMenu();
}
