/*
 * Draws a plot file into a window of the graphics screen. main takes the window, in text cells,
 * from the fifth line of BCONF and stops with 2 when there is none; then it reads the plot and
 * hands the parsed Picture to draw_picture. That draws a frame, scales plotter units through Fit,
 * and cuts strokes and labels to the area inside. A plot that cannot be read still gets its frame,
 * with exit code 1. Pixel rectangles hold inclusive bounds throughout.
 */
#include "tools/metafile/metafile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "devices/graphics.h"
#include "devices/graphics_state.h"
#include "devices/text.h"
#include "platform/machine.h"

namespace tools::metafile {

namespace {

constexpr uint16_t kStandardError = 2;
// 80 columns of 8 and 25 rows of 14 fill the 640 x 350 screen.
constexpr int kCellWidth = 8, kCellHeight = 14;
// Gap between the frame and the picture, in pixels.
constexpr int kMargin = 2;
// A pixel of the 640 x 350 screen shown on a 4:3 display is this much taller than wide.
constexpr double kPixelAspect = (3.0 / 350.0) / (4.0 / 640.0);

void message(platform::Machine& machine, std::string_view text) {
  machine.dos().write(kStandardError, text.data(), static_cast<uint32_t>(text.size()));
}

// The file's first `limit` bytes; nothing when it cannot be opened or read.
std::optional<std::string> read_file(platform::dos::Dos& dos, std::string_view path,
                                     uint32_t limit) {
  auto opened = dos.open(path, platform::dos::OpenMode::Read);
  if (!opened.ok()) return std::nullopt;
  const uint16_t handle = opened.value;
  std::string bytes;
  char buffer[4096];
  bool failed = false;
  // A longer file is cut at the limit without an error; a read of 0 bytes marks the end of the
  // file.
  while (bytes.size() < limit) {
    const uint32_t want = std::min<uint32_t>(sizeof buffer, limit - uint32_t(bytes.size()));
    auto got = dos.read(handle, buffer, want);
    if (!got.ok()) {
      failed = true;
      break;
    }
    if (got.value == 0) break;
    bytes.append(buffer, got.value);
  }
  dos.close(handle);
  if (failed) return std::nullopt;
  return bytes;
}

struct PixelRect {
  int x1, y1, x2, y2;
};

// Cells count from 1 and the far edges are inclusive: the window 1, 1, 80, 25 becomes 0, 0, 639,
// 349.
PixelRect pixels_of(const CellWindow& w) {
  return {kCellWidth * (w.left - 1), kCellHeight * (w.top - 1), kCellWidth * w.right - 1,
          kCellHeight * w.bottom - 1};
}

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool clip(double& x1, double& y1, double& x2, double& y2, const PixelRect& r) {
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - r.x1, r.x2 - x1, y1 - r.y1, r.y2 - y1};
  // The parameter t runs from 0 at the first end to 1 at the second. Sides with negative p raise
  // the entry t0, the others lower the exit t1. For x from -10 to 30 and a left edge at 0, p is
  // -40 and q is -10, so t0 becomes 0.25 and the line starts at x = 0.
  for (int k = 0; k < 4; ++k) {
    // The segment runs parallel to this side, so it is either wholly outside it or not limited by
    // it, and the division must be skipped.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  // Kept aside because the second end is still computed from the old x1 and y1.
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

// The value is clamped before rounding too, so one far outside the range never reaches the
// conversion to int.
int16_t to_pixel(double v, int low, int high) {
  return int16_t(std::clamp(int(std::lround(std::clamp(v, double(low), double(high)))), low, high));
}

// Plotter units to pixels: the picture's extent scaled into the area and centred there.
class Fit {
 public:
  // Needs at least one stroke or label, since otherwise the extent keeps its huge start values;
  // draw_picture deals with an empty picture first. A label counts with its anchor point only, not
  // with the width of its text.
  Fit(const Picture& picture, const PixelRect& area) {
    double min_x = std::numeric_limits<double>::max(), max_x = -min_x;
    double min_y = min_x, max_y = -min_x;
    auto take = [&](double x, double y) {
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    };
    for (const Stroke& s : picture.strokes) {
      take(s.x1, s.y1);
      take(s.x2, s.y2);
    }
    for (const Label& l : picture.labels) take(l.x, l.y);
    const double width = max_x - min_x, height = max_y - min_y;
    // Height is measured in pixel widths, a row being about 1.37 of them: 345 rows give about 473.
    const double room_x = area.x2 - area.x1, room_y = (area.y2 - area.y1) * kPixelAspect;
    if (width > 0 && height > 0) {
      // The smaller factor makes both directions fit. An extent that is flat in one direction uses
      // the other alone, and a single point keeps the scale 1.
      scale_ = std::min(room_x / width, room_y / height);
    } else if (width > 0) {
      scale_ = room_x / width;
    } else if (height > 0) {
      scale_ = room_y / height;
    }
    mid_x_ = (min_x + max_x) / 2;
    mid_y_ = (min_y + max_y) / 2;
    centre_x_ = (area.x1 + area.x2) / 2.0;
    centre_y_ = (area.y1 + area.y2) / 2.0;
  }
  double x(double px) const { return centre_x_ + (px - mid_x_) * scale_; }
  // Plotter y grows upwards and screen rows downwards, hence the minus; the division turns pixel
  // widths back into rows.
  double y(double py) const { return centre_y_ - (py - mid_y_) * scale_ / kPixelAspect; }

 private:
  double scale_ = 1;
  double mid_x_ = 0, mid_y_ = 0, centre_x_ = 0, centre_y_ = 0;
};

void draw_frame(const devices::GraphicsContext& g, const PixelRect& r, int16_t colour) {
  const int16_t x1 = int16_t(r.x1), y1 = int16_t(r.y1), x2 = int16_t(r.x2), y2 = int16_t(r.y2);
  const int16_t solid = kSolidStyle, replace = 0;
  devices::draw_line(g, x1, y1, x2, y1, colour, solid, replace);
  devices::draw_line(g, x2, y1, x2, y2, colour, solid, replace);
  devices::draw_line(g, x2, y2, x1, y2, colour, solid, replace);
  devices::draw_line(g, x1, y2, x1, y1, colour, solid, replace);
}

// The label's characters whose 8 x 8 cells lie wholly inside the area, the base line at y.
void draw_label(const devices::GraphicsContext& g, const Label& label, double x, double y,
                const PixelRect& area) {
  // The base line is the cell's bottom row: y = 100 gives rows 93 to 100.
  const double top = std::round(y) - 7;
  if (!(top >= area.y1 && top + 7 <= area.y2)) return;
  const double left = std::round(x);
  for (size_t k = 0; k < label.text.size(); ++k) {
    const double cx = left + 8.0 * double(k);
    // Later characters lie further right, so the first one past the edge ends the label, while one
    // left of the area is only skipped.
    if (cx + 7 > area.x2) break;
    if (cx < area.x1) continue;
    const int16_t px = int16_t(cx), py = int16_t(top), one = 1, transparent = 0;
    devices::draw_text_bios8_at(g, py, px, std::string_view(label.text).substr(k, 1), one,
                                transparent);
  }
}

}  // namespace

std::optional<CellWindow> parse_window_line(std::string_view line) {
  int values[4];
  size_t i = 0;
  for (int& v : values) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    const std::string_view token = line.substr(start, i - start);
    // An empty token means fewer than four numbers. Nine characters at most keep the value within
    // int, and text after the fourth number is ignored.
    if (token.empty() || token.size() > 9) return std::nullopt;
    size_t k = token[0] == '-' || token[0] == '+' ? 1 : 0;
    if (k == token.size()) return std::nullopt;
    long n = 0;
    for (; k < token.size(); ++k) {
      if (token[k] < '0' || token[k] > '9') return std::nullopt;
      n = n * 10 + (token[k] - '0');
    }
    v = int(token[0] == '-' ? -n : n);
  }
  const CellWindow w{values[0], values[1], values[2], values[3]};
  if (w.left < 1 || w.right > 80 || w.left > w.right) return std::nullopt;
  if (w.top < 1 || w.bottom > 25 || w.top > w.bottom) return std::nullopt;
  return w;
}

std::optional<std::string> text_line(std::string_view bytes, int n) {
  // Ctrl-Z ends a DOS text file; without one, find gives npos and substr keeps everything.
  bytes = bytes.substr(0, bytes.find('\x1A'));
  size_t start = 0;
  for (int k = 1; start <= bytes.size(); ++k) {
    if (start == bytes.size()) return std::nullopt;
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    if (k == n) {
      std::string_view line = bytes.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      return std::string(line);
    }
    start = end + 1;
  }
  return std::nullopt;
}

void draw_picture(const devices::GraphicsContext& g, const CellWindow& window,
                  const Picture& picture, int colour, std::string_view name) {
  const PixelRect frame = pixels_of(window);
  const auto c = int16_t(colour);
  draw_frame(g, frame, c);
  const PixelRect area{frame.x1 + kMargin, frame.y1 + kMargin, frame.x2 - kMargin,
                       frame.y2 - kMargin};
  if (area.x1 > area.x2 || area.y1 > area.y2) return;
  const int16_t black = 0;
  devices::set_colors(g, c, black);

  if (picture.empty()) {
    // The name needs a free row and column inside the border cells, so at least 3 of each. Window
    // columns 10 to 20 leave 11 to 19, which is 20 - 10 - 1 = 9 characters starting at x = 80.
    if (window.bottom - window.top < 2 || window.right - window.left < 2) return;
    const auto y = int16_t(kCellHeight * window.top), x = int16_t(kCellWidth * window.left);
    const auto count =
        int16_t(std::min<size_t>(name.size(), size_t(window.right - window.left - 1)));
    const int16_t transparent = 0;
    devices::draw_text_bios14(g, y, x, name, count, transparent);
    return;
  }

  const Fit fit(picture, area);
  const int16_t replace = 0;
  for (const Stroke& s : picture.strokes) {
    double x1 = fit.x(s.x1), y1 = fit.y(s.y1), x2 = fit.x(s.x2), y2 = fit.y(s.y2);
    if (!clip(x1, y1, x2, y2, area)) continue;
    const int16_t style = int16_t(s.style);
    devices::draw_line(g, to_pixel(x1, area.x1, area.x2), to_pixel(y1, area.y1, area.y2),
                       to_pixel(x2, area.x1, area.x2), to_pixel(y2, area.y1, area.y2), c, style,
                       replace);
  }
  for (const Label& l : picture.labels) draw_label(g, l, fit.x(l.x), fit.y(l.y), area);
}

int main(platform::shell::ProgramContext& context) {
  platform::Machine& machine = context.machine;
  const std::vector<std::string> args = context.args();
  const std::string name = args.empty() ? std::string() : args[0];
  int colour = kDefaultColour;
  if (args.size() > 1) {
    const std::string& word = args[1];
    // At most two digits reach stoi, so it cannot throw; "16" or "x" leaves the default colour.
    if (!word.empty() && word.size() <= 2 &&
        std::all_of(word.begin(), word.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      const int n = std::stoi(word);
      if (n <= 15) colour = n;
    }
  }

  const auto config = read_file(machine.dos(), "BCONF", kMaxPlotBytes);
  // A missing file, a file with too few lines and a malformed line all end as no window; config
  // then tells which message fits.
  const auto line = config ? text_line(*config, 5) : std::nullopt;
  const auto window = line ? parse_window_line(*line) : std::nullopt;
  if (!window) {
    message(machine,
            config ? "PELVO: no window in line 5 of BCONF\r\n" : "PELVO: BCONF not found\r\n");
    return 2;
  }

  devices::GraphicsState state;
  const devices::GraphicsContext g{machine, state};
  const auto plot = name.empty() ? std::nullopt : read_file(machine.dos(), name, kMaxPlotBytes);
  const Picture picture = plot ? parse_plot(*plot) : Picture{};
  draw_picture(g, *window, picture, colour, name);
  return plot ? 0 : 1;
}

}  // namespace tools::metafile
