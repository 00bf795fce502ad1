/*
 * Checks the plot program from end to end and its parsers on their own. The Pelvo tests write
 * BCONF and a plot file into a temporary directory mapped as drive C, call main through run(), and
 * then read pixels back to judge the frame, the picture and the untouched surroundings. The plain
 * tests call parse_window_line, text_line and parse_plot directly and need no machine.
 */
#include "tools/metafile/metafile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/host/snapshot.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"
#include "tests/support/screen.h"

namespace tools::metafile {
namespace {

// Window of "10 20 49 5": columns 10-49 and rows 5-20, pixels x 72-391 and y 56-279.
constexpr int kX1 = 72, kY1 = 56, kX2 = 391, kY2 = 279;
// Differs from the colours the tests draw in and from black, so an erased pixel also counts as
// changed.
constexpr int kBackground = 3;
// The window is the fifth line; its last two numbers must be ignored.
constexpr const char* kBconf = "1\r\n2\r\n0 349 639 0\r\n4\r\n10 20 49 5 25 80\r\n6\r\n";

// Each test gets a new directory and machine. dir is declared before machine, so the machine is
// destroyed first, while its mapped directory still exists.
class Pelvo : public ::testing::Test {
 public:
  Pelvo() {
    EXPECT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
    // Mode 10h is the 640 x 350 graphics mode with 16 colours. It has to be set before painting,
    // because setting a mode clears the screen.
    machine.bios().set_mode(0x10);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) paint(x, y, kBackground);
  }

  int run(const std::string& tail) {
    platform::shell::ProgramContext context{machine, "C:\\PELVO.EXE", "PELVO", tail};
    return main(context);
  }
  int pixel(int x, int y) { return testsupport::pixel(machine.vga(), x, y); }
  void paint(int x, int y, int colour) { testsupport::paint(machine.vga(), x, y, colour); }
  // Both edges are inclusive: column 10 starts at (10 - 1) * 8 = 72 and column 49 ends at 49 * 8 -
  // 1 = 391; row 5 starts at 4 * 14 = 56 and row 20 ends at 20 * 14 - 1 = 279.
  static bool inside(int x, int y) { return x >= kX1 && x <= kX2 && y >= kY1 && y <= kY2; }
  // Pixels outside the window that are not the background.
  int changed_outside() {
    int n = 0;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x)
        if (!inside(x, y) && pixel(x, y) != kBackground) ++n;
    return n;
  }
  // Every pixel of the window's edge has the colour.
  bool framed_in(int colour) {
    for (int x = kX1; x <= kX2; ++x)
      if (pixel(x, kY1) != colour || pixel(x, kY2) != colour) return false;
    for (int y = kY1; y <= kY2; ++y)
      if (pixel(kX1, y) != colour || pixel(kX2, y) != colour) return false;
    return true;
  }
  struct Box {
    // The start values lie beyond the screen on the opposite sides, so the first drawn pixel sets
    // all four bounds. They stay as they are when count is 0.
    int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1, count = 0, other = 0;
  };
  // The drawn pixels inside the frame's margin, and those in a colour other than expected.
  Box drawn(int colour) {
    Box b;
    // Starts and stops one pixel inside the window, so the frame itself is not counted.
    for (int y = kY1 + 1; y < kY2; ++y)
      for (int x = kX1 + 1; x < kX2; ++x) {
        const int c = pixel(x, y);
        if (c == kBackground) continue;
        if (c != colour) ++b.other;
        ++b.count;
        b.x1 = std::min(b.x1, x);
        b.x2 = std::max(b.x2, x);
        b.y1 = std::min(b.y1, y);
        b.y2 = std::max(b.y2, y);
      }
    return b;
  }

  testsupport::TempDir dir;
  platform::Machine machine;
};

