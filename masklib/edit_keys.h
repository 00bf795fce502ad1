// The editing keys of a mask field: cursor keys, insert and delete, the keys that end the
// field with their exit classes, moves through the field's choice list, and the help key.
// Typed characters come back as MaskExitClass::Typed for the editor to store; Alt+letter and
// Alt+digit keys are left as hotkeys (ScreenSettings::hotkey) for buttons to take.
#pragma once

#include <cstdint>
#include <string>

#include "masklib/mask_context.h"

namespace masklib {

// Acts on the last key (EditorState::key, the scan code in ScreenSettings::last_scan);
// exit class Unchanged when nothing ends the field.
void handle_edit_key(MaskContext& ctx, std::string& text, int32_t length);
// mode 1 right, 2 left: moves the cursor one position or ends the field.
void step_cursor(MaskContext& ctx, int32_t mode, int32_t length);
// mode 1 insert a blank, 2 delete, 3 backspace at the cursor; redraws the field and lets the
// choice list follow the new text.
void edit_line_key(MaskContext& ctx, int32_t mode, std::string& text, int32_t length);
// True for the scan codes of Alt+letter and Alt+digit keys.
bool is_hotkey_scan(int32_t scan);

}  // namespace masklib
