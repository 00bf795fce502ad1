/*
 * Lays out pages line by line for the printer, the screen or a list file. print_line captures a
 * line if asked, sends it through printer_out_line and then calls print_page with mode 0, which
 * counts the row and ends a full page. Other modes of print_page set switches, answer queries or
 * force page ends. With kDirectOutput at 0, text lines and control records go to the list unit and
 * count_line does no counting. The state lives in ctx.env and ctx.print_texts, so a mode call
 * affects the lines that follow it.
 */
#include "masklib/print_output.h"

#include <algorithm>

#include "devices/keyboard.h"
#include "devices/printer.h"
#include "devices/text.h"
#include "masklib/field_drawing.h"
#include "masklib/key_line.h"
#include "masklib/parameters.h"
#include "masklib/table_dialog.h"
#include "masklib/text_routines.h"
#include "platform/machine.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

// Returns a reference, so callers both read and assign environment entries through it.
int32_t& E(MaskContext& ctx, int32_t n) { return ctx.env[n]; }

bool records_on(MaskContext& ctx) { return E(ctx, kListUnit) != 0 && E(ctx, kListRecords) == 1; }

void record(MaskContext& ctx, int32_t mode, int32_t value, std::string_view text) {
  write_list_record(ctx, mode, value, text);
}

// Rows of the page a printed page may fill before its footer.
int32_t printable(MaskContext& ctx) {
  // Header and footer cost four rows apiece. A page length of 66, top margin 3, one line before
  // the header and both blocks on give 66 - 3 - 1 - 8 = 54.
  return E(ctx, kPageLength) - E(ctx, kTopMargin) - E(ctx, kLinesBeforeHeader) -
         4 * (E(ctx, kHeaderOn) + E(ctx, kFooterOn));
}

void blank_lines(MaskContext& ctx, int32_t count, std::string_view text = "    ") {
  // kPrintLine is left alone; callers that want these rows counted add to it themselves.
  for (int32_t i = 0; i < count; ++i) printer_out_line(ctx, int32_t(text.size()), text);
}

// Captured lines of the three groups, 78 characters each, one counted row each.
void print_captured(MaskContext& ctx) {
  PrintHeaderTexts& t = ctx.print_texts;
  auto group = [&](int32_t first, int32_t count) {
    for (int32_t i = 1; i <= count; ++i) {
      printer_out_line(ctx, 78, t.line[size_t(first + i - 1)]);
      ++E(ctx, kPrintLine);
    }
  };
  // The starts 1, 11 and 16 and the limits 10, 5 and 5 match the layout of PrintHeaderTexts::line,
  // so a bad count cannot run into the next group.
  group(1, std::clamp(E(ctx, kCapturedLines), 0, 10));
  group(11, std::clamp(E(ctx, kCapturedGroup1), 0, 5));
  group(16, std::clamp(E(ctx, kCapturedGroup2), 0, 5));
}

void header_block(MaskContext& ctx) {
  E(ctx, kHeaderMargin) = std::clamp(E(ctx, kHeaderMargin), 7, 12);
  const int32_t own = E(ctx, kOwnMargin);
  // printer_out_line shifts text by kHeaderMargin minus kOwnMargin. Making them equal turns the
  // shift off, since page_header_lines already places its text at the margin.
  E(ctx, kOwnMargin) = E(ctx, kHeaderMargin);
  blank_lines(ctx, E(ctx, kLinesBeforeHeader));
  printer_out_line(ctx, 79, E(ctx, kBlankRules) != 0 ? std::string(80, ' ') : std::string(80, '-'));
  if (E(ctx, kHeaderOn) == 1) {
    const auto lines = page_header_lines(ctx);
    for (int32_t i : {3, 1, 2, 4}) printer_out_line(ctx, 79, lines[size_t(i)]);
    blank_lines(ctx, 1);
  }
  // Counting starts after the header, whose rows printable has already taken off; the captured
  // lines do count.
  E(ctx, kPrintLine) = 1;
  print_captured(ctx);
  E(ctx, kOwnMargin) = own;
}

