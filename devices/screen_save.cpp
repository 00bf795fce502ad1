#include <string>
#include <vector>

#include "devices/video.h"
#include "platform/machine.h"

namespace devices {

namespace {

constexpr uint32_t kTextRowBytes = 14 * kBytesPerLine;  // one text row of one plane

struct Band {
  std::string name;
  uint16_t start = 0;
  uint32_t count = 0;
};

// The file and the plane bytes of a band of text rows; none for a digit outside 0-9 or a
// band that does not lie inside the plane.
bool band_of(const int16_t& n, const int16_t& row, const int16_t& rows, Band& band) {
  if (n < 0 || n > 9 || row < 1 || rows < 1) return false;
  uint32_t start = uint32_t(row - 1) * kTextRowBytes;
  uint32_t count = uint32_t(rows) * kTextRowBytes;
  if (start + count > 0x10000) return false;
  band.name = "WINDOW0.TMP";
  band.name[6] = char('0' + n);
  band.start = uint16_t(start);
  band.count = count;
  return true;
}

}  // namespace

void save_screen_file(const GraphicsContext& g, const int16_t& n, const int16_t&,
                      const int16_t& row, const int16_t&, const int16_t& rows) {
  Band band;
  if (!band_of(n, row, rows, band)) return;
  platform::dos::Dos& dos = g.machine.dos();
  auto file = dos.create(band.name, 0);
  if (!file.ok()) return;
  platform::vga::Adapter& vga = g.machine.vga();
  std::vector<uint8_t> bytes(band.count);
  for (int plane = 3; plane >= 0; --plane) {
    gc_out(g, kGcReadMapSelect, uint8_t(plane));
    for (uint32_t i = 0; i < band.count; ++i) bytes[i] = vga.read(uint16_t(band.start + i));
    auto written = dos.write(file.value, bytes.data(), band.count);
    if (!written.ok() || written.value < band.count) break;
  }
  dos.close(file.value);
  gc_out(g, kGcReadMapSelect, 0);
  gc_out(g, kGcDataRotate, kFunctionReplace);
}

void load_screen_file(const GraphicsContext& g, const int16_t& n, const int16_t&,
                      const int16_t& row, const int16_t&, const int16_t& rows) {
  Band band;
  if (!band_of(n, row, rows, band)) return;
  platform::dos::Dos& dos = g.machine.dos();
  auto file = dos.open(band.name, platform::dos::OpenMode::Read);
  if (!file.ok()) return;
  platform::vga::Adapter& vga = g.machine.vga();
  std::vector<uint8_t> bytes(band.count);
  for (int plane = 3; plane >= 0; --plane) {
    seq_out(g, kSeqMapMask, uint8_t(1 << plane));
    auto got = dos.read(file.value, bytes.data(), band.count);
    if (!got.ok()) break;
    // The read lands straight in video memory, so a short read still fills its bytes.
    for (uint32_t i = 0; i < got.value; ++i) vga.write(uint16_t(band.start + i), bytes[i]);
    if (got.value < band.count) break;
  }
  dos.close(file.value);
  seq_out(g, kSeqMapMask, 0x0F);
}

}  // namespace devices
