// The pair of calls that brackets a window drawn over a live choice (the help window, the
// program information): the screen, or the marks of a scroll list, kept before it; the screen
// put back after it with the choice brought to the state the pointer and the field's value
// imply, on the field engine's shared choice words, so that the engine goes on as if the
// window had not been there.
#pragma once

#include <cstdint>

#include "projshell/scroll_engine.h"
#include "screenui/program_context.h"

namespace projshell {

void save_before_popup(screenui::ProgramContext& ctx, ListProviders& providers);
void restore_after_popup(screenui::ProgramContext& ctx, ListProviders& providers);

// The keys of the open choice drawn again and the chosen (or pointed) key lit; a scroll list
// re-opened at line with its arrows and scroll bar. Only when open is 1.
void redraw_choice(screenui::ProgramContext& ctx, ListProviders& providers, int16_t open,
                   int16_t line);

// The keys drawn and lit; hidden comes back 1 when the pointer was taken off the screen.
void pulldown_select(screenui::ProgramContext& ctx, ListProviders& providers, int16_t& hidden,
                     int16_t& line);

}  // namespace projshell
