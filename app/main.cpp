#include "app/command_line.h"
#include "app/main_menu.h"
#include "platform/host.h"
#include "textio/units.h"

int main(int argc, char** argv) {
  // With no argument the program is the interactive one and nothing else.
  if (argc > 1) return roofspan::answerArguments(argc, argv);
  roofspan::startUnits(roofspan::systemHost());
  roofspan::MainMenu();
}
