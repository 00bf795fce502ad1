// Waiting for any key or pointer click (the library's messages wait with it), and saving and
// restoring the screen in the second video page for windows that cover it.
#pragma once

#include <cstdint>

#include "masklib/mask_context.h"

namespace masklib {

// Waits for a key or a new pointer click, the pointer following the mouse or the tablet
// meanwhile. A button held when the wait starts counts only after it was released. When no
// key can come any more (the input has ended) the wait ends as a key would end it.
void wait_input_event(MaskContext& ctx);
// mode 0 saves the screen into the second video page, other modes restore it; on screens
// taller than 470 lines nothing is saved or restored.
void swap_screen_page(MaskContext& ctx, int32_t mode);

// One reading of the configured pointer device: the pointer position (screen entries 31 and
// 32) moved, clamped to the screen limits and drawn where it moved; gives the button code.
int32_t read_pointer_once(MaskContext& ctx);

}  // namespace masklib