// The page end of the printer: fill (early ends), footer, form feed or blank lines, then
// the next page's header unless it is not wanted.
int32_t page_end(MaskContext& ctx, bool early, bool next_page) {
  // Fills up to the row where count_line would end the page: with printable at 54, rows through 51
  // are blanked and kPrintLine is left at 52.
  if (early)
    while (E(ctx, kPrintLine) <= printable(ctx) - 3) {
      blank_lines(ctx, 1, "");
      ++E(ctx, kPrintLine);
    }
  if (E(ctx, kFooterOn) == 1) {
    blank_lines(ctx, 1, "");
    // The rule carries its own six blanks, so the margin shift is turned off for it.
    ctx.print_texts.printing_footer = true;
    const std::string rule = std::string(6, ' ') + std::string(74, '-');
    printer_out_line(ctx, early ? 78 : 79, rule);
    ctx.print_texts.printing_footer = false;
    E(ctx, kPrintLine) = 1;
  }
  int32_t result = kPageEnded;
  // Raised before header_block runs, so the next header shows the new number.
  if (E(ctx, kPageNumbering) != 0) ++E(ctx, kPageNumber);
  if (E(ctx, kFormFeed) == 1) {
    devices::printer_write_char(ctx.machine, "\f");
  } else {
    blank_lines(ctx, 1, "");
    blank_lines(ctx, E(ctx, kTopMargin), "");
  }
  E(ctx, kPrintLine) = 1;
  if (!next_page) return result;
  // This flag works once and clears itself, unlike kNoHeaderAfterEnd, which mode 2 sets with 18
  // and clears with 17.
  if (ctx.print_texts.skip_next_header) {
    ctx.print_texts.skip_next_header = false;
    return kLineFitted;
  }
  if (E(ctx, kNoHeaderAfterEnd) == 1) return result;
  header_block(ctx);
  return kNewPageWithHeader;
}

bool counting_off(MaskContext& ctx) {
  return E(ctx, kDirectOutput) == 0 || E(ctx, kSuppressed) == 1;
}

bool on_screen(MaskContext& ctx) { return E(ctx, kToScreen) == 1 && E(ctx, kDirectOutput) != 0; }

// The end-of-window prompt of a screen page, shown again while the answer moves back, forward
// or a page up; ESC gives true.
bool screen_prompt_escaped(MaskContext& ctx) {
  int32_t input_mode = 2, exit_class = 0;
  do {
    table_row_input(ctx, input_mode, exit_class);
  } while ((exit_class == 2 || exit_class == 4 || exit_class == 5) && !ctx.machine.input_ended());
  // Ended input counts as ESC; it also leaves the loop above, which might otherwise repeat without
  // end.
  return exit_class == 3 || ctx.machine.input_ended();
}

int32_t screen_page_full(MaskContext& ctx, int32_t escaped_result, int32_t other_result) {
  E(ctx, kPrintLine) = E(ctx, kScreenFirstRow);
  if (screen_prompt_escaped(ctx)) {
    devices::home_text_cursor(ctx.gfx());
    return escaped_result;
  }
  ctx.screen.key_line_state = std::min(ctx.screen.key_line_state, 0);
  show_key_line(ctx);
  E(ctx, kPrintLine) = E(ctx, kScreenFirstRow);
  return other_result;
}

int32_t count_line(MaskContext& ctx) {
  if (counting_off(ctx)) return kLineFitted;
  ++E(ctx, kPrintLine);
  if (on_screen(ctx)) {
    if (E(ctx, kPrintLine) < E(ctx, kScreenLastRow)) return kLineFitted;
    const int32_t r = screen_page_full(ctx, kPageEscaped, kNewPageWithHeader);
    // Captured lines are repeated at the top of the new screen page, as header_block does on
    // paper.
    if (r == kNewPageWithHeader) print_captured(ctx);
    return r;
  }
  // With printable at 54, row 51 still fits and reaching row 52 ends the page.
  if (printable(ctx) - 2 > E(ctx, kPrintLine)) return kLineFitted;
  return page_end(ctx, false, true);
}

// Fills a screen page with blank lines and shows its prompt.
int32_t fill_screen_page(MaskContext& ctx) {
  // Unlike count_line, this loop also fills kScreenLastRow itself.
  while (E(ctx, kPrintLine) <= E(ctx, kScreenLastRow)) {
    printer_out_line(ctx, 1, " ");
    ++E(ctx, kPrintLine);
  }
  return screen_page_full(ctx, kPageEscaped, kPageEnded);
}

