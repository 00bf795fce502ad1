/*
 * Lets the user fetch a number from an earlier result in two steps, first the position, then one
 * of its values. start drives both: it builds LUNA007.NAM, shows it as list 992, builds
 * LUNA007.FIL for the chosen position and shows that, returning to the positions when no line
 * fits. The position list is served by command, which keeps a buffer of entries in the key table
 * behind the visible lines and reloads it when the window leaves it. All steps pass their data
 * through the shared request record, so its fields are set again before each input.
 */
#include "projshell/take_over_list.h"

#include <algorithm>

#include "projshell/file_io.h"
#include "projshell/help_viewer.h"
#include "projshell/library_list.h"
#include "projshell/records.h"
#include "projshell/table_lists.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/input_routines.h"
#include "screenui/key_line.h"

namespace projshell {

using screenui::ProgramContext;

namespace {

constexpr int kLastItem = screenui::PulldownKeyTable::kItems - 1;  // 60
// build_takeover_names has all three open at once, so the numbers must differ.
constexpr int kPositionsNumber = 97, kPlansNumber = 98, kNamesNumber = 99;
constexpr int kDirectoryEntryLength = 30;

bool starts(const std::string& command, const char* prefix) {
  return command.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string upper(std::string text) {
  std::string out;
  for (char ch : text) {
    std::string one(1, ch);
    screenui::upcase_char(one);
    out += one;
  }
  return out;
}

// A one-line message box that waits for a key or a click.
void tell(ProgramContext& ctx, const std::string& text) {
  message_line(ctx, text);
  screenui::wait_any_input(ctx);
}

// The list window beside the number field, or below or above it where the screen ends.
void place(screenui::FieldRequest& r, int16_t row, int16_t col, int length) {
  // With a field of length 6 at column 40, a list of width 20 starts at column 48 and ends within
  // 78. At column 60 it would reach 88, so it goes two rows down and starts at 46, ending level
  // with the field.
  r.ListCol = int16_t(col + length + 2);
  r.ListRow = row;
  if (r.ListCol + r.ListWidth > 78) {
    r.ListRow = int16_t(row + 2);
    r.ListCol = int16_t(col + length - r.ListWidth);
  }
}
void place_vertically(screenui::FieldRequest& r, int16_t row, int16_t col, int length) {
  // Needs ListRow from place and the final ItemCount. For a field in row 20 and 10 items, a list
  // below the field moves up to row 9 and one beside it to row 11.
  if (r.ItemCount + r.ListRow <= 24) return;
  if (col + length + r.ListWidth + 2 > 78) {
    r.ListRow = int16_t(row - r.ItemCount - 1);
    r.ListCol = int16_t(col + length - r.ListWidth);
  } else {
    r.ListRow = int16_t(row - r.ItemCount + 1);
    r.ListCol = int16_t(col + length + 2);
  }
}

}  // namespace

void select_value_kinds(const ProgramContext& ctx, std::string& kind) {
  const std::string k = upper(kind);
  // Mask 0 becomes -1, which has every bit set; a kind that none of the tests below names is still
  // cleared. With mask 2, "AH" stays and "H" is emptied. Capitals serve the comparison only, the
  // kept text is unchanged.
  const int mask = ctx.common.request.ValueKinds1 == 0 ? -1 : ctx.common.request.ValueKinds1;
  const std::string one = k.substr(0, 1), two = k.substr(0, 2);
  const bool keep = ((mask & 1) && (one == "V" || one == "H")) ||
                    ((mask & 2) && (two == "AH" || two == "BH" || two == "AV" || two == "BV")) ||
                    ((mask & 4) && one == "M") || ((mask & 8) && two == "DM") ||
                    ((mask & 16) && two == "LM") || ((mask & 32) && two == "AM");
  if (!keep) kind.clear();
}

int16_t position_has_kinds(const ProgramContext& ctx, const std::string& status,
                           const std::string& kinds) {
  if (status != "1" || kinds.size() < 4) return 0;
  auto word = [&](size_t at) {
    return unsigned(uint8_t(kinds[at])) | unsigned(uint8_t(kinds[at + 1])) << 8;
  };
  // A mask of 0 or -1 asks for nothing and is met by any word. Otherwise all its bits must be
  // there: the bytes 3, 0 form the word 3, which meets mask 2 but not mask 4.
  auto wanted = [](int16_t mask) { return mask == -1 ? 0u : unsigned(uint16_t(mask)); };
  const unsigned w1 = wanted(ctx.common.request.ValueKinds1);
  const unsigned w2 = wanted(ctx.common.request.ValueKinds2);
  return ((word(0) & w1) == w1 && (word(2) & w2) == w2) ? -1 : 0;
}

int build_takeover_names(ProgramContext& ctx) {
  const std::string dir = ctx.common.ProjectDir;
  // The old file has to go first: a random file keeps its former records, and a shorter new list
  // would leave old ones behind its end.
  if (file_found(ctx, kTakeoverNameFile)) runtime::kill(ctx.machine.dos(), kTakeoverNameFile);
  ctx.files.open(kNamesNumber, kTakeoverNameFile, runtime::FileMode::Random, kTakeoverNameLength);
  int count = 0;
  if (file_found(ctx, dir + kPositionFile) && file_found(ctx, dir + kPlanFile)) {
    ctx.files.open(kPositionsNumber, dir + kPositionFile, runtime::FileMode::Random,
                   kDirectoryEntryLength);
    ctx.files.open(kPlansNumber, dir + kPlanFile, runtime::FileMode::Random, kPlanRecordLength);
    const int held = ctx.files.lof(kPositionsNumber) / kDirectoryEntryLength;
    const int plans = ctx.files.lof(kPlansNumber) / kPlanRecordLength;
    // Entry p of the position file and record p of the plan file belong together, so the loop ends
    // with the shorter of the two.
    for (int p = 1; p <= std::min({kTakeoverPositions, held, plans}); ++p) {
      const std::string entry = ctx.files.get(kPositionsNumber, p);
      const std::string name = entry.substr(0, 16), program = entry.substr(16, 5);
      if (is_free_entry(name, program)) continue;
      const std::string plan = ctx.files.get(kPlansNumber, p);
      if (position_has_kinds(ctx, plan.substr(6, 1), plan.substr(366, 4)) != -1) continue;
      char number[12];
      std::snprintf(number, sizeof number, "%04d", p);
      // Skipped positions leave no gap, so the record number is not the position number; that is
      // why the record carries it, position 7 as "0007".
      ctx.files.put(kNamesNumber, ++count, name + program + number);
    }
    ctx.files.close(kPlansNumber);
    ctx.files.close(kPositionsNumber);
  }
  ctx.files.close(kNamesNumber);
  return count;
}

int build_takeover_file(ProgramContext& ctx) {
  const screenui::SharedCommon& sc = ctx.common;
  const std::string result =
      sc.ProjectDir + "DAT" + sc.request.DefaultText.substr(0, 7) + ".007";
  if (!file_found(ctx, result)) {
    tell(ctx, " Datei " + result + " existiert nicht. ");
    return 0;
  }
  std::vector<std::string> kept;
  for (const std::string& line : read_text_lines(ctx, kNamesNumber, result, -1)) {
    // Columns 16 to 18 hold the value kind. A line shorter than 16 characters has none and is
    // dropped.
    std::string kind = line.size() >= 16 ? line.substr(15, 3) : std::string();
    select_value_kinds(ctx, kind);
    if (!kind.empty()) kept.push_back(line);
  }
  write_text_lines(ctx, kNamesNumber, kTakeoverValueFile, kept);
  return int(kept.size());
}

void TakeOverList::load(ProgramContext& ctx, int first_entry) {
  const int window = std::min<int>(ctx.common.request.ItemCount, kLastItem);
  const int room = kLastItem - window;
  // buffer_first_ and buffer_count_ must describe the items filled here, since copy_window
  // computes its source items from them.
  buffer_first_ = std::max(1, first_entry);
  buffer_count_ = 0;
  if (!file_found(ctx, kTakeoverNameFile)) return;
  ctx.files.open(kNamesNumber, kTakeoverNameFile, runtime::FileMode::Random, kTakeoverNameLength);
  screenui::PulldownKeyTable& k = ctx.common.keys;
  for (int e = buffer_first_; e < buffer_first_ + room && e <= entries_; ++e) {
    const std::string record = ctx.files.get(kNamesNumber, e);
    ++records_read_;
    const size_t item = size_t(window + 1 + buffer_count_++);
    k.KeyText[item] = " " + record.substr(0, 16) + " ";
    k.KeyValueText[item] = record.substr(21, 4);
    k.KeyLocked[item] = 0;
  }
  ctx.files.close(kNamesNumber);
}

void TakeOverList::copy_window(ProgramContext& ctx, int first_entry) {
  const int window = std::min<int>(ctx.common.request.ItemCount, kLastItem);
  const int last = std::min(entries_, first_entry + window - 1);
  // With a window of 10 the buffer holds 50 entries. A jump to entry 100 loads from 100 - 20 = 80,
  // that is 80 to 129 if the list is that long, which leaves 20 entries on either side before the
  // next read. first_entry must be at least 1.
  if (first_entry < buffer_first_ || last > buffer_first_ + buffer_count_ - 1)
    load(ctx, first_entry - (kLastItem - 2 * window) / 2);  // the window in the buffer's middle
  screenui::PulldownKeyTable& k = ctx.common.keys;
  for (int i = 1; i <= window && first_entry + i - 1 <= entries_; ++i) {
    const size_t j = size_t(window + first_entry + i - buffer_first_);
    k.KeyText[size_t(i)] = k.KeyText[j];
    k.KeyValueText[size_t(i)] = k.KeyValueText[j];
    k.KeyLocked[size_t(i)] = 0;
  }
}

void TakeOverList::command(ProgramContext& ctx, int16_t top, const std::string& command) {
  screenui::FieldRequest& r = ctx.common.request;
  if (starts(command, "INIT")) {
    entries_ = build_takeover_names(ctx);
    r.EntryCount = int16_t(entries_);
    records_read_ = 0;
    // Loaded outright, because the buffer fields may still describe an earlier list and
    // copy_window would then take its items as current.
    load(ctx, 1);
    copy_window(ctx, 1);
    r.SelectedLine = 1;
    return;
  }
  if (starts(command, "SCRD") || starts(command, "PUSD") || starts(command, "SCRU") ||
      starts(command, "PUSU")) {
    const int16_t step = command_step(ctx, top, command);
    if (step != 0) copy_window(ctx, top + step);
  }
}

std::string TakeOverList::start(ProgramContext& ctx, ListProviders& providers) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  const std::string format = r.FieldFormat;
  const int length = int(format.size());
  const int16_t row = runtime::cint(r.FieldRow), col = runtime::cint(r.FieldCol);
  // The field is preset to blanks and an "L" at its end, "     L" for length 6. Finding this text
  // unchanged after the input means that nothing was chosen.
  const std::string nothing = std::string(size_t(std::max(0, length - 1)), ' ') + "L";
  r.ListMarks.assign(999, '\0');
  const int count = build_takeover_names(ctx);
  if (count == 0) {
    tell(ctx, " Keine Position mit passenden Ergebnissen ");
    return std::string();
  }
  auto field = [&] {
    r.FieldRow = row, r.FieldCol = col, r.FieldFormat = format;
    r.FieldText = nothing;
    r.FieldLength = float(length);
    sc.HelpNumber = sc.MetafileNumber = 0;
  };
  for (;;) {
    for (int16_t pass : {int16_t(1), int16_t(2)}) {
      sc.MK = pass;
      field();
      r.ListMode = 2;
      r.ItemCount = int16_t(count >= 1 && count <= 9 ? count : 10);
      r.ListWidth = 20;
      place(r, row, col, length);
      place_vertically(r, row, col, length);
      r.SCROLL = 992;
      r.EntryCount = int16_t(count);
      if (pass == 2) {
        int16_t top = 1;
        // SCROLL and ItemCount must be set by now: the first selects the list the command is for,
        // the second decides where its buffer begins.
        scroll_list_command(ctx, providers, top, "INITLUNA");
      }
      screenui::INPUTSTRING(ctx);
    }
    if (r.FieldText == nothing) {
      sc.MK = 2;
      return std::string();
    }
    std::string chosen = r.FieldText;
    rtrim_text(chosen);
    chosen.erase(0, chosen.find_first_not_of(' '));
    // build_takeover_file takes the position number from DefaultText, so "0007" leads to
    // DAT0007.007.
    r.DefaultText = chosen;
    const int lines = build_takeover_file(ctx);
    if (lines == 0) continue;  // back to the position list

    for (int16_t pass : {int16_t(1), int16_t(2)}) {
      sc.MK = pass;
      field();
      r.DefaultText = chosen;
      r.ListMode = 2;
      r.ItemCount = 10;
      r.ListWidth = 30;
      place(r, row, col, length);
      r.EntryCount = int16_t(lines);
      r.SCROLL = 0;
      // Up to 10 lines fit into the window and are put straight into items 1 to n with SCROLL 0; a
      // longer list is left to kind 99, which reads LUNA007.FIL itself.
      if (lines <= 10) {
        if (!file_found(ctx, kTakeoverValueFile)) {
          tell(ctx, std::string(" Datei ") + kTakeoverValueFile + " existiert nicht. ");
          sc.MK = 2;
          return std::string();
        }
        const auto values = read_text_lines(ctx, kNamesNumber, kTakeoverValueFile, -1);
        const int n = std::min<int>(lines, int(values.size()));
        for (int i = 1; i <= n; ++i) take_value_line(ctx, i, values[size_t(i - 1)]);
        // A list below the field moves right by the two columns it loses in width, so its right
        // edge stays where place put it.
        if (col + length + r.ListWidth + 2 > 78) r.ListCol = int16_t(r.ListCol + 2);
        r.ListWidth = int16_t(r.ListWidth - 2);
        r.ItemCount = int16_t(n);
      } else {
        r.SCROLL = 99;
      }
      // Called only now because a short list has just reduced ItemCount, and with it the rows
      // needed.
      place_vertically(r, row, col, length);
      r.HotkeyHighlight = 1;
      screenui::INPUTSTRING(ctx);
    }
    sc.MK = 2;
    if (r.FieldText == nothing) return std::string();
    return r.FieldText;
  }
}

}  // namespace projshell
