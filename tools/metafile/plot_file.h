// The plot files PELVO shows: a small plotter language of two-letter commands with numeric
// parameters, read into strokes and labels in plotter units (y upwards).
//
//   IN              initialise: pen up at 0,0, absolute coordinates, solid lines, pen 1
//   SP n            select pen n; pen 0 draws nothing until another pen is selected
//   PU [x,y ...]    pen up, then move through the points
//   PD [x,y ...]    pen down, then draw through the points
//   PA [x,y ...]    absolute coordinates from now on, then move or draw through the points
//   PR [x,y ...]    relative coordinates from now on, then move or draw through the points
//   CI r[,chord]    circle of radius r around the pen (chord angle in degrees, default 5); the
//                   pen keeps its place and its up/down state
//   LB text<ETX>    label at the pen, ended by ETX (03h); the pen keeps its place
//   LT [n[,len]]    line type n (0-6), solid without a parameter
//
// Commands are case-insensitive and end at ";", at the next letter or at the end of the file;
// parameters are separated by commas or blanks. An unknown command, or a byte that starts no
// command, is skipped with its parameters; a point whose second coordinate is missing is
// dropped. Coordinates are kept within +-1e12 plotter units, so no size of number can overflow
// what is computed from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools::metafile {

// Dash styles of the device primitives' draw_line.
constexpr int kSolidStyle = 1;

struct Stroke {
  double x1, y1, x2, y2;
  int style;  // a draw_line style
};

struct Label {
  double x, y;       // the start of the label's base line
  std::string text;  // CP437 bytes
};

struct Picture {
  std::vector<Stroke> strokes;
  std::vector<Label> labels;
  bool empty() const { return strokes.empty() && labels.empty(); }
};

// The draw_line style of line type n (LT n); solid for the type without a parameter.
int style_of_line_type(double n);

Picture parse_plot(std::string_view bytes);

}  // namespace tools::metafile