// Group 0 empties all three groups and selects group 0; group g selects and empties g.
void select_capture_group(MaskContext& ctx, int32_t value) {
  if (value == 0) {
    E(ctx, kCapturedLines) = E(ctx, kCapturedGroup1) = E(ctx, kCapturedGroup2) = 0;
    E(ctx, kCaptureGroup) = 0;
  } else {
    E(ctx, kCaptureGroup) = value;
    E(ctx, value == 1 ? kCapturedGroup1 : value == 2 ? kCapturedGroup2 : kCapturedLines) = 0;
  }
}

// Characters 1..count of text into field (the rest of the field kept, or blanked first).
void set_text(std::string& field, int32_t count, std::string_view text, bool blank_first) {
  if (blank_first) field.assign(field.size(), ' ');
  const int32_t n = std::clamp(count, 0, int32_t(field.size()));
  // With count 2 and text xy, a field ABCDE becomes xyCDE, or xy and three blanks when blanked
  // first.
  if (n > 0) copy_substring(field, 1, n, padded(text, n), 1, n);
}

}  // namespace

void write_list_value_record(MaskContext& ctx, int32_t mode, int32_t value, int32_t count,
                             std::string_view text) {
  if (!records_on(ctx)) return;
  const int32_t n = std::clamp(count, 0, 80);
  // A backslash and three numbers of width four come first. count is written as given, while the
  // text uses the bounded n.
  const std::string line = "\\" + runtime::write_integer(mode, 4) + runtime::write_integer(value, 4) +
                           runtime::write_integer(count, 4) + padded(text, n);
  ctx.files.write_line(E(ctx, kListUnit), line);
}

void write_list_record(MaskContext& ctx, int32_t mode, int32_t value, std::string_view text) {
  write_list_value_record(ctx, mode, value, 1, text);
}

void write_list_text_record(MaskContext& ctx, int32_t mode, int32_t count,
                            std::string_view text) {
  write_list_value_record(ctx, mode, 0, count, text);
}

void write_list_line(MaskContext& ctx, int32_t n, std::string_view text) {
  // Text lines depend on the unit alone; kListRecords governs the control records.
  if (E(ctx, kListUnit) == 0) return;
  ctx.files.write_line(E(ctx, kListUnit), padded(text, std::max(n, 1)));
}

std::array<std::string, 5> page_header_lines(MaskContext& ctx) {
  PrintHeaderTexts& t = ctx.print_texts;
  // The reference makes the clamp permanent in the environment, where printer_out_line reads the
  // margin too.
  int32_t& margin = E(ctx, kHeaderMargin);
  margin = std::clamp(margin, 7, 12);
  const int32_t m = margin;
  std::array<std::string, 5> l;
  for (auto& s : l) s = std::string(80, ' ');
  auto put = [](std::string& line, int32_t at, std::string_view part) {
    copy_substring(line, at, at + int32_t(part.size()) - 1, part, 1, int32_t(part.size()));
  };
  put(l[1], m, "PROJEKT: ");
  const int32_t project = len_to_control(50, t.project);
  if (project > 0) put(l[1], m + 9, t.project.substr(0, size_t(project)));
  // The blanks matter: a 50-character project at margin 7 covers columns 16 to 65, and this part
  // clears the overlap before the page number goes to 74.
  put(l[1], 58, "SEITE:" + std::string(14, ' '));
  if (E(ctx, kPageNumbering) != 0) put(l[1], 74, runtime::write_integer(E(ctx, kPageNumber), 4));
  // With the largest margin, 37 characters end at column 12 + 9 + 37 - 1 = 57, just ahead of POS:
  // at 58.
  put(l[2], m + 9, padded(t.position, 37));
  put(l[2], 58, "POS:");
  const std::string id = t.identifier.substr(0, size_t(len_trim(16, t.identifier)));
  // Right-aligned in columns 62 to 77, so a three-character identifier takes 75 to 77.
  put(l[2], 62, std::string(16 - std::min<size_t>(16, id.size()), ' ') + id);
  put(l[3], m, t.title.substr(0, size_t(len_trim(50, t.title))));
  put(l[3], 58, "VERSION:");
  // A leading blank moves the text one column left, so " 1.20" and "1.20 " both show the 1 in
  // column 67. A nonzero entry 86 leaves the version out.
  if (ctx.params.value[86] == 0) put(l[3], t.version[0] == ' ' ? 66 : 67, padded(t.version, 5));
  put(l[4], m, std::string(size_t(81 - m), '-'));
  for (auto& s : l) s.resize(80, ' ');
  return l;
}

