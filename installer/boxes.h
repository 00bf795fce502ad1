// The installer's small screen routines: the one-line message box with a 3-D edge, the error
// and warning boxes built on it, the progress text that the trace level controls, the title
// mark, and the wrappers of the field services.
//
// The boxes take their text from the general text of the FieldRequest (ui.common.request
// .GeneralText), which the caller sets first. A box that leads back to the module screen throws
// ToModuleScreen.
#pragma once

#include <cstdint>
#include <string>

#include "installer/installer_state.h"

namespace installer {

// The column that centres a text of `length` characters: (80 - length) x 0.5 - 1, rounded.
int16_t centred_column(size_t length);

// Draws the general text in a one-line box at text cell (column, row).
void message_box(Installer& in, int16_t column, int16_t row);

// Screen header, the general text centred at row 13, then the continue key. Classes 1 (PgDn),
// 3 (ESC) and 5 (PgUp) throw ToModuleScreen, 2 and 4 show the box again, 0 returns. The field
// engine reports PgDn at the continue key as 0, so PgDn continues like Enter.
void error_box(Installer& in);
// The same, but only ESC throws ToModuleScreen; every other class returns.
void warning_box(Installer& in);

// The progress text (the general text) as the trace level wants it: nothing for 0; a printed
// line for 2; any other level clears the row-15 band and shows it boxed, waiting at the continue
// key (ESC throws ToModuleScreen).
void progress_text(Installer& in);
// Sets the general text and shows it as the progress text.
void progress_text(Installer& in, const std::string& text);

// The logo mark on its filled rectangle beside a title at text cell (column, row).
void title_mark(Installer& in, int16_t column, int16_t row);

// frame_service with codes 8, 9, 10 and 26 (second argument 0), on the FieldRequest as the
// caller filled it.
void edit_field(Installer& in);
void choose_item(Installer& in);
void prompt_and_wait(Installer& in);
void read_key(Installer& in);

// Runs a command line through the command interpreter named by COMSPEC (default
// C:\COMMAND.COM) as a child program, "/C" + line; gives the exit code (-1 when the
// interpreter could not be started).
int shell_command(Installer& in, const std::string& line);

}  // namespace installer
