// MENUTEST's input mask of a new position (the command-tail word MASKE): a number with a table
// list and a help text and a picture on F1, a number the value take-over can fill, a position
// name with the position library list; then the text window. Gives the data lines
// the answers make.
#pragma once

#include <string>
#include <vector>

#include "projshell/shell.h"
#include "screenui/program_context.h"

namespace projshell::testing {

std::vector<std::string> menutest_mask(screenui::ProgramContext& ctx, Shell& shell);

}  // namespace projshell::testing