void printer_out_line(MaskContext& ctx, int32_t n, std::string_view text) {
  const bool direct = E(ctx, kDirectOutput) != 0;
  // A header margin of 10 against an own margin of 7 puts three blanks in front; a smaller header
  // margin gives no shift.
  int32_t shift = ctx.print_texts.printing_footer ? 0 : std::max(E(ctx, kHeaderMargin) - E(ctx, kOwnMargin), 0);
  if (!direct) shift = 0;
  n = std::clamp(n, 0, 80);
  const std::string line = std::string(size_t(shift), ' ') + padded(text, n);
  if (!direct) {
    write_list_line(ctx, n + shift, line);
    return;
  }
  n = std::min(n + shift, E(ctx, kLongestLine));
  // Tested after the list branch, so in this routine suppression holds back direct output but not
  // list lines.
  if (E(ctx, kSuppressed) >= 1) return;
  if (E(ctx, kPrintUnit) == E(ctx, kScreenUnit)) {
    // The first character is dropped and drawing starts at 2, so the remaining ones keep their
    // columns.
    draw_text_line(ctx, 2, E(ctx, kPrintLine), std::max(n - 1, 1), line.substr(1));
    return;
  }
  const std::string out = padded(line, std::max(n, 0));
  const size_t last = out.find_last_not_of(' ');
  // Trailing blanks are not sent; a blank line is just CR and LF.
  const std::string bytes = (last == std::string::npos ? "" : out.substr(0, last + 1)) + "\r\n";
  devices::printer_write_bytes(ctx.machine, bytes, int16_t(bytes.size()));
}

void print_line(MaskContext& ctx, int32_t& result, int32_t n, std::string_view text) {
  n = std::clamp(n, 0, 80);
  const std::string line = padded(text, 80).substr(0, size_t(n));
  PrintHeaderTexts& t = ctx.print_texts;
  if (E(ctx, kCapturing) == 1) {
    const int32_t group = E(ctx, kCaptureGroup);
    int32_t& count = E(ctx, group == 0 ? kCapturedLines : group == 1 ? kCapturedGroup1 : kCapturedGroup2);
    // first + count is the slot in t.line; the second line of group 2 goes to 15 + 2 = 17.
    const int32_t limit = group == 0 ? 10 : 5, first = group == 0 ? 0 : group == 1 ? 10 : 15;
    // The line beyond the limit ends capturing: the eleventh of group 0 sets the count back to 10
    // and is not kept.
    if (++count > limit) {
      E(ctx, kCapturing) = 0;
      count = limit;
    } else {
      t.line[size_t(first + count)] = padded(line, 80);
    }
  }
  result = kLineFitted;
  // A suppressed line may have been captured by now, but is neither printed nor counted.
  if (E(ctx, kSuppressed) >= 1) return;
  printer_out_line(ctx, n, line);
  int32_t value = 0;
  // Mode 0 reaches count_line through the default branch, and its answer becomes the result of
  // this line.
  print_page(ctx, 0, value, result, 1, line);
}

