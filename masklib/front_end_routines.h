// Routines of the mask library that the set-up front end uses: window and box painters, the
// field frame of the pointer handling, the confirm dialog that ESC opens in a field input,
// the header's version text, and integer lines and the value file for the numbered values.
// The screen border is draw_screen_border (windows.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "masklib/mask_context.h"

namespace masklib {

// A window with a drop shadow, filled with colour 2 and outlined in colour 3.
void draw_shadowed_window(MaskContext& ctx, int32_t row, int32_t column, int32_t height,
                          int32_t width);
// A one-row box with a raised single-line frame and its text.
void draw_box_light_frame(MaskContext& ctx, int32_t row, int32_t column, int32_t width,
                          std::string_view text);
// The outline of a two-column strip from first_row to last_row.
void draw_field_frame_standard(MaskContext& ctx, int32_t first_row, int32_t column,
                               int32_t last_row);
// An inset one-row field without a frame, its text transparent.
void draw_field_inset(MaskContext& ctx, int32_t row, int32_t column, std::string_view text,
                      int32_t width);

// The dialog " Rücksprung zum Hauptmenue " with the buttons "  Ja  " and " Nein "; the
// result goes into the confirm block. False when it did not run (it was open already).
bool confirm_return_to_main_menu(MaskContext& ctx);
int32_t confirm_result(const MaskContext& ctx);
// code 1, 2: the settings; 3: the drawing-suppressed flag; 4: value := the result.
void confirm_settings(MaskContext& ctx, int32_t code, int32_t& value);

// The version text of the screen header: a blank and the number with two decimals in four
// characters (versions above 4.0 are shown 0.6 lower).
std::string format_version_text(std::string_view version);

// One integer line of an open unit; the unit is negated at the end of the file or on an
// error, and nothing else changes.
void read_int_line(MaskContext& ctx, int32_t& value, std::string& text, int32_t& unit);
// value right-justified in as many characters as it needs (10 from 100,000 up), as a line of
// 14 characters.
void write_int_line(MaskContext& ctx, int32_t value, std::string& text, int32_t unit);
// Entry n (1-100) of the numbered value table, without the side effects of set_param.
void store_param_entry(MaskContext& ctx, int32_t n, int32_t value);

// The 43-line environment file in the library's form, written to an open unit, which is then
// closed.
struct ValueFileArgs {
  int32_t a1 = 0;
  std::array<int32_t, 20> a2{};
  std::array<int32_t, 8> a3_to_a10{};
  std::string a11, a12, a13, a15;  // 16, 50, 50 and 12 characters
  float a16 = 0, a17 = 0, a18 = 0;
  int32_t a19 = 0, a20 = 0, a21 = 0, a22 = 0;
  int32_t a25 = 0;
};
void write_value_file(MaskContext& ctx, const ValueFileArgs& args, int32_t unit);

}  // namespace masklib
