#include "runtime/text_console.h"

#include "runtime/errors.h"

namespace runtime {

void TextConsole::locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw RuntimeError(kIllegalFunctionCall);
  }
  row_ = row;
  column_ = column;
}

void TextConsole::colour(int foreground, int background) {
  foreground_ = uint8_t(foreground & 0x0F);
  background_ = uint8_t(background & 0x0F);
}

void TextConsole::new_line() {
  column_ = 1;
  if (row_ < kScrollBottom) {
    ++row_;
  } else if (row_ == kScrollBottom) {
    writer_->scroll_up(background_);
  }
  // Row 25 (the key line) stays where it is.
}

void TextConsole::print(std::string_view text) {
  // Draw the text in runs that end at column 80, wrapping to the next row after each.
  while (!text.empty()) {
    size_t room = size_t(kColumns - column_ + 1);
    std::string_view run = text.substr(0, room);
    writer_->draw_cells(row_, column_, run, foreground_, background_);
    column_ += int(run.size());
    text.remove_prefix(run.size());
    if (column_ > kColumns) new_line();
  }
}

void TextConsole::print_line(std::string_view text) {
  // A text that ended exactly in column 80 has already moved to the next row; its line end
  // then adds no second one, so a full 80-character line takes one row.
  bool wrapped_at_end = !text.empty() && (column_ - 1 + int(text.size())) % kColumns == 0;
  print(text);
  if (!wrapped_at_end) new_line();
}

}  // namespace runtime