// value and result serve as input or output depending on mode, and several modes leave result
// untouched. The record calls need no test here, because they write nothing unless list records
// are on.
void print_page(MaskContext& ctx, int32_t mode, int32_t& value, int32_t& result, int32_t count,
                std::string_view text) {
  PrintHeaderTexts& t = ctx.print_texts;
  const bool list = E(ctx, kDirectOutput) == 0;
  switch (mode) {
    case 1:
      // 999 lies outside the ranges that mode 28 below acts on.
      if (E(ctx, kStartRecord) == 1) record(ctx, 28, 999, text);
      record(ctx, 1, value, text);
      if (list) break;
      if (on_screen(ctx)) {
        E(ctx, kPrintLine) = E(ctx, kScreenFirstRow);
        print_captured(ctx);
        result = kNewPageWithHeader;
        break;
      }
      blank_lines(ctx, E(ctx, kLinesBeforeHeader));
      if (E(ctx, kPageNumbering) == 2) E(ctx, kPageNumber) = E(ctx, kFirstPageNumber);
      header_block(ctx);
      result = kNewPageWithHeader;
      break;
    case 2:
      record(ctx, 2, value, text);
      // 17, 18 and 19 set header switches for later page ends; other values end the page now.
      if (value == 19) {
        t.skip_next_header = true;
      } else if (value == 17) {
        E(ctx, kNoHeaderAfterEnd) = 0;
      } else if (value == 18) {
        E(ctx, kNoHeaderAfterEnd) = 1;
      } else if (!counting_off(ctx)) {
        // page_end is told not to begin a new page, so no header follows. On the screen the
        // outcome of the prompt comes back in result.
        result = on_screen(ctx) ? fill_screen_page(ctx) : page_end(ctx, true, false);
        if (!on_screen(ctx)) result = kPageEnded;
      }
      break;
    case 3:
      E(ctx, kPrintLine) = value;
      break;
    case 5:
      if (value == -1)
        result = list ? E(ctx, kListFileUnit) : E(ctx, kPrintUnit);
      else if (!list)
        E(ctx, kPrintUnit) = value;
      break;
    case 6:
      // -1 asks for the setting, -2 lets output through again and -3 holds it back.
      if (value == -1) {
        result = E(ctx, kToScreen);
      } else if (value == -2) {
        E(ctx, kSuppressed) = 0;
      } else if (value == -3) {
        E(ctx, kSuppressed) = 1;
      } else {
        E(ctx, kToScreen) = value;
        if (value == 2) E(ctx, kPrintUnit) = E(ctx, kListFileUnit);
      }
      break;
    case 7:
      // For -1 the header rows are added: with the header on, one line before it and row 10, the
      // answer is 4 + 1 + 10 + 2 = 17.
      if (value == -1)
        value = 4 * E(ctx, kHeaderOn) + E(ctx, kLinesBeforeHeader) + E(ctx, kPrintLine) + 2;
      else
        value = E(ctx, kPrintLine);
      break;
    case 8:
      // With printable at 54 and row 40, 54 - 40 - 3 = 11 is reported.
      value = on_screen(ctx) ? E(ctx, kScreenLastRow) - E(ctx, kPrintLine)
                             : printable(ctx) - E(ctx, kPrintLine) - 3;
      break;
    case 9: {
      record(ctx, 9, value, text);
      if (counting_off(ctx)) break;
      if (on_screen(ctx)) {
        if (value >= E(ctx, kScreenLastRow) - E(ctx, kPrintLine)) result = fill_screen_page(ctx);
      } else if (value >= printable(ctx) - E(ctx, kPrintLine) - 3) {
        // Uses the same sum as mode 8: where that reports 11, asking for 11 rows ends the page and
        // 10 still fit.
        result = page_end(ctx, true, true);
      }
      break;
    }
    case 10:
    case 11:
      // In list mode both modes lead to the list file; kToScreen still notes the choice, and mode
      // 12 with value 0 uses it to pick the unit again.
      E(ctx, kPrintUnit) = list ? E(ctx, kListFileUnit) : E(ctx, mode == 10 ? kScreenUnit : kPrinterUnit);
      value = E(ctx, kPrintUnit);
      E(ctx, kListRecords) = list ? 1 : 0;
      E(ctx, kToScreen) = mode == 10 ? 1 : 0;
      break;
    case 12:
      if (value == 1) {
        E(ctx, kDirectOutput) = 0;
        E(ctx, kListRecords) = 1;
        E(ctx, kListUnit) = E(ctx, kPrintUnit) = E(ctx, kListFileUnit);
      } else if (value == 0) {
        E(ctx, kDirectOutput) = 1;
        E(ctx, kListRecords) = 0;
        E(ctx, kPrintUnit) = E(ctx, E(ctx, kToScreen) != 0 ? kScreenUnit : kPrinterUnit);
      } else if (value >= 2 && value <= 4) {
        // For values 2 to 4 result is an input, the new setting of the switch. In list mode the
        // switch stays as it is and a record is written.
        if (list)
          record(ctx, 12, value, text);
        else
          E(ctx, value == 2 ? kHeaderOn : value == 3 ? kFooterOn : kBlankRules) = result;
      } else if (value == 5 || value == 6) {
        if (list) {
          write_list_value_record(ctx, 12, value, value == 5 ? 1 : 0, text);
        } else {
          // 5 turns header, footer and visible rules on together; 6 reverses the three.
          E(ctx, kHeaderOn) = E(ctx, kFooterOn) = value == 5 ? 1 : 0;
          E(ctx, kBlankRules) = value == 5 ? 0 : 1;
        }
      } else if (value == -1) {
        result = E(ctx, kDirectOutput);
      }
      break;
    case 13:
      E(ctx, kCapturing) = 1;
      select_capture_group(ctx, value);
      record(ctx, 13, value, text);
      break;
    case 14:
      E(ctx, kCapturing) = 0;
      E(ctx, kCaptureGroup) = value;
      record(ctx, 14, value, text);
      break;
    case 15:
      // Selects and empties like mode 13 but leaves kCapturing as it is.
      select_capture_group(ctx, value);
      record(ctx, 15, value, text);
      break;
    case 16:
      E(ctx, kPageNumbering) = value;
      record(ctx, 16, value, text);
      break;
    case 17:
      if (value == -1) {
        result = E(ctx, kPageNumber);
      } else {
        // The first page number changes too, so a start with kPageNumbering at 2 goes back to this
        // value.
        E(ctx, kPageNumber) = E(ctx, kFirstPageNumber) = value;
        record(ctx, 17, value, text);
      }
      break;
    case 18:
      set_text(t.identifier, count, text, false);
      write_list_text_record(ctx, 18, count, text);
      break;
    case 19:
      set_text(t.project, count, text, false);
      write_list_text_record(ctx, 19, count, text);
      break;
    case 20:
      // 1 records the stored title without changing it; otherwise the old title is blanked before
      // the new text goes in.
      if (value == 1) {
        write_list_text_record(ctx, 20, len_trim(50, t.title), t.title);
      } else {
        set_text(t.title, count, text, true);
        write_list_text_record(ctx, 20, count, text);
      }
      break;
    case 21:
      if (value == 1) {
        write_list_text_record(ctx, 21, 5, t.version);
      } else {
        set_text(t.version, count, text, false);
        write_list_text_record(ctx, 21, count, text);
      }
      break;
    case 22:
      set_text(t.position, count, text, true);
      write_list_text_record(ctx, 22, count, text);
      break;
    case 23:
      if (value == -1) {
        result = E(ctx, kSuppressed);
      } else {
        const int32_t n = kOutputSwitches + value;
        // A zero entry suppresses output; an index outside the environment does not.
        E(ctx, kSuppressed) = n >= 1 && n <= EnvironmentValues::kSize && E(ctx, n) == 0 ? 1 : 0;
        record(ctx, 23, value, text);
      }
      break;
    case 24:
    case 26:
      record(ctx, mode, value, text);
      break;
    case 25:
    case 27:
      write_list_value_record(ctx, mode, value, count, text);
      break;
    case 28:
      // The range of the number tells the setting: 5 is the own margin, 110 a header margin of 10
      // and 1072 a longest line of 72. -1 to -3 ask for them and leave without a record.
      if (value >= 1 && value <= 99) {
        E(ctx, kOwnMargin) = value;
      } else if (value >= 101 && value <= 998) {
        E(ctx, kHeaderMargin) = value - 100;
      } else if (value > 1000) {
        E(ctx, kLongestLine) = value - 1000;
      } else if (value >= -3 && value <= -1) {
        result = E(ctx, value == -1 ? kOwnMargin : value == -2 ? kHeaderMargin : kLongestLine);
        break;
      }
      record(ctx, 28, value, text);
      break;
    default:
      result = count_line(ctx);
      break;
  }
}

}  // namespace masklib
