#include "devices/pointer.h"

#include <algorithm>

#include "devices/pointer_shapes.h"
#include "platform/machine.h"

namespace devices {
namespace {

constexpr int kScratchLine = 350;  // first scan line behind the visible screen
constexpr uint16_t kSaveArea = kScratchLine * kBytesPerLine + 4;
constexpr int kSavedRows = 16, kSavedBytes = 3;  // three bytes cover 16 pixels at any x
// The exclusive limits of the pointer's picture.
constexpr int kRightLimit = 639, kBottomLimit = 349;

// Copies 16 rows of 3 bytes, all four planes at once through the latches (write mode 1).
void latched_rows(const GraphicsContext& g, uint16_t from, uint16_t to) {
  gc_out(g, kGcMode, 1);
  seq_out(g, kSeqMapMask, 0x0F);
  for (int r = 0; r < kSavedRows; ++r) {
    for (int b = 0; b < kSavedBytes; ++b) {
      const uint16_t offset = uint16_t(r * kBytesPerLine + b);
      video_read(g, uint16_t(from + offset));
      video_write(g, uint16_t(to + offset), 0);
    }
  }
  gc_out(g, kGcMode, 0);
}

// The restore step: the saved bytes go back where they came from.
void copy_pointer_save_back(const GraphicsContext& g, const SoftPointer& p) {
  latched_rows(g, kSaveArea, p.saved_address);
}

// Bit-shifting block transfer of p.transfer, plane by plane: the controller rotates each source
// byte into the target's bit position and combines it with the latched target by op.
void pointer_block_copy(const GraphicsContext& g, const SoftPointer& p) {
  const SoftPointer::Transfer& t = p.transfer;
  if (t.width <= 0 || t.height <= 0) return;
  int sy = t.source_y, dy = t.target_y;
  const int sx = t.source_x, dx = t.target_x;

  // Target byte columns; a target that starts and ends in one byte gets both edge cuts, so no
  // pixel right of the rectangle is touched.
  const int first = dx >> 3, last = (dx + t.width - 1) >> 3;
  const uint8_t left = uint8_t(0xFF >> (dx & 7));
  const uint8_t right = uint8_t(0xFF << (7 - ((dx + t.width - 1) & 7)));
  // Of a source byte rotated right by shift, the bits under low land in the target byte
  // `columns` to the right of it, the bits under high in the byte after that.
  const int shift = (dx - sx) & 7;
  const int columns = (dx - sx - shift) >> 3;
  const uint8_t low = uint8_t(0xFF >> shift), high = uint8_t(~low);

  int step = kBytesPerLine;
  if (sy < dy) {  // a downward move reads every row before it is overwritten
    sy += t.height - 1;
    dy += t.height - 1;
    step = -kBytesPerLine;
  }

  gc_out(g, kGcDataRotate, uint8_t(shift | (t.op & 3) << 3));
  for (int plane = 3; plane >= 0; --plane) {
    seq_out(g, kSeqMapMask, uint8_t(1 << plane));
    gc_out(g, kGcReadMapSelect, uint8_t(plane));
    g.machine.ports().out(kGcIndex, kGcBitMask);
    int source_row = sy * kBytesPerLine, target_row = dy * kBytesPerLine;
    for (int r = 0; r < t.height; ++r, source_row += step, target_row += step) {
      for (int column = first; column <= last; ++column) {
        uint8_t edge = 0xFF;
        if (column == first) edge &= left;
        if (column == last) edge &= right;
        const uint16_t target = uint16_t(target_row + column);
        const int source = source_row + column - columns;
        // Read both source bytes before the target is written: on the same scan line the
        // target byte may be one of them.
        const uint8_t near_part = uint8_t(low & edge), far_part = uint8_t(high & edge);
        const uint8_t near_byte = near_part ? video_read(g, uint16_t(source)) : 0;
        const uint8_t far_byte = far_part ? video_read(g, uint16_t(source - 1)) : 0;
        if (near_part) {
          gc_mask(g, near_part);
          video_read(g, target);
          video_write(g, target, near_byte);
        }
        if (far_part) {
          gc_mask(g, far_part);
          video_read(g, target);
          video_write(g, target, far_byte);
        }
      }
    }
  }
  gc_out(g, kGcReadMapSelect, 0);
  restore_default_state(g);
}

// Draws one mask of the shape into the composition area in colour (write mode 2).
void draw_mask(const GraphicsContext& g, const std::array<uint16_t, 16>& mask, int16_t colour) {
  gc_write_mode2(g);
  for (int r = 0; r < 16; ++r) {
    const uint16_t row = uint16_t((kScratchLine + r) * kBytesPerLine);
    for (int b = 0; b < 2; ++b) {
      const uint8_t bits = uint8_t(mask[size_t(r)] >> (b == 0 ? 8 : 0));
      if (!bits) continue;
      gc_mask(g, bits);
      video_read(g, uint16_t(row + b));
      video_write(g, uint16_t(row + b), uint8_t(colour & 0x0F));
    }
  }
  gc_write_mode0(g);
}

}  // namespace

void init_pointer(const GraphicsContext& g, SoftPointer& pointer, const int16_t& fill,
                  const int16_t& outline) {
  pointer.fill_colour = fill;
  pointer.outline_colour = outline;
  pointer.saved_address = 0;
  latched_rows(g, 0, kSaveArea);
  restore_default_state(g);
}

void select_pointer_shape(const GraphicsContext&, SoftPointer& pointer, const int16_t& n) {
  if (n < 1 || n > int(kPointerShapes.size())) return;
  pointer.shape_offset = uint16_t((n - 1) * 64);
}

void draw_pointer(const GraphicsContext& g, SoftPointer& pointer, const int16_t& x,
                  const int16_t& y) {
  const int px = x, py = y;  // the arguments may alias the pointer's own fields
  copy_pointer_save_back(g, pointer);
  pointer.saved_address = uint16_t(py * kBytesPerLine + (px >> 3));
  latched_rows(g, pointer.saved_address, kSaveArea);

  // Compose over the current background, off screen.
  pointer.transfer = {int16_t(px), int16_t(py), 0, kScratchLine, 16, 16, 0};
  pointer_block_copy(g, pointer);
  const size_t index = pointer.shape_offset / 64u;
  const PointerShape& shape = kPointerShapes[index < kPointerShapes.size() ? index : 0];
  draw_mask(g, shape.outline, pointer.outline_colour);
  draw_mask(g, shape.fill, pointer.fill_colour);

  const int width = std::min(px + 16, kRightLimit) - px;
  const int height = std::min(py + 16, kBottomLimit) - py;
  pointer.transfer = {0, kScratchLine, int16_t(px), int16_t(py), int16_t(width), int16_t(height),
                      0};
  pointer_block_copy(g, pointer);
  pointer.last_x = int16_t(px);
  pointer.last_y = int16_t(py);
  // The driver's position follows the drawn pointer (driver function 4), so that a host pointer
  // placed at a pixel gives the motion that brings this pointer there.
  g.machine.mouse().set_position(px, py);
  restore_default_state(g);
}

void restore_under_pointer(const GraphicsContext& g, SoftPointer& pointer) {
  copy_pointer_save_back(g, pointer);
  restore_default_state(g);
}

}  // namespace devices
