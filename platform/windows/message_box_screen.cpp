// The message box of a window front end: drawn into the machine's video memory in the middle
// of the screen, shown until a key or a mouse click, then taken away again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios/fonts.h"
#include "platform/machine.h"
#include "platform/windows/api.h"

namespace platform::windows {

namespace {

constexpr int kColumns = 80, kRows = 25, kCharHeight = 14;
constexpr size_t kMaxInner = kColumns - 4;  // frame and one blank on either side
constexpr size_t kMaxLines = kRows - 6;     // frame, title bar, separator, blank, button
constexpr size_t kMinInner = 20;            // a short message still gets a box that looks like one
constexpr std::string_view kButton = " OK ";  // the one button of the styles we know

// Colours as text attributes (paper in the high nibble); in the graphics mode the nibbles
// are the plane values of the glyph and its paper.
constexpr uint8_t kBody = 0x70, kTitle = 0x1F, kButtonColour = 0x0F;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = kBody;
};

// Cuts one paragraph into lines of at most `width` characters, at the last blank that fits,
// or inside a word longer than a line.
void wrap_paragraph(std::string para, size_t width, std::vector<std::string>& lines) {
  std::replace(para.begin(), para.end(), '\t', ' ');
  while (para.size() > width) {
    const size_t cut = para.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) {
      lines.push_back(para.substr(0, width));
      para.erase(0, width);
    } else {
      lines.push_back(para.substr(0, cut));
      para.erase(0, cut + 1);
    }
  }
  lines.push_back(para);
}

// The text's lines (CR LF, LF or CR end a paragraph), wrapped to `width`; trailing empty
// lines are dropped.
std::vector<std::string> wrap(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  size_t i = 0;
  for (;;) {
    const size_t end = text.find_first_of("\r\n", i);
    wrap_paragraph(std::string(text.substr(i, end == std::string_view::npos ? end : end - i)),
                   width, lines);
    if (end == std::string_view::npos) break;
    i = end + 1;
    if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The box as a grid of cells, with its place on the screen.
struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<Cell> cells;  // width x height, row by row
  Cell& at(int row, int col) { return cells[size_t(row * width + col)]; }
  void put(int row, int col, std::string_view s, uint8_t attr) {
    for (size_t i = 0; i < s.size(); ++i) at(row, col + int(i)) = {uint8_t(s[i]), attr};
  }
};

Box layout(std::string_view caption, std::string_view text) {
  std::vector<std::string> lines = wrap(text, kMaxInner);
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);
  caption = caption.substr(0, kMaxInner);
  size_t inner = std::max({kMinInner, caption.size(), kButton.size()});
  for (const std::string& l : lines) inner = std::max(inner, l.size());

  Box b;
  b.width = int(inner) + 4;
  b.height = int(lines.size()) + 6;
  b.left = (kColumns - b.width) / 2;
  b.top = (kRows - b.height) / 2;
  b.cells.assign(size_t(b.width * b.height), Cell{});
  const int w = b.width, h = b.height, last = w - 1;
  for (int col = 1; col < last; ++col) {
    b.at(0, col).ch = 0xCD;
    b.at(2, col).ch = 0xC4;
    b.at(h - 1, col).ch = 0xCD;
    b.at(1, col).attr = kTitle;
  }
  for (int row = 1; row < h - 1; ++row) b.at(row, 0).ch = b.at(row, last).ch = 0xBA;
  b.at(0, 0).ch = 0xC9;
  b.at(0, last).ch = 0xBB;
  b.at(2, 0).ch = 0xC7;
  b.at(2, last).ch = 0xB6;
  b.at(h - 1, 0).ch = 0xC8;
  b.at(h - 1, last).ch = 0xBC;
  b.put(1, 1 + int(w - 2 - int(caption.size())) / 2, caption, kTitle);
  for (size_t i = 0; i < lines.size(); ++i) b.put(3 + int(i), 2, lines[i], kBody);
  b.put(h - 2, (w - int(kButton.size())) / 2, kButton, kButtonColour);
  return b;
}

