// MASKTEST TABELLE: a table of 40 steel sections shown in the selection-table dialog (the
// window of mask 2 of MASKTEST.MSK). The keys and the scroll bar move the current line, which
// is shown under the window; Enter takes it. The line taken goes to a text file as
// "TABELLE=<number> <section>".
#pragma once

#include <cstdint>
#include <string>

#include "masklib/mask_context.h"

namespace masklib::testing {

// The table's line n (1-40) as drawn in the window.
std::string section_line(int32_t n);
// Runs the dialog; the line taken, 0 when the dialog ended without one (ESC, input ended).
int32_t masktest_table(MaskContext& ctx);
// Writes the line taken (or "TABELLE=0") to the file.
void write_table_choice(MaskContext& ctx, int32_t line, const std::string& file);

}  // namespace masklib::testing
