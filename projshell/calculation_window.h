// The calculation window a computation program shows while a batch of positions is calculated:
// "BERECHNUNG" with the position and two action lines, and "Berechnete Positionen" with its
// scale and bar; and the drawing pieces it is built from.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace projshell {

// The last two action texts the window showed.
struct CalculationWindowState {
  std::string action, detail;
};

// Draws the window; the position is the first field of record 1 of STAP (current directory).
// The pointer is left hidden.
void show_calculation_window(screenui::ProgramContext& ctx, const std::string& action,
                             const std::string& detail);
// Redraws an action line only when its text changed.
void update_calculation_window(screenui::ProgramContext& ctx, CalculationWindowState& state,
                               const std::string& action, const std::string& detail);

// Text at a cell in colour numbers 1 on 2.
void print_text_at(screenui::ProgramContext& ctx, const int16_t& row, const int16_t& col,
                   const std::string& text);
// A box of height x width cells at (row, col), blanked, outlined in colour number 3, with a
// shadow of 8 pixels in colour number 9.
void draw_shadow_box(screenui::ProgramContext& ctx, const int16_t& row, const int16_t& col,
                     const int16_t& height, const int16_t& width);
// A key of text at (row, col) in the 8x8 font, colours 7 on 8, characters p .. p + n - 1 of
// hotkey code 100 p + n in colour 19, raised edges in colours 9 and 10. An empty text draws the
// error key at row 15 and becomes " ERROR ".
void draw_text_key(screenui::ProgramContext& ctx, const int16_t& hotkey, const int16_t& row,
                   const int16_t& col, std::string& text);

}  // namespace projshell
