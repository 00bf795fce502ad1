// The line editor behind every mask field: it draws the field in its edit colours with a
// block cursor and an outline, waits for keys and pointer events, stores typed characters
// by the rules of text and number fields, follows the field's choice list, copies and
// pastes field texts by pointer gestures, and ends with an exit class (EditorState::exit_class,
// MaskExitClass) that tells the calling program how the field was left.
#pragma once

#include <cstdint>
#include <string>

#include "masklib/mask_context.h"

namespace masklib {

// Edits one field of length characters at (start_column, row); the cursor starts at
// cursor_column. edit_text receives the result (length characters).
void edit_mask_field(MaskContext& ctx, int32_t cursor_column, int32_t start_column,
                     std::string& edit_text, const std::string& field_text, int32_t length,
                     int32_t row);

// The outline of a field in colour number colour; mode 1 draws it one pixel wider on each
// side and also on the key line and around list entries.
void draw_edit_cursor(MaskContext& ctx, int32_t row, int32_t column, int32_t width, int32_t colour,
                      int32_t mode);

// Stores the typed character (low byte of EditorState::key) at the cursor.
void store_typed_char(MaskContext& ctx, std::string& text, int32_t length);

// Moves the characters before position to the right end of the field; the cursor goes
// behind the end, so that further digits enter from the right.
void right_justify_number(MaskContext& ctx, std::string& text, int32_t length, int32_t position);

// Checks and maps the typed character of a number field; rejected = 1 after a beep.
void check_number_char(MaskContext& ctx, int32_t& rejected);

// Clears the field request after a field input for the next field.
void reset_field_request(MaskContext& ctx);

// The field text drawn at the edited field in the edit colours (entry 5 on entry 6) or in
// the rest colours (entry 6 on entry 5).
void draw_in_edit_colours(MaskContext& ctx, const std::string& text, int32_t count);
void draw_in_rest_colours(MaskContext& ctx, int32_t row, int32_t column, const std::string& text,
                          int32_t count);

}  // namespace masklib
