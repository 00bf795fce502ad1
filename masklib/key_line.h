// The bottom text row of every mask screen: the key line with its help and end keys, the
// program's title field, the status field with the clock, the date or the current activity,
// and the two scroll marks; the numbered system parameters kept in the screen block; and the
// bell.
#pragma once

#include <cstdint>

#include "masklib/mask_context.h"

namespace masklib {

// Clears the working area (unless the key-line state is -2), draws the key line when it is
// due (state -1), the screen border, and with state -2 the status line.
void show_key_line(MaskContext& ctx);
// Brings the status field up to date; it is drawn again only when the activity code or its
// deciding value (the second, the day, the activity) changed since it was last drawn.
void show_status_line(MaskContext& ctx);
// mode 1 sets parameter n (1 and 3-10) to value; any other mode gets it into value. Numbers
// from 101 get entry n - 100 of the screen block (a number past the block is a run-time
// stop); other numbers do nothing.
void sys_param(MaskContext& ctx, int32_t mode, int32_t n, int32_t& value);
// Sounds the bell n times (n <= 0: nothing).
void beep(MaskContext& ctx, int32_t n);

}  // namespace masklib
