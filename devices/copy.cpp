#include "devices/graphics.h"
#include "platform/machine.h"

namespace devices {

void copy_screen_rect(const GraphicsContext& g, const int16_t& sx_, const int16_t& sy_,
                      const int16_t& dx_, const int16_t& dy_, const int16_t& width,
                      const int16_t& height, const int16_t& op) {
  if (width <= 0 || height <= 0) return;
  int sx = sx_, sy = sy_, dx = dx_, dy = dy_;
  platform::vga::Adapter& vga = g.machine.vga();
  platform::PortBus& ports = g.machine.ports();

  // Target byte columns and their edge masks; a target inside one byte gets both cuts.
  int first = dx >> 3, last = (dx + width - 1) >> 3;
  uint8_t left = uint8_t(0xFF >> (dx & 7));
  uint8_t right = uint8_t(0xFF << (7 - ((dx + width - 1) & 7)));
  // The controller rotates each source byte right by shift; of the rotated byte, the bits
  // under low land in the target byte of the same column offset, those under high belong to
  // the next target byte.
  int shift = (dx - sx) & 7;
  int columns = (dx - sx - shift) >> 3;  // target column - source column of the low part
  uint8_t low = uint8_t(0xFF >> shift), high = uint8_t(~low);

  int step = kBytesPerLine;
  if (sy < dy) {  // a downward move reads every row before it is overwritten
    sy += height - 1;
    dy += height - 1;
    step = -kBytesPerLine;
  }

  gc_out(g, kGcDataRotate, uint8_t(shift | (op & 3) << 3));
  for (int plane = 3; plane >= 0; --plane) {
    seq_out(g, kSeqMapMask, uint8_t(1 << plane));
    gc_out(g, kGcReadMapSelect, uint8_t(plane));
    ports.out(kGcIndex, kGcBitMask);
    int mask_now = -1;
    auto set_mask = [&](uint8_t m) {
      if (m != mask_now) ports.out(kGcData, m);
      mask_now = m;
    };
    int src_row = sy * kBytesPerLine, dst_row = dy * kBytesPerLine;
    auto edge = [&](int t) {
      return uint8_t((t == first ? left : 0xFF) & (t == last ? right : 0xFF));
    };
    // A row whose source row is another: each target byte in one write. Of the two source
    // bytes a target byte takes bits from, the CPU keeps the bits that the rotation carries
    // into it (the high bits of the byte in the same column offset, the low bits of the one
    // before), and the controller's rotation puts them in place.
    const uint8_t keep_low_part = uint8_t(0xFF << shift), keep_high_part = uint8_t(~keep_low_part);
    auto merged_row = [&](int src, int dst) {
      uint8_t before = 0;  // the source byte one column left of the current one
      if (high & edge(first)) before = vga.read(uint16_t(src + first - columns - 1));
      for (int t = first; t <= last; ++t) {
        uint8_t m = edge(t), here = 0;
        if ((low & m) || t != last) here = vga.read(uint16_t(src + t - columns));
        uint8_t byte = uint8_t((here & keep_low_part) | (before & keep_high_part));
        set_mask(m);
        uint16_t target = uint16_t(dst + t);
        vga.read(target);
        vga.write(target, byte);
        before = here;
      }
    };
    for (int r = 0; r < height; ++r, src_row += step, dst_row += step) {
      if (sy != dy) {
        merged_row(src_row, dst_row);
        continue;
      }
      // The same scan line: both halves of a target byte before the next, so a move to the
      // left reads every source byte before it is overwritten.
      for (int t = first; t <= last; ++t) {
        uint8_t part_low = low & edge(t), part_high = high & edge(t);
        uint16_t target = uint16_t(dst_row + t);
        uint8_t a = 0, b = 0;
        if (part_low) a = vga.read(uint16_t(src_row + t - columns));
        if (part_high) b = vga.read(uint16_t(src_row + t - columns - 1));
        if (part_low) {
          set_mask(part_low);
          vga.read(target);
          vga.write(target, a);
        }
        if (part_high) {
          set_mask(part_high);
          vga.read(target);
          vga.write(target, b);
        }
      }
    }
  }
  gc_out(g, kGcReadMapSelect, 0);
  restore_default_state(g);
}

namespace {

// The latched copy: with write mode 1 and all planes enabled every byte read and written
// moves all four planes.
void latched_copy(const GraphicsContext& g, uint16_t from, uint16_t to, uint32_t count,
                  bool backwards) {
  g.machine.vga().copy_string(from, to, count, backwards);
}

void begin_latched(const GraphicsContext& g) {
  seq_out(g, kSeqMapMask, 0x0F);
  gc_out(g, kGcMode, 1);
}

}  // namespace

void move_screen_rows(const GraphicsContext& g, const int16_t& column, const int16_t& from,
                      const int16_t& to, const int16_t& width, const int16_t& lines) {
  if (width <= 0 || lines <= 0) return;
  int source = from * kBytesPerLine + column, target = to * kBytesPerLine + column;
  int step = kBytesPerLine;
  if (from < to) {
    source += (lines - 1) * kBytesPerLine;
    target += (lines - 1) * kBytesPerLine;
    step = -kBytesPerLine;
  }
  begin_latched(g);
  for (int i = 0; i < lines; ++i, source += step, target += step)
    latched_copy(g, uint16_t(source), uint16_t(target), uint32_t(width), false);
  gc_out(g, kGcMode, 0);
}

void scroll_screen_rows(const GraphicsContext& g, const int16_t& mode) {
  constexpr uint32_t kRow = 14 * kBytesPerLine;
  uint32_t count;
  switch (mode) {
    case 0:
    case 1:
      count = 23 * kRow;
      break;
    case 2:
    case 3:
      count = 24 * kRow;
      break;
    default:
      return;
  }
  begin_latched(g);
  if (mode == 0 || mode == 2)
    latched_copy(g, uint16_t(kRow), 0, count, false);
  else  // downward: from the last byte backwards
    latched_copy(g, uint16_t(count - 1), uint16_t(kRow + count - 1), count, true);
  gc_out(g, kGcMode, 0);
}

}  // namespace devices
