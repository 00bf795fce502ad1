// PELVO: shows a plot file in a window of the graphics screen.
//
// Command line: the plot file's name and a colour (0-15). The window comes from line 5 of
// BCONF in the current directory, written by the caller: left column, bottom row, right column
// and top row in text cells (8 x 14 pixels); numbers after these four are not read. The program
// frames the window, draws the picture scaled to fit inside the frame with its proportions kept
// as the screen shows them, and returns at once; the caller does the waiting. Nothing is drawn
// outside the window, whatever the plot file holds. A plot file that is missing, cannot be read
// or holds nothing to draw leaves the framed window empty but for the file's name.
//
// The window line is read by a small reader of its own: the program stands for an outside
// program and links no library of the suite's programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shell/program.h"
#include "tools/metafile/plot_file.h"

namespace devices {
struct GraphicsContext;
}

namespace tools::metafile {

// The colour used when the command line gives none, or one outside 0-15.
constexpr int kDefaultColour = 15;
// Plot files are read up to this many bytes.
constexpr uint32_t kMaxPlotBytes = 1u << 20;

// A window in text cells, as BCONF line 5 gives it.
struct CellWindow {
  int left = 0, bottom = 0, right = 0, top = 0;
};

// The first four numbers of a BCONF line 5 (blank-separated integers of at most 9 characters);
// nothing when one is missing or not a number, or when the window does not lie on the 80 x 25
// cell screen with left <= right and top <= bottom.
std::optional<CellWindow> parse_window_line(std::string_view line);

// Line n (from 1) of a text file's bytes: CR LF or LF ends a line, a Ctrl-Z ends the file.
std::optional<std::string> text_line(std::string_view bytes, int n);

// Frames the window's pixels in colour and draws the picture inside the frame; an empty
// picture gets the name on the window's second row instead (when the window has one inside
// its frame).
void draw_picture(const devices::GraphicsContext& g, const CellWindow& window,
                  const Picture& picture, int colour, std::string_view name);

int main(platform::shell::ProgramContext& context);

}  // namespace tools::metafile
