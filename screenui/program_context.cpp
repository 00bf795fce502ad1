/*
 * Draws the text console's cells and scrolls its rows through the device primitives, and builds
 * the run's context, whose console writes through a cell writer bound to the same graphics state.
 */
#include "screenui/program_context.h"

#include "devices/graphics.h"
#include "devices/text.h"
#include "platform/machine.h"

namespace screenui {

void ScreenCellWriter::draw_cells(int row, int column, std::string_view text, uint8_t foreground,
                                  uint8_t background) {
  devices::GraphicsContext g{machine_, state_};
  // The console has colours of its own: the primitives' colours are put back afterwards.
  const uint8_t saved_fg = state_.foreground, saved_bg = state_.background;
  devices::set_colors(g, int16_t(foreground), int16_t(background));
  const int16_t y = int16_t((row - 1) * 14), x = int16_t((column - 1) * 8), opaque = 1;
  devices::draw_text_bios14(g, y, x, text, opaque);
  state_.foreground = saved_fg;
  state_.background = saved_bg;
}

void ScreenCellWriter::scroll_up(uint8_t background) {
  devices::GraphicsContext g{machine_, state_};
  const int16_t mode = 0;
  devices::scroll_screen_rows(g, mode);
  const int16_t x1 = 0, y1 = 23 * 14, x2 = 639, y2 = 24 * 14 - 1, colour = background;
  devices::fill_rect(g, x1, y1, x2, y2, colour);
}

// Members initialise in declaration order: graphics before cell_writer, which keeps a reference to
// it, and cell_writer before console.
ProgramContext::ProgramContext(platform::Machine& m)
    : machine(m), cell_writer(m, graphics), console(cell_writer), files(m.dos()) {}

}  // namespace screenui
