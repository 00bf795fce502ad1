#include <vector>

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
  const int first = dx >> 3, last = (dx + width - 1) >> 3;
  const uint8_t left = uint8_t(0xFF >> (dx & 7));
  const uint8_t right = uint8_t(0xFF << (7 - ((dx + width - 1) & 7)));
  const uint8_t first_mask = first == last ? uint8_t(left & right) : left;
  // The controller rotates each source byte right by shift; of the rotated byte, the bits
  // under low land in the target byte of the same column offset, those under high belong to
  // the next target byte.
  const int shift = (dx - sx) & 7;
  const int columns = (dx - sx - shift) >> 3;  // target column - source column of the low part
  const uint8_t low = uint8_t(0xFF >> shift), high = uint8_t(~low);
  // Each target byte is one write. Of the two source bytes it takes bits from, the CPU keeps
  // the bits that the rotation carries into it (the high bits of the byte at the same column
  // offset, the low bits of the one before), and the controller's rotation puts them in place.
  const uint8_t keep_low_part = uint8_t(0xFF << shift), keep_high_part = uint8_t(~keep_low_part);

  int step = kBytesPerLine;
  if (sy < dy) {  // a downward move reads every row before it is overwritten
    sy += height - 1;
    dy += height - 1;
    step = -kBytesPerLine;
  }
  // On the same scan lines a move to the right runs from the last byte to the first, so that
  // every source byte is read before it is overwritten (as a move to the left does running
  // forwards). Other rows may go either way.
  const bool backwards = sy == dy && dx > sx;
  // A whole target byte that replaces takes nothing from the latches, so it needs no read of
  // the target first; the edge bytes and the other functions do.
  const bool combines = (op & 3) != 0;
  // Without a read of the target, and in a write mode whose whole bytes ignore the latches,
  // the middle bytes of a row go as one string read of their source bytes and one string
  // store (per plane; the register programming stays as it is for the byte loop).
  const bool whole_rows = !combines && !(vga.graphics_register(kGcMode) & 1);
  const int middle = last - first - 1;  // the bytes between the edge bytes of a row
  std::vector<uint8_t> row_in, row_out;
  if (whole_rows && middle > 0) {
    row_in.resize(size_t(middle) + 1);
    row_out.resize(size_t(middle));
  }
  // Target byte i of the middle from source bytes i + 1 (here) and i (before) of row_in.
  auto store_middle = [&](uint16_t target) {
    for (int i = 0; i < middle; ++i)
      row_out[size_t(i)] =
          uint8_t((row_in[size_t(i) + 1] & keep_low_part) | (row_in[size_t(i)] & keep_high_part));
    vga.store_string(target, uint32_t(middle), row_out.data());
  };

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
    // Target byte t of the row at dst from the source bytes here (column offset) and before.
    auto put = [&](int dst, int t, uint8_t here, uint8_t before, uint8_t mask) {
      set_mask(mask);
      const uint16_t target = uint16_t(dst + t);
      vga.read(target);
      vga.write(target, uint8_t((here & keep_low_part) | (before & keep_high_part)));
    };
    auto source = [&](int at) { return vga.read(uint16_t(at)); };
    int src_row = sy * kBytesPerLine - columns, dst_row = dy * kBytesPerLine;
    for (int r = 0; r < height; ++r, src_row += step, dst_row += step) {
      const int src = src_row, dst = dst_row;  // source byte of target t: src + t
      if (first == last) {
        uint8_t before = high & first_mask ? source(src + first - 1) : 0;
        uint8_t here = low & first_mask ? source(src + first) : 0;
        put(dst, first, here, before, first_mask);
        continue;
      }
      // The bits of the last byte's source byte that it needs; the first byte always needs
      // its own, and the middle bytes whole source bytes.
      const bool last_needs_here = low & right;
      if (!backwards) {
        uint8_t before = high & left ? source(src + first - 1) : 0;
        uint8_t here = source(src + first);
        put(dst, first, here, before, left);
        before = here;
        if (last - first > 1) set_mask(0xFF);
        // The byte loop reads each source byte after storing the targets before it; reading
        // the whole run first gives the same bytes unless one of those targets is a later
        // source byte.
        const uint16_t from = uint16_t(src + first + 1), to = uint16_t(dst + first + 1);
        const uint16_t ahead = uint16_t(to - from);
        const bool whole = whole_rows && (ahead == 0 || ahead >= middle);
        if (whole && middle > 0) {
          row_in[0] = here;
          vga.read_string(from, uint32_t(middle), row_in.data() + 1);
          store_middle(to);
          before = row_in[size_t(middle)];
        }
        for (int t = whole ? last : first + 1; t < last; ++t) {
          here = source(src + t);
          const uint16_t target = uint16_t(dst + t);
          if (combines) vga.read(target);
          vga.write(target, uint8_t((here & keep_low_part) | (before & keep_high_part)));
          before = here;
        }
        here = last_needs_here ? source(src + last) : 0;
        put(dst, last, here, before, right);
      } else {
        uint8_t here = last_needs_here ? source(src + last) : 0;
        uint8_t before = source(src + last - 1);
        put(dst, last, here, before, right);
        here = before;
        if (last - first > 1) set_mask(0xFF);
        // Running down, the byte loop reads each source byte after storing the targets above
        // it; reading the whole run first gives the same bytes unless one of those is a later
        // source byte.
        const uint16_t from = uint16_t(src + first), to = uint16_t(dst + first + 1);
        const uint16_t behind = uint16_t(from - to);
        const bool whole = whole_rows && (behind == 0 || behind >= middle);
        if (whole && middle > 0) {
          row_in[size_t(middle)] = here;
          vga.read_string(from, uint32_t(middle), row_in.data());
          store_middle(to);
          here = row_in[0];
        }
        for (int t = whole ? first : last - 1; t > first; --t) {
          before = source(src + t - 1);
          const uint16_t target = uint16_t(dst + t);
          if (combines) vga.read(target);
          vga.write(target, uint8_t((here & keep_low_part) | (before & keep_high_part)));
          here = before;
        }
        before = high & left ? source(src + first - 1) : 0;
        put(dst, first, here, before, left);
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
