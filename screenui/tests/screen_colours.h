// A colour table as a screen of the menu programs uses it, for the snapshots a person looks at.
// Edges and outlines are drawn by exclusive or, so their entries hold the colour that turns the
// face beneath into the edge's colour: on the light grey face (7) entry 10 (8) gives a white
// light edge, entry 9 (15) a dark grey one and entry 11 (7) a black outline.
#pragma once

#include <cstdint>

#include "devices/graphics.h"
#include "screenui/program_context.h"

namespace screenui::testing {

inline void use_screen_colours(ProgramContext& ctx) {
  static constexpr int16_t kScreen[20] = {0, 0, 7,  1, 0,  15, 1, 0, 7, 15,
                                          8, 7, 15, 1, 15, 0,  0, 0, 7, 4};
  for (int k = 1; k <= 19; ++k) ctx.common.ColourTable[size_t(k)] = kScreen[k];
  ctx.common.SavedBackground = 7;
  const int16_t x1 = 0, y1 = 0, x2 = 639, y2 = 349, background = 7;
  devices::fill_rect(ctx.gfx(), x1, y1, x2, y2, background);
}

}  // namespace screenui::testing
