// The menu programs' text console: a text cursor on the 80 x 25 cells of the graphics screen
// (8 x 14 pixels a cell), positioned with locate and written with print in the console's own
// foreground and background colours.
//
// The console keeps only the cursor and the colours. The pixels are drawn by a CellWriter that
// the layer above supplies (the screen library draws through the device primitives with the
// 8x14 ROM font), so the run-time does not depend on the drawing code.
//
// Column 80: a character written in column 80 moves the cursor to column 1 of the next row, as
// a line end does; a print that ends exactly in column 80 therefore leaves the cursor on the
// next row, and print_line adds no second line end then (a full 80-column line takes one row).
// Last rows: rows 1 to 24 are the scroll area. A line end (or a wrap) in row 24 moves rows 2-24
// up by one text row, blanks row 24 in the background colour and leaves the cursor at column 1
// of row 24. Row 25 is the key line and is never scrolled: a line end there returns the cursor
// to column 1 of row 25.
#pragma once

#include <cstdint>
#include <string_view>

namespace runtime {

class CellWriter {
 public:
  virtual ~CellWriter() = default;
  // Draws text (CP437 bytes, all within one row) from cell (row, column), both from 1, with
  // opaque cells in the given colours.
  virtual void draw_cells(int row, int column, std::string_view text, uint8_t foreground,
                          uint8_t background) = 0;
  // Moves text rows 2..24 up by one row and blanks row 24 in the background colour.
  virtual void scroll_up(uint8_t background) = 0;
};

class TextConsole {
 public:
  static constexpr int kRows = 25, kColumns = 80, kScrollBottom = 24;

  explicit TextConsole(CellWriter& writer) : writer_(&writer) {}

  // LOCATE row, column: both from 1. A row outside 1-25 or a column outside 1-80 is
  // RuntimeError 5 (illegal function call) and leaves the cursor where it was.
  void locate(int row, int column);
  // COLOR foreground, background: pixel values 0-15 (the low four bits are kept).
  void colour(int foreground, int background);

  // PRINT text; (no line end) and PRINT text (with a line end).
  void print(std::string_view text);
  void print_line(std::string_view text);
  // The line end alone.
  void new_line();

  int row() const { return row_; }
  int column() const { return column_; }
  uint8_t foreground() const { return foreground_; }
  uint8_t background() const { return background_; }

 private:
  CellWriter* writer_;
  int row_ = 1, column_ = 1;
  uint8_t foreground_ = 15, background_ = 0;
};

}  // namespace runtime