// The screen bytes under the box: the four planes' bytes of its pixel lines in mode 10h, its
// character and attribute bytes in the text mode. Put back when the box goes, also when the
// wait ends by an exception (a closed window).
class SavedArea {
 public:
  SavedArea(vga::Adapter& vga, const Box& box) : vga_(vga), box_(box) {
    for_each_byte([this](uint16_t at) {
      if (graphics())
        for (int p = 0; p < 4; ++p) bytes_.push_back(vga_.plane(p)[at]);
      else
        bytes_.push_back(vga_.text()[at]);
    });
  }
  ~SavedArea() {
    size_t i = 0;
    for_each_byte([this, &i](uint16_t at) {
      if (graphics()) {
        put_planes(at, &bytes_[i]);
        i += 4;
      } else {
        vga_.text()[at] = bytes_[i++];
      }
    });
    if (!graphics()) vga_.text_changed();
  }
  SavedArea(const SavedArea&) = delete;
  SavedArea& operator=(const SavedArea&) = delete;

  bool graphics() const { return graphics_; }

 private:
  // Calls f with the offset of every byte the box covers: into the planes from the start
  // address on, or into the text buffer, whose start address counts cells.
  template <typename F>
  void for_each_byte(F f) const {
    const uint32_t start = vga_.start_address();
    for (int row = box_.top; row < box_.top + box_.height; ++row) {
      if (graphics_) {
        for (int line = 0; line < kCharHeight; ++line)
          for (int col = box_.left; col < box_.left + box_.width; ++col)
            f(uint16_t(start + uint32_t((row * kCharHeight + line) * kColumns + col)));
      } else {
        for (int col = box_.left; col < box_.left + box_.width; ++col)
          for (int b = 0; b < 2; ++b)
            f(uint16_t((start * 2 + uint32_t((row * kColumns + col) * 2 + b)) &
                       (vga::kTextSize - 1)));
      }
    }
  }
  // Writes the four plane bytes at one offset: every pixel belongs to exactly one colour.
  void put_planes(uint16_t at, const uint8_t* planes) {
    for (uint8_t colour = 0; colour < 16; ++colour) {
      uint8_t mask = 0xFF;
      for (int p = 0; p < 4; ++p) mask &= colour >> p & 1 ? planes[p] : uint8_t(~planes[p]);
      if (mask) vga_.put_pixels(at, mask, colour, false);
    }
  }

  vga::Adapter& vga_;
  const Box& box_;
  const bool graphics_ = vga_.mode() == 0x10;
  std::vector<uint8_t> bytes_;
};

void draw(vga::Adapter& vga, Box& box) {
  const bool graphics = vga.mode() == 0x10;
  const uint32_t start = vga.start_address();
  for (int r = 0; r < box.height; ++r)
    for (int c = 0; c < box.width; ++c) {
      const Cell& cell = box.at(r, c);
      const int row = box.top + r, col = box.left + c;
      if (graphics) {
        const uint8_t* glyph = bios::kFont8x14 + cell.ch * kCharHeight;
        for (int line = 0; line < kCharHeight; ++line) {
          const auto at = uint16_t(start + uint32_t((row * kCharHeight + line) * kColumns + col));
          vga.put_pixels(at, 0xFF, cell.attr >> 4, false);
          vga.put_pixels(at, glyph[line], cell.attr & 0x0F, false);
        }
      } else {
        const uint32_t at = (start * 2 + uint32_t(row * kColumns + col) * 2) & (vga::kTextSize - 1);
        vga.text()[at] = cell.ch;
        vga.text()[at + 1] = cell.attr;
      }
    }
  if (!graphics) vga.text_changed();
}

// Waits until a key comes (and takes it) or a mouse button is pressed and released again (so
// the program does not see the click), or until no input will come.
void wait_for_key_or_click(Machine& m) {
  bios::Bios& bios = m.bios();
  // A button already down when the box appears belongs to what led to it; only a new press
  // counts.
  bool was_down = m.mouse().status().buttons != 0, pressed = false;
  while (!m.input_ended()) {
    if (bios.keyboard_peek()) {
      bios.keyboard_read();
      return;
    }
    const bool down = m.mouse().status().buttons != 0;
    if (down && !was_down) pressed = true;
    if (pressed && !down) return;
    was_down = down;
  }
}

}  // namespace

int show_message_box_on_screen(Machine& m, std::string_view caption, std::string_view text,
                               uint16_t style) {
  (void)style;
  if (m.input_ended()) return kIdOk;
  vga::Adapter& vga = m.vga();
  Box box = layout(caption, text);
  SavedArea saved(vga, box);
  draw(vga, box);
  wait_for_key_or_click(m);
  return kIdOk;
}

void install_screen_message_box(Machine& m) {
  m.windows().set_message_box_presenter(
      [&m](std::string_view caption, std::string_view text, uint16_t style) {
        return show_message_box_on_screen(m, caption, text, style);
      });
}

}  // namespace platform::windows
