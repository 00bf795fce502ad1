// The field engine's steps shared by its source files: field_engine.cpp (the set-up and the
// key loop of codes 8 and 9), field_edit_drawing.cpp (the field's cells and its end),
// field_edit_list.cpp (the list cursor, the arrow keys and the item matching) and
// field_edit_keys.cpp (accepting the field, the editing keys and typed characters).
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace screenui::field_edit {

// Texts and list items (field_engine.cpp).
std::string fitted(const std::string& text, int width);
std::string right_trimmed(std::string text);
std::string upper(std::string text);
// The part of FieldFormat from its first "#".
std::string field_mask(const ProgramContext& ctx);
// value formatted by the field's mask; false when it does not fit.
bool format_value(const ProgramContext& ctx, float value, std::string& text);
bool valid_item(const ProgramContext& ctx, int i);
bool locked(const ProgramContext& ctx, int i);
// A field column: rounded, 1 to 80.
int16_t column_of(float col);

// The field's cells (field_edit_drawing.cpp).
// The colours and frame of the next full redraw.
void field_colours(ProgramContext& ctx, int fg, int bg, int frame, int frame_entry);
// Whether the field's row lies above the key line (the only rows whose fields are drawn).
bool drawable_row(const ProgramContext& ctx);
void draw_cursor_cell(ProgramContext& ctx);
// The cell at column col drawn as a typed character (entry 5 on entry 6).
void draw_plain_cell(ProgramContext& ctx, int16_t col);
// The field's cells drawn in fg on bg, with the edit outline drawn once per field.
void show_edited_field(ProgramContext& ctx, int16_t fg, int16_t bg, const std::string& text,
                       int16_t frame, int16_t frame_colour);
// The field drawn as it ended, its outline and its list taken away.
void finish_field(ProgramContext& ctx);

// The list cursor and the keys that move it (field_edit_list.cpp).
void clear_list_cursor(ProgramContext& ctx);
// Up and Down: false when the field goes on.
bool key_up(ProgramContext& ctx);
bool key_down(ProgramContext& ctx);
// The multiple choice's mark of CurrentItem switched; then the cursor moves on.
void toggle_mark(ProgramContext& ctx);
void search_by_letter(ProgramContext& ctx, char letter);
// The item the field's buffer stands for, lit with the list cursor on it.
void match_buffer(ProgramContext& ctx);
// Mode 3: the value or text equals an unlocked item's.
bool equals_an_item(ProgramContext& ctx);

// Accepting, editing and typing (field_edit_keys.cpp).
void bell(ProgramContext& ctx);
// A refused key: the keys typed ahead are thrown away and the bell sounds.
void reject(ProgramContext& ctx);
// Accept (Enter, "+" or Tab): true when the field has ended.
bool accept(ProgramContext& ctx, const std::string& key);
void show_help(ProgramContext& ctx);
// Editing keys: whether the key was one of them, and whether it ended the field.
enum class Edit { NotEditing, Done, Ended };
Edit editing_key(ProgramContext& ctx, const std::string& key);
// A typed character (not a control key).
void type_character(ProgramContext& ctx, char c);

}  // namespace screenui::field_edit
