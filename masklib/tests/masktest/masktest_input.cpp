/*
 * Shows seven fields of different kinds, lets the user move through them and writes the final
 * values as "NAME=value" lines. All state between fields is in one Values object: ask shows or
 * asks a single field and stores its answer there, and masktest_input picks the next field from
 * the exit class. List and multiple choice also need the shared request and choice tables, which
 * are filled just before each input call.
 */
#include "masklib/tests/masktest/masktest_input.h"

#include <array>
#include <string>

#include "masklib/choice_lists.h"
#include "masklib/field_drawing.h"
#include "masklib/field_input.h"
#include "masklib/text_routines.h"
#include "runtime/formatted.h"

namespace masklib::testing {
namespace {

constexpr int32_t kValueColumn = 30;
constexpr int32_t kListItems = 12, kListShown = 6;
constexpr int32_t kMultiEntries = 3;
constexpr int32_t kFileUnit = 21;

// The order is the order of asking. kFields comes last, so it is the number of fields and the size
// of kRows and the label table; a new field needs an entry in both and a case in ask.
enum Field { kInteger, kReal, kExponent, kText, kList, kMulti, kYesNo, kFields };
// The list of the position field opens under it (rows 9-14).
constexpr int32_t kRows[kFields] = {4, 5, 6, 7, 8, 16, 20};

struct Values {
  float integer = 10, real = 1.5f, exponent = 1234.5f, yes_no = 1;
  std::string text = padded("MUSTER", 12);
  std::string list = padded("POS 03", 8);
  EntryMarks marks{};
};

// Two digits with a leading zero: item 3 is " POS 03", which without its first blank is the text
// the list field starts with.
std::string item_text(int32_t n) {
  return " POS " + runtime::write_integer(n, 2, 2);
}

void label(MaskContext& ctx, int32_t row, const std::string& text) {
  draw_text_line(ctx, 5, row, int32_t(text.size()), text);
}

// The shown part of the list of twelve positions: entries 1-6 are the items from the first
// visible one on; the highlight code matches typed text from position 2.
void fill_list(MaskContext& ctx) {
  MaskFieldRequest& r = ctx.request;
  const int32_t first = r.first_visible < 1 ? 1 : r.first_visible;
  for (int32_t i = 1; i <= kListShown; ++i) {
    // With the first visible item at 4, entries 1 to 6 hold items 4 to 9.
    const int32_t n = first + i - 1;
    ctx.choices.entry[size_t(i)] = padded(item_text(n), 50);
    ctx.choices.second[size_t(i)] = padded(item_text(n).substr(1), 50);
    r.entry_value[size_t(i)] = 206;
  }
}

void set_up_list(MaskContext& ctx, int32_t row) {
  MaskFieldRequest& r = ctx.request;
  r.list_kind = 1;
  r.entry_count = kListShown;
  r.entry_width = 8;
  r.total = kListItems;
  r.list_column = kValueColumn;
  r.list_row = row + 1;
  // Set only when there is no position yet, so a list that has moved keeps its place when it is
  // set up again.
  if (r.first_visible < 1) r.first_visible = 1;
  fill_list(ctx);
}

void set_up_multi(MaskContext& ctx, int32_t row, const Values& v) {
  MaskFieldRequest& r = ctx.request;
  static const char* const kEntries[kMultiEntries] = {" BETON ", " STAHL ", " HOLZ  "};
  r.list_kind = 4;
  r.entry_count = kMultiEntries;
  r.entry_width = 7;
  r.list_column = kValueColumn + 6;
  r.list_row = row;
  for (int32_t i = 1; i <= kMultiEntries; ++i) {
    ctx.choices.entry[size_t(i)] = padded(kEntries[i - 1], 50);
    // Hands the stored marks over each time, so coming back to the field shows the earlier choice.
    r.entry_mark[size_t(i)] = v.marks[size_t(i)];
    r.entry_value[size_t(i)] = 0;
  }
}

// One digit for each entry in order: BETON and HOLZ marked gives "101".
std::string marks_text(const Values& v) {
  std::string t;
  for (int32_t i = 1; i <= kMultiEntries; ++i) t += v.marks[size_t(i)] == 1 ? '1' : '0';
  return t;
}

// One field; mode 1 only shows it. The exit class of the field.
int32_t ask(MaskContext& ctx, int field, int32_t mode, Values& v) {
  const int32_t row = kRows[field];
  int32_t exit = 0;
  float result = 0;
  std::string text;
  switch (field) {
    case kInteger:
      NUMEIN(ctx, kValueColumn, row, 2, "I5", v.integer, 0, exit, mode, result, -kNoLimit,
             kNoLimit);
      if (mode != 1 && exit == 0) v.integer = result;
      break;
    case kReal:
      NUMEIN(ctx, kValueColumn, row, 4, "F8.2", v.real, 0, exit, mode, result, 0, 1000);
      if (mode != 1 && exit == 0) v.real = result;
      break;
    case kExponent:
      NUMEIN(ctx, kValueColumn, row, 5, "E10.3", v.exponent, 0, exit, mode, result, -kNoLimit,
             kNoLimit);
      if (mode != 1 && exit == 0) v.exponent = result;
      break;
    case kText:
      ALFEIN(ctx, kValueColumn, row, 12, v.text, "", exit, mode, text);
      if (mode != 1 && exit == 0) v.text = text;
      break;
    case kList:
      if (mode == 1) {
        ALFEIN(ctx, kValueColumn, row, 8, v.list, "", exit, 1, text);
        break;
      }
      // The list moves on its own: the field input comes back for the items now shown.
      for (;;) {
        set_up_list(ctx, row);
        ALFEIN(ctx, kValueColumn, row, 8, v.list, "", exit, mode, text);
        // A positive action means the visible part has changed, so the entries are filled again
        // and the field asked once more. Otherwise the input is finished.
        if (ctx.request.list_action <= 0) break;
      }
      // Back to 0, so the next visit opens the list at its first item.
      ctx.request.first_visible = 0;
      if (exit == 0) v.list = text;
      break;
    case kMulti:
      set_up_multi(ctx, row, v);
      ALFEIN(ctx, kValueColumn, row, 3, marks_text(v), "", exit, mode, text);
      // The choice is read from the packed marks, not from the returned text, and whatever the
      // exit class, unlike the other fields, which need exit 0.
      if (mode != 1)
        for (int32_t i = 1; i <= kMultiEntries; ++i)
          v.marks[size_t(i)] = packed_mark(ctx.choices.marks, i) ? 1 : 0;
      break;
    case kYesNo:
      ctx.request.yes_no = 1;
      NUMEIN(ctx, kValueColumn, row, 2, "I1", v.yes_no, 0, exit, mode, result, 0, 1);
      if (mode != 1 && exit == 0) v.yes_no = result;
      break;
    default:
      break;
  }
  return exit;
}

void write_values(MaskContext& ctx, const Values& v, const std::string& file) {
  runtime::UnitOpen how;
  how.path = file;
  how.status = runtime::UnitStatus::Unknown;
  if (ctx.files.open(kFileUnit, how) != 0) throw RunStop(file + ": OPEN");
  // Writes the value without outer blanks, since numbers come right-aligned and texts padded. A
  // blank value leaves just "NAME=".
  auto line = [&](const std::string& name, const std::string& value) {
    const size_t first = value.find_first_not_of(' '), last = value.find_last_not_of(' ');
    const std::string t = first == std::string::npos ? "" : value.substr(first, last - first + 1);
    ctx.files.write_line(kFileUnit, name + "=" + t);
  };
  line("GANZZAHL", runtime::write_integer(int32_t(v.integer), 12));
  line("REELL", runtime::write_fixed(v.real, 12, 2));
  line("EXPONENT", runtime::write_exponent(v.exponent, 12, 4));
  line("TEXT", v.text);
  line("LISTE", v.list);
  line("AUSWAHL", marks_text(v));
  // The answer is held as a number from 0 to 1, so one half is the border between N and J.
  line("JANEIN", v.yes_no >= 0.5f ? "J" : "N");
  ctx.files.close(kFileUnit);
}

}  // namespace

void masktest_input(MaskContext& ctx, const std::string& file) {
  static const char* const kLabels[kFields] = {"GANZZAHL", "REELL",     "EXPONENT",     "TEXT",
                                               "POSITION", "BAUSTOFFE", "SPEICHERN J/N"};
  Values v;
  // A first pass in mode 1 puts all labels and starting values on the screen before any field is
  // asked.
  for (int f = 0; f < kFields; ++f) {
    label(ctx, kRows[f], kLabels[f]);
    ask(ctx, f, 1, v);
  }
  int field = 0;
  // Limits the run to 200 inputs, after which the values held are written.
  for (int steps = 0; steps < 200; ++steps) {
    const int32_t exit = ask(ctx, field, 2, v);
    // ESC ends the asking but not the output: the values accepted so far still go to the file.
    if (exit == 3) break;
    // These classes go back one field; on the first field the same one is asked again.
    if (exit == 2 || exit == 5 || exit == 6) {
      field = field > 0 ? field - 1 : 0;
      continue;
    }
    // Exit 1 finishes early from any field, and so does going forward from the last one.
    if (exit == 1 || field == kFields - 1) break;
    ++field;
  }
  write_values(ctx, v, file);
}

}  // namespace masklib::testing
