#include "app/main_menu.h"
#include "platform/host.h"
#include "textio/units.h"

int main() {
  roofspan::startUnits(roofspan::systemHost());
  roofspan::MainMenu();
}