// The four relative steps add up to zero and bring the pen back to 0,0, so the last PD draws the
// diagonal from there.
TEST_F(Pelvo, DrawsThePlotScaledIntoTheFramedWindowKeepingItsShape) {
  dir.write("BCONF", kBconf);
  // A square with its diagonal, drawn with relative moves after the first point.
  dir.write("BILD4.PLT", "IN;SP1;PU0,0;PD;PR1000,0,0,1000,-1000,0,0,-1000;PA;PD1000,1000;PU;");
  EXPECT_EQ(run(" BILD4.PLT 14"), 0);

  EXPECT_EQ(changed_outside(), 0);
  EXPECT_TRUE(framed_in(14));
  const Box b = drawn(14);
  EXPECT_EQ(b.other, 0);
  // The square fills the window's height inside the margin (y 58-277); on the screen's tall
  // pixels it is 1.37 times as many pixels wide as high, centred across the window.
  EXPECT_EQ(b.y1, kY1 + 2);
  EXPECT_EQ(b.y2, kY2 - 2);
  const double width = b.x2 - b.x1, height = b.y2 - b.y1;
  // 640 x 350 pixels on a 4:3 screen make a pixel (640 * 3) / (350 * 4) = 1.371 times as tall as
  // wide. A height of 219 pixels thus needs a width of about 300; the tolerance allows some two
  // pixels for rounding.
  EXPECT_NEAR(width / height, 1.371, 0.01);
  EXPECT_NEAR((b.x1 + b.x2) / 2.0, (kX1 + kX2) / 2.0, 1.0);
  // The diagonal runs from the lower left corner to the upper right one.
  EXPECT_EQ(pixel(b.x1, b.y2), 14);
  const int cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
  // Rounding may put the diagonal one row above or below the computed centre.
  EXPECT_TRUE(pixel(cx, cy - 1) == 14 || pixel(cx, cy) == 14 || pixel(cx, cy + 1) == 14);
  // A point near the upper left corner is off the diagonal and shows that the square is not
  // filled.
  EXPECT_EQ(pixel(b.x1 + 5, b.y1 + 5), kBackground);
}

TEST_F(Pelvo, TakesTheColourFromItsCommandLine) {
  struct Case {
    const char* tail;
    int colour;
  };
  const Case cases[] = {
      {" P.PLT 07", 7}, {" P.PLT  12", 12}, {" P.PLT", 15}, {" P.PLT 99", 15}, {" P.PLT -1", 15}};
  dir.write("BCONF", kBconf);
  dir.write("P.PLT", "PU0,0PD100,50");
  // The window is not repainted between runs, so the check also fails when a run leaves pixels in
  // the previous run's colour.
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.tail), 0) << c.tail;
    EXPECT_TRUE(framed_in(c.colour)) << c.tail;
    EXPECT_EQ(drawn(c.colour).other, 0) << c.tail;
  }
}

TEST_F(Pelvo, BadPlotFilesNeverDrawOutsideTheWindow) {
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no such file
    bool drawn;         // something of the picture lies inside the window
  };
  // In JUNK.PLT nothing may reach the picture: PD1,1 comes after SP has selected pen 0, "PU,,5"
  // has only one coordinate, CI lacks a radius, "--3" is no number and the final LB has no text.
  const Case cases[] = {
      {"HUGE.PLT",
       "IN;PD-99999999999999999999,0,99999999999999999999,0;PU0,0;PD5,-7;"
       "CI99999999999999999999999;PU99999999999999,99999999999999;LBFAR AWAY\x03PU0,0;LB"
       "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQR"
       "STUVWXYZ\x03",
       true},
      {"JUNK.PLT", "\x01\xff;;PDX;ZZ12,12,;SP;PD1,1;SP2;P;PU,,5;LT-4;CI;PR--3,4;LB", false},
      {"TEXT.PLT", "IN;SP1;PU0,0;LBHALLO\x03PU500,300;LBWELT\x03", true},
      {"LEER.PLT", "", false},
      {"FEHLT.PLT", nullptr, false},
  };
  dir.write("BCONF", kBconf);
  for (const Case& c : cases) {
    if (c.bytes) dir.write(c.name, c.bytes);
    // Clears what the previous case drew, which would otherwise count as part of this one.
    for (int y = kY1; y <= kY2; ++y)
      for (int x = kX1; x <= kX2; ++x) paint(x, y, kBackground);
    // A missing plot file gives exit code 1, yet the frame and the name are still expected.
    EXPECT_EQ(run(std::string(" ") + c.name + " 14"), c.bytes ? 0 : 1) << c.name;
    EXPECT_EQ(changed_outside(), 0) << c.name;
    EXPECT_TRUE(framed_in(14)) << c.name;
    const Box b = drawn(14);
    EXPECT_EQ(b.other, 0) << c.name;
    const auto text = platform::host::screen_text(machine);
    if (c.drawn) {
      EXPECT_GT(b.count, 0) << c.name;
    } else {
      // An empty window but for the file's name on its second row.
      EXPECT_EQ(text[5].substr(10, 9), std::string(c.name) + std::string(9 - strlen(c.name), ' '))
          << c.name;
      // The window's second row is screen row 6, pixels (6 - 1) * 14 = 70 to 83. The text rows
      // above count from 0, hence index 5, and offset 10 is column 11, just right of the frame's
      // column.
      EXPECT_GE(b.y1, kY1 + 14) << c.name;
      EXPECT_LE(b.y2, kY1 + 27) << c.name;
    }
  }
}

