// The window of the selection table: its geometry, computed from the header values of the
// current mask (a block marked "*" that describes the table), and its drawing (frame, scroll
// bar, separator and edge lines, title box, header lines), which a mask's table-window block
// asks for.
#pragma once

#include <cstdint>
#include <string_view>

#include "masklib/mask_context.h"

namespace masklib {

// Computes TableState from the current mask's header (H1 top row, H2 left column, H3 header
// lines, H4 width, H5 visible rows + 1000 raised top + 100 lowered bottom, H6 title offset,
// H7 title length, H8 0 = with scroll bar); the two additions are taken out of H5 in the
// current mask. flag >= 0 also draws the window.
void show_table_rows(MaskContext& ctx, int32_t flag);
// A one-row box with text, moved up so that it straddles the frame line above it.
void draw_title_box(MaskContext& ctx, int32_t row, int32_t column, int32_t length,
                    std::string_view text);

}  // namespace masklib
