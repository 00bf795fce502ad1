// Main-menu item 3 and code 17: the modification of a position.
#include "projshell/shell.h"

namespace projshell {

DialogEnd Shell::modify(screenui::ProgramContext&) {
  return std::nullopt;
}

screenui::ShellOutcome Shell::modification_dialog(screenui::ProgramContext&) {
  return ran();
}

screenui::ShellOutcome Shell::continue_modification(screenui::ProgramContext&) {
  return ran();
}

}  // namespace projshell
