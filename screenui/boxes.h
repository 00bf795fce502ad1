// The drawing primitives the menu programs build their windows from: rectangle outlines, 3-D
// frames, the message box of MessageWindow, coloured text at a cell, the clearing of cells and
// of the message area, the small labelled key, and the pointer guard.
//
// Lines are drawn solid and combined with the screen by exclusive or, so drawing the same
// outline again removes it. The four corners of an outline are covered by two of its lines and
// so keep the colour they had.
//
// Pointer guard: a routine that draws where the software pointer may lie first tests the pointer
// against its rectangle (widened test), removes the pointer when it lies there and draws it
// again afterwards. With no pointing device (PtrDevice 0) nothing is removed or drawn.
//
// Colour arguments are colour values; the routines that take no colour use ColourTable entries.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace screenui {

// The colour value of ColourTable entry k (1..19).
inline int16_t colour_entry(const ProgramContext& ctx, int k) {
  return ctx.common.ColourTable[static_cast<size_t>(k)];
}

// Four lines (x1, y1)-(x2, y1), (x2, y1)-(x2, y2), (x2, y2)-(x1, y2), (x1, y2)-(x1, y1).
void draw_rectangle_outline(ProgramContext& ctx, const int16_t& x1, const int16_t& y1,
                            const int16_t& x2, const int16_t& y2, const int16_t& colour);

// A 3-D frame of the rectangle with left edge x1, lower edge y2, right edge x2 and upper edge
// y1 (the lower edge comes second): an optional outline (outline < 0: none), a light edge one
// pixel wide on the left and top, a dark edge two pixels wide on the bottom and right.
void draw_3d_box(ProgramContext& ctx, const int16_t& x1, const int16_t& y2, const int16_t& x2,
                 const int16_t& y1, const int16_t& outline, const int16_t& light,
                 const int16_t& dark);

// The message box of MessageWindow: filled in entry 18, its non-empty lines in entry 17, a
// raised frame.
void show_message(ProgramContext& ctx);
// Fills the message box rectangle with entry 2.
void clear_message_area(ProgramContext& ctx);

// Text at cell (row, col): mode 0 through the text console in its colours, mode 1 with the
// 8x8 ROM font in fg on bg; other modes draw nothing (the pointer guard still runs).
void draw_coloured_text(ProgramContext& ctx, const int16_t& row, const int16_t& col,
                        const std::string& text, const int16_t& mode, const int16_t& fg,
                        const int16_t& bg);

// Blanks the cells col1..col2 of rows row1..row2 through the text console.
void clear_text_area(ProgramContext& ctx, const int16_t& col1, const int16_t& row1,
                     const int16_t& col2, const int16_t& row2);

// A small labelled key (the scroll arrows of lists): a two-cell raised key with text over it.
void draw_labelled_field(ProgramContext& ctx, const int16_t& row, const int16_t& col,
                         const std::string& text);

// An outline around width cells of one row, one pixel wider on the left and right.
void outline_cell_span(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                       const int16_t& width, const int16_t& colour);

// In: mode 1 exact test, any other value the widened test (23 pixels more on the left, 11 on
// the right, 15 above). Out: mode 1 when the pointer lies in the rectangle, else 0. The corners
// are put in ascending order in the caller's variables. With no pointing device: 0.
void pointer_in_rectangle(ProgramContext& ctx, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2,
                          int16_t& mode);

// Removes the software pointer in the input pass (MK 2).
void hide_mouse(ProgramContext& ctx);
// Sets the pointer colours (entry 14 filled, the saved background as outline), forgetting the
// pointer's previous place, and draws it at pixel (x, y).
void show_mouse(ProgramContext& ctx, const int16_t& x, const int16_t& y);
// Draws the pointer at (x, y) when there is a pointing device.
void blink_pointer(ProgramContext& ctx, const int16_t& x, const int16_t& y);

// The double screen border: outlines (0, 0)-(PtrXMax, PtrYMax) and (1, 1)-(PtrXMax - 1,
// PtrYMax) in entry 3. Unlike the other outlines it is drawn over the screen, not by exclusive
// or: the border is redrawn on every key read and clock refresh, and drawing it again must
// leave it standing rather than switch it off. The caller hides the pointer where needed.
void draw_screen_border(ProgramContext& ctx);

// The pointer guard of the routines above, for the other drawing modules of the library.
class PointerGuard {
 public:
  // Tests the pointer (widened) against the rectangle and removes it when it lies there.
  PointerGuard(ProgramContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  // Draws the pointer again (show_mouse at PtrX, PtrY) when it was removed.
  ~PointerGuard();
  PointerGuard(const PointerGuard&) = delete;
  PointerGuard& operator=(const PointerGuard&) = delete;
  bool inside() const { return inside_; }

 private:
  ProgramContext& ctx_;
  bool inside_ = false;
};

// The software pointer of the device primitives, as the library's drawing routines use it.
namespace pointer_io {
// Puts back what lies under the pointer (the pointer disappears); nothing while the pointer
// is hidden by a field's draw pass.
void remove(ProgramContext& ctx);
// Sets the pointer colours and forgets its previous place.
void set_colours(ProgramContext& ctx, int16_t fill, int16_t outline);
// Removes the pointer from its last place and draws it at (x, y); the pointer a field's draw
// pass hid counts as shown again.
void draw(ProgramContext& ctx, int16_t x, int16_t y);
}  // namespace pointer_io

}  // namespace screenui
