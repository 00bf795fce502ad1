/*
 * Reads a machine's screen as text and saves it as files. A snapshot renders the picture to a PNG
 * first, then passes the lines from screen_text through screen_text_utf8 into the text file. Both
 * the text and the picture are taken from the machine's video adapter at the moment of the call.
 */
#include "platform/host/snapshot.h"

#include <cstdio>
#include <vector>

#include "platform/bios/fonts.h"
#include "platform/cp437.h"
#include "platform/host/png_writer.h"
#include "platform/host/text_reader.h"
#include "platform/machine.h"

namespace platform::host {

const TextReader& bios_text_reader() {
  static const TextReader reader(bios::kFont8x8, bios::kFont8x14);
  return reader;
}

std::vector<std::string> screen_text(Machine& machine) {
  vga::Adapter& vga = machine.vga();
  // Every mode but 10h takes this path; in mode 10h the characters exist only as pixels and have
  // to be matched against the font glyphs.
  if (vga.mode() != 0x10) return TextReader::read_text_buffer(vga.text());
  std::vector<uint32_t> pixels(size_t(vga::kWidth) * vga::kHeight);
  vga.render(pixels.data());
  return bios_text_reader().read_pixels(pixels.data());
}

bool screen_contains(const std::vector<std::string>& lines, std::string_view cp437) {
  // Each row is searched by itself, so a text that wraps onto the next row is not found.
  for (const std::string& line : lines)
    if (line.find(cp437) != std::string::npos) return true;
  return false;
}

std::string screen_text_utf8(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    // Only spaces are cut. An empty row still yields its line feed, so row numbers stay the same
    // in the file.
    std::string_view l = line;
    while (!l.empty() && l.back() == ' ') l.remove_suffix(1);
    out += cp437::to_utf8(l, cp437::Controls::Glyphs);
    out += '\n';
  }
  return out;
}

bool write_snapshot(Machine& machine, const std::filesystem::path& dir, std::string_view name,
                    std::string& error) {
  vga::Adapter& vga = machine.vga();
  std::vector<uint32_t> pixels(size_t(vga::kWidth) * vga::kHeight);
  vga.render(pixels.data());
  const std::string base(name);
  if (!write_png(dir / (base + ".png"), pixels.data(), vga::kWidth, vga::kHeight, error))
    return false;
  const std::filesystem::path txt = dir / (base + ".txt");
  const std::string text = screen_text_utf8(screen_text(machine));
  std::FILE* f = std::fopen(txt.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered data may reach the disk only at the close, so a full disk can show up here. The close
  // also runs after a short write, which keeps the handle from leaking.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) error = "cannot write " + txt.string();
  return ok;
}

}  // namespace platform::host
