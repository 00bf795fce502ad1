#include "projshell/help_viewer.h"

#include <algorithm>
#include <cmath>

#include "devices/graphics.h"
#include "projshell/choice_redisplay.h"
#include "projshell/config_files.h"
#include "projshell/file_io.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/help_records.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/key_line.h"
#include "screenui/pulldown_keys.h"

namespace projshell {

using screenui::ProgramContext;

namespace {

constexpr int kIndexNumber = 3;
constexpr int kTextNumber = 15;

// The file number the viewer asks for, or the highest free one when the program holds it.
int free_number(ProgramContext& ctx, int wanted) {
  // A number already in use is left to its holder, so the viewer can open its files while the
  // program has others open.
  if (!ctx.files.is_open(wanted)) return wanted;
  for (int n = runtime::FileTable::kMaxNumber; n >= 1; --n)
    if (!ctx.files.is_open(n)) return n;
  throw runtime::RuntimeError(runtime::kBadRecordNumber);
}

// Record `record` of a random file that must hold it; nothing when the file is missing or ends
// before the record ends.
std::optional<std::string> read_record(ProgramContext& ctx, const std::string& path, int wanted,
                                       int length, int record) {
  if (record < 1 || !file_found(ctx, path)) return std::nullopt;
  const int n = free_number(ctx, wanted);
  ctx.files.open(n, path, runtime::FileMode::Random, length);
  std::optional<std::string> bytes;
  // The record must lie wholly inside the file: record 3 of length 40 needs 120 bytes. A shorter
  // file gives nothing, the same as a missing one.
  if (ctx.files.lof(n) >= record * length) bytes = ctx.files.get(n, record);
  ctx.files.close(n);
  return bytes;
}

// Redraws the F1 key in the bottom text row in mode 1. Selectors -2 and -3 leave the key alone,
// and the highlight is on for this one drawing only.
void f1_key_pressed(ProgramContext& ctx, int16_t selector) {
  if (selector == -2 || selector == -3) return;
  ctx.common.request.HotkeyHighlight = 1;
  int16_t mode = 1;
  std::string text = " HILFE=F1 ";
  screenui::draw_key_sunken_pointer(ctx, 802, mode, ctx.common.pointer.TextRows, 1, text);
  ctx.common.request.HotkeyHighlight = 0;
}

// Removes the pointer when it lies on the window; true when it did.
bool pointer_off_window(ProgramContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The result must be kept by the caller: the pointer is taken away before the window is drawn
  // over it, and show_pointer puts it back afterwards only if it was removed here.
  if (ctx.common.pointer.PtrDevice == 0) return false;
  int16_t mode = 0;
  screenui::pointer_in_rectangle(ctx, x1, y1, x2, y2, mode);
  if (mode == 1) screenui::pointer_io::remove(ctx);
  return mode == 1;
}

void window_box(ProgramContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // The area is filled first, so that the border drawn next is not painted over.
  devices::fill_rect(ctx.gfx(), x1, y1, x2, y2, screenui::colour_entry(ctx, 18));
  screenui::draw_3d_box(ctx, x1, y2, x2, y1, screenui::colour_entry(ctx, 2),
                        screenui::colour_entry(ctx, 10), screenui::colour_entry(ctx, 9));
}

void show_pointer(ProgramContext& ctx) {
  const screenui::PointerState& p = ctx.common.pointer;
  if (p.PtrDevice != 0) screenui::show_mouse(ctx, p.PtrX, p.PtrY);
}

void show_help_text(ProgramContext& ctx, int16_t col, int16_t row, int16_t width, int16_t height,
                    int16_t sign, int16_t selector) {
  screenui::SharedCommon& sc = ctx.common;
  f1_key_pressed(ctx, selector);
  // Equal numbers mean that text and picture share one window. The frame then takes its height
  // from the picture's index entry, while height still counts the text lines. The lookup sets only
  // the message window's place and size, so the lines already in MsgText stay.
  const bool picture_window = sc.MetafileNumber == sc.HelpNumber;
  if (picture_window) {
    std::string name;
    screenui::MessageWindow& m = sc.message;
    find_help_index(ctx, sc.MetafileNumber, m.MsgLeft, m.MsgTop, m.MsgWidth, m.MsgLines, name);
  }
  const int h = picture_window ? sc.message.MsgLines : height;
  // A text column is 8 pixels wide and a row 14 high: column 2 with width 78 gives x 8 to 633.
  // Unless sign is -1 the window starts 9 pixels lower.
  const int16_t x1 = int16_t(8 * col - 8), x2 = int16_t(x1 + 8 * width + 1);
  const int16_t y1 = int16_t(14 * row - 14 + (sign == -1 ? 0 : 9)), y2 = int16_t(y1 + 14 * h + 1);
  const bool inside = pointer_off_window(ctx, x1, y1, x2, y2);
  window_box(ctx, x1, y1, x2, y2);
  // Drawn from the bottom row up; row 5 with height 3 shows MsgText 3, 2 and 1 in rows 7, 6 and 5.
  // The clamp keeps the index within the 24 help lines.
  for (int i = row + height - 1; i >= row; --i) {
    std::string line = sc.message.MsgText[size_t(std::clamp(i - row + 1, 1, kHelpLines))];
    line = fitted(line, size_t(width));
    if (line.empty()) continue;
    // The sign of the help number reaches the drawing as mode 4 or -4.
    int16_t mode = int16_t(4 * sign);
    screenui::draw_key_sunken(ctx, 0, mode, int16_t(i), col, line);
  }
  if (inside) show_pointer(ctx);
}

void show_help_metafile(ProgramContext& ctx, int16_t help, int16_t meta, int16_t col, int16_t row,
                        int16_t width, int16_t lines, const std::string& name, int16_t selector) {
  screenui::SharedCommon& sc = ctx.common;
  f1_key_pressed(ctx, selector);
  // The left and upper edges lie two pixels further out than those of an unshifted text window at
  // the same place, the other two coincide: column 3 with width 20 gives x 14 to 177 here and 16
  // to 177 there.
  const int16_t x1 = int16_t(8 * col - 10), x2 = int16_t(x1 + 8 * width + 3);
  const int16_t y1 = int16_t(14 * row - 16), y2 = int16_t(y1 + 14 * lines + 3);
  const bool inside = pointer_off_window(ctx, x1, y1, x2, y2);
  // With equal numbers show_help_text has already drawn the window with the text in it, and
  // filling it again would wipe the text out.
  if (meta != help && selector != -3) window_box(ctx, x1, y1, x2, y2);
  const std::string argument = metafile_argument(name);
  if (argument.empty()) {
    message_line(ctx, " Bildname \"" + name + "\" ist kein Dateiname: kein Bild ");
  } else {
    // BCONF is read before line 5 is written, so that its other lines stay.
    if (sc.shell.ConfigLineCount == 0) read_screen_config_lines(ctx);
    // Left column, bottom row, right column, top row: column 10, row 5, width 20 and 6 lines give
    // " 10 10 29 5 25 80". It goes into the copies, because the writer puts these back over
    // ConfigLines and would undo a change made there.
    sc.shell.ConfigLineCopies[5] = runtime::str_integer(col) +
                                   runtime::str_integer(row + lines - 1) +
                                   runtime::str_integer(col + width - 1) +
                                   runtime::str_integer(row) + " 25 80";
    write_screen_config_lines(ctx);
    // The program is started through the command interpreter, with a fixed path if COMSPEC is not
    // set. No separator is needed before the colour number, since str_integer begins with a blank.
    const std::string comspec =
        ctx.machine.dos().environment().get("COMSPEC").value_or("C:\\COMMAND.COM");
    // What the display program returns is not looked at: it has drawn what it could.
    (void)ctx.machine.exec(comspec, " /C pelvo " + argument +
                                        runtime::str_integer(sc.ColourTable[15]));
  }
  if (inside) show_pointer(ctx);
}

}  // namespace

void message_line(ProgramContext& ctx, const std::string& text) {
  screenui::MessageWindow& m = ctx.common.message;
  // The box shows its width less two characters.
  m.MsgWidth = int16_t(std::min<size_t>(78, text.size() + 2));
  // Centred on 80 columns: a text of 38 characters gives width 40 and left column 21, so the box
  // covers columns 21 to 60.
  m.MsgLeft = int16_t((80 - m.MsgWidth) / 2 + 1);
  m.MsgTop = 12;
  m.MsgLines = 1;
  m.MsgText[1] = text.substr(0, size_t(m.MsgWidth));
  screenui::show_message(ctx);
}

// Gives the name as one word for the command line, without its trailing blanks and NULs. An empty
// result means that there is no usable name, either because nothing was left or because a
// character was refused; one bad character refuses the whole name.
std::string metafile_argument(const std::string& name) {
  std::string arg = name;
  while (!arg.empty() && (arg.back() == ' ' || arg.back() == '\0')) arg.pop_back();
  if (arg.empty()) return arg;
  // Read as unsigned char, so that letters above 127 are not negative and refused by the
  // comparison with the blank.
  for (unsigned char c : arg) {
    const bool bad = c <= ' ' || c == '\\' || c == '/' || c == ':' || c == '<' || c == '>' ||
                     c == '|' || c == '&' || c == '%' || c == '^' || c == ';' || c == ',' ||
                     c == '=' || c == '+' || c == '"' || c == '*' || c == '?' || c == 0x7F;
    if (bad) return std::string();
  }
  return arg;
}

// Looks up place, size and picture name only and does not touch the text file. The outputs are set
// together after the record has been unpacked; on false they keep their old values.
bool find_help_index(ProgramContext& ctx, int16_t number, int16_t& col, int16_t& row,
                     int16_t& width, int16_t& height, std::string& name) {
  const std::string path = ctx.common.request.HelpFile + ".num";
  const auto bytes = read_record(ctx, path, kIndexNumber,
                                 int(runtime::kHelpIndexRecordLength), number);
  if (!bytes) return false;
  const auto record = runtime::unpack_help_index(*bytes);
  if (!record) return false;
  col = int16_t(record->column), row = int16_t(record->row);
  width = int16_t(record->width), height = int16_t(record->height);
  name = record->metafile_name;
  return true;
}

bool read_help_index(ProgramContext& ctx, HelpViewerState& state, int16_t number, int16_t& first,
                     int16_t& last, int16_t& col, int16_t& row, int16_t& width, int16_t& height) {
  screenui::SharedCommon& sc = ctx.common;
  const std::string base = sc.request.HelpFile;
  const auto bytes = read_record(ctx, base + ".num", kIndexNumber,
                                 int(runtime::kHelpIndexRecordLength), number);
  if (!bytes) return false;
  const auto record = runtime::unpack_help_index(*bytes);
  if (!record) return false;
  // Clamped before narrowing, so that a large 32-bit value in the file cannot wrap round to a
  // negative record number or size.
  first = int16_t(std::clamp<int32_t>(record->first, 0, 32767));
  last = int16_t(std::clamp<int32_t>(record->last, 0, 32767));
  col = int16_t(record->column), row = int16_t(record->row);
  width = int16_t(std::clamp<int32_t>(record->width, 0, 78));
  height = int16_t(std::clamp<int32_t>(record->height, 0, kHelpLines));
  // True with a zero in first or last means an entry without text; the caller has to test for it
  // before it draws.
  if (first == 0 || last == 0) return true;
  // A reversed range counts as the single line first. With first 10 and last 50 the cut below
  // gives last 33, which is 24 lines.
  if (last < first) last = first;
  // The window holds 24 lines: a longer entry is cut.
  if (last - first + 1 > kHelpLines) last = int16_t(first + kHelpLines - 1);
  if (state.FixedHelpWindow == 1) {
    row = int16_t(23 - last + first);
    col = 2;
    height = int16_t(last - first + 1);
    width = 78;
  }
  // An entry that reaches row 24 moves up by one row, and the flag in state puts the next entries
  // read with it into the fixed window.
  if (row + height - 1 >= 24) {
    state.FixedHelpWindow = 1;
    row = int16_t(row - 1);
  }
  const std::string text_path = base + ".hlp";
  if (!file_found(ctx, text_path)) return false;
  const int n = free_number(ctx, kTextNumber);
  ctx.files.open(n, text_path, runtime::FileMode::Random, int(runtime::kHelpTextRecordLength));
  // The division drops an incomplete last record. Lines past the end are filled with blanks, so
  // MsgText does not keep older text there, and the result is then false.
  const int held = ctx.files.lof(n) / int(runtime::kHelpTextRecordLength);
  for (int i = first; i <= last; ++i) {
    std::string line = i <= held ? ctx.files.get(n, i) : std::string();
    std::replace(line.begin(), line.end(), '\0', ' ');
    sc.message.MsgText[size_t(i - first + 1)] = fitted(line, size_t(width));
  }
  ctx.files.close(n);
  if (last > held) return false;
  // For a shared number the height in the index is that of the picture, so the number of text
  // lines comes from the range.
  if (number == sc.MetafileNumber) height = int16_t(last - first + 1);
  return true;
}

void show_help_window(ProgramContext& ctx, ListProviders& providers, HelpViewerState& state,
                      int16_t selector) {
  screenui::SharedCommon& sc = ctx.common;
  if (sc.HelpNumber == 0 && sc.MetafileNumber == 0) return;
  // Taken before the number is made positive: the sign chooses the drawing style, and the absolute
  // value is the record to look up.
  const int16_t sign = int16_t(sc.HelpNumber > 0 ? 1 : sc.HelpNumber < 0 ? -1 : 0);
  sc.HelpNumber = int16_t(std::abs(sc.HelpNumber));
  // Must come before any box or window is drawn, since restore_after_popup relies on it at the
  // end.
  save_before_popup(ctx, providers);
  const std::string missing = " fehlt in " + sc.request.HelpFile + ".num/.hlp ";
  bool drawn = false;
  if (sc.HelpNumber != 0) {
    int16_t first = 0, last = 0, col = 0, row = 0, width = 0, height = 0;
    if (!read_help_index(ctx, state, sc.HelpNumber, first, last, col, row, width, height)) {
      message_line(ctx, " Hilfetext" + runtime::str_integer(sc.HelpNumber) + missing);
      drawn = true;
    } else if (first == 0 || last == 0) {
      show_pointer(ctx);  // an entry without text: nothing to show
      return;
    } else {
      show_help_text(ctx, col, row, width, height, sign, selector);
      drawn = true;
    }
  }
  if (sc.MetafileNumber != 0) {
    screenui::MessageWindow& m = sc.message;
    std::string name;
    int16_t col = 0, row = 0, width = 0, lines = 0;
    if (!find_help_index(ctx, sc.MetafileNumber, col, row, width, lines, name)) {
      message_line(ctx, " Bild" + runtime::str_integer(sc.MetafileNumber) + missing);
      drawn = true;
    } else if (name.find_first_not_of(std::string(" \0", 2)) == std::string::npos) {
      // A name of blanks and NULs counts as none. The set is built with its length 2, because a
      // plain literal would end at the NUL. If a text or message is already on the screen, the
      // flow goes on to the wait.
      if (!drawn) {
        show_pointer(ctx);  // a picture entry without a name, and no text shown
        return;
      }
    } else {
      m.MsgLeft = col, m.MsgTop = row, m.MsgWidth = width, m.MsgLines = lines;
      show_help_metafile(ctx, sc.HelpNumber, sc.MetafileNumber, col, row, width, lines, name,
                         selector);
    }
  }
  screenui::wait_any_input(ctx);
  sc.request.SelectedLine = sc.engine.TopLine;
  restore_after_popup(ctx, providers);
  // With both numbers at 0 another call returns at once until a caller asks for new help.
  sc.HelpNumber = 0;
  sc.MetafileNumber = 0;
}

void show_run_error(ProgramContext& ctx, int16_t error, int16_t line) {
  screenui::MessageWindow& m = ctx.common.message;
  m.MsgLeft = 20, m.MsgTop = 8, m.MsgWidth = 40, m.MsgLines = 3;
  m.MsgText[1] = m.MsgText[3] = std::string(40, ' ');
  std::string text = "Fehler" + runtime::str_integer(error) + " in Zeile" +
                     runtime::str_integer(line) + " aufgetreten";
  // Centres the text in 38 columns. "Fehler 53 in Zeile 120 aufgetreten" has 34 characters and
  // gets 2 blanks; 33 characters give 2.5 and also 2. The longest possible text has 39 and gives
  // -0.5, which max holds at 0.
  const double half = (38.0 - double(text.size())) * 0.5;
  const int blanks = std::max(0, int(std::nearbyint(half)));  // a half to the even neighbour
  m.MsgText[2] = fitted(std::string(size_t(blanks), ' ') + text, 40);
  screenui::show_message(ctx);
  screenui::wait_any_input(ctx);
}

}  // namespace projshell