// Code 2 stands for an unusable window: no BCONF, no fifth line, or only three numbers in it. The
// first run lacks the plot file as well and still has to give 2, not 1.
TEST_F(Pelvo, WithoutAWindowDrawsNothingAndFails) {
  EXPECT_EQ(run(" BILD.PLT 14"), 2);  // no BCONF
  dir.write("BILD.PLT", "PU0,0;PD100,100;");
  dir.write("BCONF", "1\r\n2\r\n3\r\n4\r\n");
  EXPECT_EQ(run(" BILD.PLT 14"), 2);
  dir.write("BCONF", "1\r\n2\r\n3\r\n4\r\n10 20 49\r\n");
  EXPECT_EQ(run(" BILD.PLT 14"), 2);
  EXPECT_EQ(drawn(14).count, 0);
}

TEST(PelvoWindowLine, ReadsTheFirstFourNumbersOfALineOnTheScreen) {
  struct Case {
    const char* line;
    bool valid;
    CellWindow window;
  };
  // The rejected lines are, in order: too few numbers, a letter O in a number, column 0, left
  // beyond right, row 26, top below bottom, a number of ten characters, and an empty line.
  const Case cases[] = {
      {"10 20 49 5 25 80", true, {10, 20, 49, 5}},
      {"  1 25 80 1", true, {1, 25, 80, 1}},
      {"7 7 7 7 x", true, {7, 7, 7, 7}},
      {"10 20 49", false, {}},
      {"10 2O 49 5", false, {}},
      {"0 20 49 5", false, {}},
      {"50 20 49 5", false, {}},
      {"1 26 80 1", false, {}},
      {"1 5 80 6", false, {}},
      {"0000000001 25 80 1", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    const auto w = parse_window_line(c.line);
    ASSERT_EQ(w.has_value(), c.valid) << c.line;
    // A rejected line has no window to compare, and reading an empty optional is undefined.
    if (!w) continue;
    EXPECT_EQ(w->left, c.window.left) << c.line;
    EXPECT_EQ(w->bottom, c.window.bottom) << c.line;
    EXPECT_EQ(w->right, c.window.right) << c.line;
    EXPECT_EQ(w->top, c.window.top) << c.line;
  }
  EXPECT_EQ(text_line("a\r\nb\nc\r\n", 2), "b");
  EXPECT_EQ(text_line("a\r\nb\nc\r\n", 3), "c");
  EXPECT_FALSE(text_line("a\r\nb\nc\r\n", 4));
  EXPECT_FALSE(text_line("a\r\nb\x1A\r\nc\r\n", 3));
}

// pd9,9 under pen 0 draws nothing but moves the pen, so the next stroke starts at 9,9. The label
// comes before pr1,1 and so sits at 1,1, where the circle left the pen.
TEST(PelvoPlotFile, FollowsPenAndCoordinateModes) {
  const Picture p = parse_plot(
      "in;pa10,10;pd20,10;pr0,5 5,0;pu;pa0,0;sp0;pd9,9;sp1;lt2;pd1,1;lt;pu;ci4,90;lbHI\x03"
      "pr1,1;pd;pa");
  ASSERT_EQ(p.strokes.size(), 3u + 1u + 4u);
  const Stroke expect[] = {
      {10, 10, 20, 10, 1}, {20, 10, 20, 15, 1}, {20, 15, 25, 15, 1}, {9, 9, 1, 1, 4}};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(p.strokes[k].x1, expect[k].x1) << k;
    EXPECT_DOUBLE_EQ(p.strokes[k].y1, expect[k].y1) << k;
    EXPECT_DOUBLE_EQ(p.strokes[k].x2, expect[k].x2) << k;
    EXPECT_DOUBLE_EQ(p.strokes[k].y2, expect[k].y2) << k;
    EXPECT_EQ(p.strokes[k].style, expect[k].style) << k;
  }
  // The circle around the pen at 1,1: four chords of radius 4, closed, solid again.
  EXPECT_NEAR(p.strokes[4].x1, 5, 1e-9);
  EXPECT_NEAR(p.strokes[4].y1, 1, 1e-9);
  EXPECT_NEAR(p.strokes[4].x2, 1, 1e-9);
  EXPECT_NEAR(p.strokes[4].y2, 5, 1e-9);
  // The last chord must end where the first began; the sine of a full turn is not exactly 0 in
  // floating point, hence the tolerance.
  EXPECT_NEAR(p.strokes[7].x2, 5, 1e-9);
  EXPECT_NEAR(p.strokes[7].y2, 1, 1e-9);
  EXPECT_EQ(p.strokes[7].style, kSolidStyle);
  ASSERT_EQ(p.labels.size(), 1u);
  EXPECT_EQ(p.labels[0].text, "HI");
  EXPECT_DOUBLE_EQ(p.labels[0].x, 1);
}

}  // namespace
}  // namespace tools::metafile
