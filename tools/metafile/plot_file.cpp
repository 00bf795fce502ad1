/*
 * Turns the bytes of a plot file into strokes and labels in plotter units. parse_plot moves a
 * Reader through the bytes, takes two letters as a command, collects the numbers behind them and
 * applies both to a Plotter. The Plotter's position, pen, coordinate mode and line style carry
 * over from one command to the next, so the order of commands decides what a point means.
 * Malformed input is skipped without an error, and the result may be an empty picture.
 */
#include "tools/metafile/plot_file.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tools::metafile {

namespace {

constexpr double kLimit = 1e12;
constexpr char kEndOfLabel = '\x03';

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
char upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
bool is_separator(char c) {
  return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n';
}

double clamp(double v) {
  return std::clamp(v, -kLimit, kLimit);
}

// A cursor over bytes it does not own. peek() does not check the range, so at_end() must be tested
// before it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : s_(bytes) {}

  bool at_end() const { return i_ >= s_.size(); }
  char peek() const { return s_[i_]; }
  void skip() { ++i_; }

  // The next number, or nothing when the next item is not one (the position is then unchanged
  // apart from separators). Digits past the limit only saturate the value.
  std::optional<double> number() {
    while (!at_end() && is_separator(peek())) skip();
    // j runs ahead and i_ follows only once a digit was found, so a lone sign as in "--3" stays
    // unread for end_command to skip.
    size_t j = i_;
    double sign = 1;
    if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) {
      if (s_[j] == '-') sign = -1;
      ++j;
    }
    double value = 0;
    bool digits = false;
    while (j < s_.size() && is_digit(s_[j])) {
      value = std::min(value * 10 + (s_[j] - '0'), kLimit);
      digits = true;
      ++j;
    }
    // "5." gives 5 and ".5" gives 0.5, but a point without digits is no number.
    if (j < s_.size() && s_[j] == '.') {
      ++j;
      double scale = 0.1;
      while (j < s_.size() && is_digit(s_[j])) {
        value += (s_[j] - '0') * scale;
        scale /= 10;
        digits = true;
        ++j;
      }
    }
    if (!digits) return std::nullopt;
    i_ = j;
    return sign * value;
  }

  std::vector<double> numbers() {
    std::vector<double> out;
    while (auto n = number()) out.push_back(*n);
    return out;
  }

  // Skips what is left of a command: everything up to its ";" or the next letter.
  void end_command() {
    while (!at_end() && !is_letter(peek()) && peek() != ';') skip();
    // The ";" is consumed; a letter is left in place because it starts the next command.
    if (!at_end() && peek() == ';') skip();
  }

  // Letters and ";" belong to the text here. Without an ETX the label takes the rest of the file,
  // and the min keeps the position from passing the end.
  std::string label_text() {
    size_t end = s_.find(kEndOfLabel, i_);
    if (end == std::string_view::npos) end = s_.size();
    std::string text(s_.substr(i_, end - i_));
    i_ = std::min(end + 1, s_.size());
    return text;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

struct Plotter {
  double x = 0, y = 0;
  bool pen_down = false;
  bool absolute = true;
  int pen = 1;
  int style = kSolidStyle;
  Picture picture;

  // Strokes and labels already collected stay in the picture.
  void initialise() {
    x = y = 0;
    pen_down = false;
    absolute = true;
    pen = 1;
    style = kSolidStyle;
  }

  // The position moves even with pen 0, so a later stroke starts at the right place.
  void line_to(double nx, double ny) {
    if (pen != 0) picture.strokes.push_back({x, y, nx, ny, style});
    x = nx;
    y = ny;
  }

  void go_through(const std::vector<double>& p) {
    // In relative mode each point counts from the one before: from 0,0 the values 1000,0,0,1000
    // lead to 1000,0 and then 1000,1000.
    for (size_t k = 0; k + 1 < p.size(); k += 2) {
      const double nx = clamp(absolute ? p[k] : x + p[k]);
      const double ny = clamp(absolute ? p[k + 1] : y + p[k + 1]);
      if (pen_down) {
        line_to(nx, ny);
      } else {
        x = nx;
        y = ny;
      }
    }
  }

  void circle(const std::vector<double>& p) {
    if (p.empty() || pen == 0) return;
    const double r = std::fabs(p[0]);
    // The lower bound limits a circle to 720 strokes. The default of 5 gives 72, and 180 would
    // give 2, which is raised to 3.
    const double chord = p.size() > 1 ? std::clamp(std::fabs(p[1]), 0.5, 180.0) : 5.0;
    const int steps = std::max(3, int(std::ceil(360.0 / chord)));
    double px = clamp(x + r), py = y;
    for (int k = 1; k <= steps; ++k) {
      const double a = 2 * std::numbers::pi * k / steps;
      const double nx = clamp(x + r * std::cos(a)), ny = clamp(y + r * std::sin(a));
      picture.strokes.push_back({px, py, nx, ny, style});
      px = nx;
      py = ny;
    }
  }
};

}  // namespace

int style_of_line_type(double n) {
  // Written as a negation so that NaN fails too; the cast below then only sees values from 0 to
  // under 7.
  if (!(n >= 0 && n < 7)) return kSolidStyle;
  switch (int(n)) {
    case 0:
    case 1:
      return 2;  // dots
    case 2:
      return 4;  // long dashes
    case 3:
      return 3;  // short gaps
    default:
      return 5;  // dash and dot
  }
}

Picture parse_plot(std::string_view bytes) {
  Reader in(bytes);
  Plotter plot;
  while (!in.at_end()) {
    if (!is_letter(in.peek())) {
      in.skip();
      continue;
    }
    const char a = upper(in.peek());
    in.skip();
    if (in.at_end() || !is_letter(in.peek())) continue;
    const char b = upper(in.peek());
    in.skip();
    const std::string command{a, b};
    // Labels must be handled before numbers() and end_command(), which would eat leading blanks
    // and digits of the text.
    if (command == "LB") {
      std::string text = in.label_text();
      if (plot.pen != 0 && !text.empty())
        plot.picture.labels.push_back({plot.x, plot.y, std::move(text)});
      continue;
    }
    const std::vector<double> p = in.numbers();
    in.end_command();
    if (command == "IN") {
      plot.initialise();
    } else if (command == "SP") {
      // Clamped before the cast, as converting a double outside the range of int is undefined.
      plot.pen = p.empty() ? 0 : int(std::clamp(p[0], -1.0, 1000.0));
    } else if (command == "PU" || command == "PD") {
      plot.pen_down = command == "PD";
      plot.go_through(p);
    } else if (command == "PA" || command == "PR") {
      plot.absolute = command == "PA";
      plot.go_through(p);
    } else if (command == "CI") {
      plot.circle(p);
    } else if (command == "LT") {
      plot.style = p.empty() ? kSolidStyle : style_of_line_type(p[0]);
    }
  }
  // A member of a local is not moved implicitly on return; without std::move the vectors would be
  // copied.
  return std::move(plot.picture);
}

}  // namespace tools::metafile
