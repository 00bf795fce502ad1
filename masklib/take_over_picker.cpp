/*
 * Fills the choice list of a number field in two stages, first with positions, then with the
 * values of the chosen one. The stage is kept between calls in ctx.choices.key_letters: "L  " for
 * positions, "LL " for values, blank for neither. The first position list builds the work file,
 * and later ones only read and filter it. Both stages write at most ten entries into the request,
 * set its total for the scroll bar and then share place_list. The number chosen in the first stage
 * travels through entry_value into ctx.takeover.chosen_position, which names the result file of
 * the second.
 */
#include "masklib/take_over_picker.h"

#include <algorithm>
#include <array>
#include <optional>

#include "masklib/choice_lists.h"
#include "masklib/dos_services.h"
#include "masklib/key_line.h"
#include "masklib/text_routines.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

// kFileUnit serves one file after another, the work file included when it is read back, so each
// user closes it before the next open.
constexpr int32_t kFileUnit = 1, kWorkUnit = 2, kPlanUnit = 3;
constexpr int32_t kMaxEntries = 10;
constexpr size_t kPositionRecord = 600, kPositionEntry = 30, kPlanRecord = 400,
                 kWorkRecord = 25, kResultLine = 125;
constexpr const char* kWorkFile = "POS_DUM";
// The project path must leave room for the longest file name put behind it.
constexpr int32_t kLastPathEnd = 70;

runtime::UnitOpen direct(const std::string& path, int32_t record_length,
                         runtime::UnitStatus status = runtime::UnitStatus::Old) {
  runtime::UnitOpen how;
  how.path = path;
  how.status = status;
  how.access = runtime::UnitAccess::Direct;
  how.record_length = record_length;
  return how;
}

runtime::UnitOpen sequential(const std::string& path) {
  runtime::UnitOpen how;
  how.path = path;
  how.status = runtime::UnitStatus::Old;
  return how;
}

std::string trimmed(const std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// The project path up to its last backslash followed by name.
std::string project_file(const MaskContext& ctx, const std::string& name) {
  return trimmed(ctx.choices.path.substr(0, size_t(ctx.takeover.path_end)) + name);
}

// An unreadable count comes back as nullopt, which keeps it apart from a valid count of 0.
std::optional<int32_t> read_i4(const std::string& line) {
  int32_t value = 0;
  try {
    runtime::read_formatted("(I4)", padded(line, 4), {&value});
  } catch (const runtime::FormatError&) {
    return std::nullopt;
  }
  return value;
}

// Collects the positions with results into the work file; false when the project cannot be
// read.
bool build_work_file(MaskContext& ctx) {
  TakeoverState& st = ctx.takeover;
  runtime::UnitTable& files = ctx.files;
  std::string& path = ctx.choices.path;
  path = std::string(80, ' ');
  std::string line;
  if (files.open(kFileUnit, sequential("NAMPR.TXT")) != 0) return false;
  const int32_t read = files.read_line(kFileUnit, line);
  files.close(kFileUnit);
  if (read != 0) return false;
  path = padded(line, 80);
  const size_t slash = path.rfind('\\');
  // The length up to and including the last backslash: "C:\P\X" gives 5, so project_file puts
  // names behind "C:\P\". Without a backslash it is 0 and the bare file name is used.
  st.path_end = slash == std::string::npos ? 0 : int32_t(slash + 1);
  if (st.path_end > kLastPathEnd) {
    show_message_window(ctx, " PROJEKTPFAD IN NAMPR.TXT ZU LANG (MAX. 70 ZEICHEN) ");
    return false;
  }
  if (files.open(kFileUnit, sequential(project_file(ctx, "STEUERN"))) != 0) return false;
  const int32_t steuern = files.read_line(kFileUnit, line);
  files.close(kFileUnit);
  const std::optional<int32_t> records = steuern == 0 ? read_i4(line) : std::nullopt;
  if (!records) return false;

  // Clears away the work file of an earlier run. Only the result of the New open that follows
  // decides whether building goes on.
  files.open(kWorkUnit, direct(kWorkFile, int32_t(kWorkRecord), runtime::UnitStatus::Unknown));
  files.close(kWorkUnit, true);
  if (files.open(kWorkUnit, direct(kWorkFile, int32_t(kWorkRecord), runtime::UnitStatus::New)) !=
      0)
    return false;
  // A failed open skips the loop but still reaches the three closes below, so no unit stays open
  // when false is returned.
  const bool opened =
      files.open(kFileUnit, direct(project_file(ctx, padded("POSITN", 10)),
                                   int32_t(kPositionRecord))) == 0 &&
      files.open(kPlanUnit, direct(project_file(ctx, padded("PLANN", 10)),
                                   int32_t(kPlanRecord))) == 0;
  int32_t written = 0;
  for (int32_t r = 1; opened && r <= *records; ++r) {
    std::string positions;
    // A POSITN record that cannot be read ends the collection without failing it: the positions
    // written so far stay usable.
    if (files.read_record(kFileUnit, r, positions) != 0) break;
    for (int32_t k = 1; k <= 20; ++k) {
      const std::string entry = positions.substr(size_t(k - 1) * kPositionEntry, kPositionEntry);
      if (entry.compare(0, 16, std::string(16, 'x')) == 0) continue;
      // Numbers run over all entries, empty ones too: record 2, entry 3 is position 23 and has its
      // data in PLANN record 23.
      const int32_t p = 20 * (r - 1) + k;
      std::string plan;
      if (files.read_record(kPlanUnit, p, plan) != 0 || plan[6] != '1') continue;
      // The counter moves only for positions that are taken, so the work records are numbered
      // without gaps. Each holds 16 bytes of name, 5 of number and 4 of value kinds, 25 in all.
      files.write_record(kWorkUnit, ++written,
                         entry.substr(0, 16) + runtime::write_integer(p, 5) + plan.substr(366, 4));
    }
  }
  files.close(kFileUnit);
  files.close(kPlanUnit);
  files.close(kWorkUnit);
  if (!opened) return false;
  st.position_count = written;
  // Set only after a complete build, so a failed one is tried again at the next request.
  st.list_state = 1;
  return true;
}

// One common bit in any of the four byte pairs is enough. Filter bytes that are all zero let no
// position through.
bool position_matches(const MaskContext& ctx, const std::string& record) {
  for (size_t i = 0; i < 4; ++i)
    if ((uint8_t(record[21 + i]) & ctx.screen.reserved_53_56[i]) != 0) return true;
  return false;
}

// The positions of the work file that pass the filter, from the first visible one.
int32_t take_positions(MaskContext& ctx) {
  MaskFieldRequest& r = ctx.request;
  runtime::UnitTable& files = ctx.files;
  if (files.open(kFileUnit, direct(kWorkFile, int32_t(kWorkRecord))) != 0) return 0;
  ctx.takeover.chosen_position = 0;
  // The matching positions are counted on every call, so that the filter of the current
  // field input holds.
  std::vector<std::string> matching;
  for (int32_t n = 1; n <= ctx.takeover.position_count; ++n) {
    std::string record;
    if (files.read_record(kFileUnit, n, record) != 0) break;
    if (position_matches(ctx, record)) matching.push_back(record);
  }
  files.close(kFileUnit);
  r.total = int32_t(matching.size());
  int32_t taken = 0;
  // A first_visible of 0 counts as 1. With 25 matches and first_visible 21 the last five are
  // taken; beyond the total none is, which the caller treats as a failure.
  for (int32_t m = std::max(r.first_visible, 1); m <= r.total && taken < kMaxEntries; ++m) {
    const std::string& record = matching[size_t(m - 1)];
    ++taken;
    r.entry_value[size_t(taken)] = float(runtime::read_integer(record.substr(16, 5)));
    ctx.choices.entry[size_t(taken)] = padded(" " + record.substr(0, 16), 50);
    r.entry_mark[size_t(taken)] = 0;
  }
  return taken;
}

// "MM " and "HH " compare only the first letter of the kind in column 16, so they cover a whole
// group; other filters must equal all three columns.
bool line_matches(const std::string& filter, const std::string& line) {
  if (filter == "   ") return true;
  if (filter == "MM ") return line[15] == 'M';
  if (filter == "HH ") return line[15] == 'H';
  return line.compare(15, 3, filter) == 0;
}

// The result values of the chosen position; -1 when its result file cannot be opened.
int32_t take_values(MaskContext& ctx) {
  MaskFieldRequest& r = ctx.request;
  TakeoverState& st = ctx.takeover;
  runtime::UnitTable& files = ctx.files;
  // The number is filled with zeros to four digits: position 7 is read from DAT0007.007.
  const std::string name = "DAT" + runtime::write_integer(st.chosen_position, 4, 4) + ".007";
  if (files.open(kFileUnit, sequential(project_file(ctx, name))) != 0) return -1;
  const std::string filter = padded(ctx.choices.value_kinds, 3);
  int32_t taken = 0;
  r.total = 0;
  std::string text;
  while (files.read_line(kFileUnit, text) == 0) {
    const std::string line = padded(text, int32_t(kResultLine));
    if (!line_matches(filter, line)) continue;
    // A value that does not read as a number cannot be taken over: the line is left out.
    float value = 0;
    try {
      value = float(runtime::read_real(line.substr(19, 8), 3));
    } catch (const runtime::FormatError&) {
      continue;
    }
    ++r.total;
    if (taken >= kMaxEntries || r.total < r.first_visible) continue;
    ++taken;
    std::string entry(50, ' ');
    entry.replace(1, 15, line.substr(0, 15));
    entry[17] = '=';
    entry.replace(19, 8, line.substr(19, 8));
    ctx.choices.entry[size_t(taken)] = entry;
    r.entry_value[size_t(taken)] = value;
    r.entry_mark[size_t(taken)] = 2008;
  }
  files.close(kFileUnit);
  return taken;
}

// Places the list of count entries under the field (above and right of it near the bottom,
// left of it when it would leave the screen).
void place_list(MaskContext& ctx, int32_t count, std::string& edit_text, int32_t length) {
  MaskFieldRequest& r = ctx.request;
  const EditorState& e = ctx.editor;
  r.entry_count = count;
  r.list_kind = 1;
  r.requested_list_kind = 1;
  r.list_row = e.row + 2;
  r.list_column = e.start_column;
  // With 25 rows, the field in row 18 and ten entries, the list would start in row 20 and not fit.
  // It moves up to rows 14 to 23, which include the field's own row, hence the column to the right
  // of the field.
  if (r.list_row + count > ctx.screen.rows) {
    r.list_row = ctx.screen.rows - count - 1;
    r.list_column = e.end_column + 2;
  }
  // The scroll bar needs three more columns, and they count in the test against the 80-column
  // screen.
  const int32_t bar = r.total > count ? 3 : 0;
  if (r.list_column + r.entry_width + bar > 80)
    r.list_column = e.start_column - r.entry_width - bar - 1;
  edit_text = std::string(size_t(std::max(length, 0)), ' ');
}

}  // namespace

void pick_takeover_value(MaskContext& ctx, std::string& edit_text, int32_t length,
                         int32_t& result) {
  MaskFieldRequest& r = ctx.request;
  TakeoverState& st = ctx.takeover;
  std::string& letters = ctx.choices.key_letters;
  const int32_t saved_total = r.total, saved_first = r.first_visible;
  result = 0;
  // The steps below overwrite total and first_visible, so a failure puts back the values found on
  // entry and drops the chosen position.
  auto fail = [&] {
    result = 2;
    st.chosen_position = 0;
    letters = "L  ";
    r.total = saved_total;
    r.first_visible = saved_first;
    r.current = 0;
    r.selected = 0;
    beep(ctx, 1);
  };

  // With a non-zero list_action this whole chain is passed over: the letters stay, and the same
  // list is filled again from the current first_visible.
  if (letters == "L  " && r.list_action == 0) {
    letters = "LL ";
    show_choice_list(ctx, 0);
    r.total = 0;
    r.scroll = 0;
    r.first_visible = 1;
  } else if (letters == "   " && r.list_action == 0) {
    r.first_visible = 1;
    std::string first;
    // Leading blanks do not matter: " l " becomes "l  ", which is accepted below as "L  ".
    for (char c : padded(edit_text, length))
      if (c != ' ' && first.size() < 3) first += c;
    letters = padded(first, 3);
  }

  int32_t taken = 0;
  if (letters == "L  " || letters == "l  ") {
    letters = "L  ";
    if (st.list_state == 0 && !build_work_file(ctx)) return fail();
    taken = take_positions(ctx);
    if (r.list_action == 0) show_choice_list(ctx, 0);
    r.entry_width = 18;
  } else if (letters == "LL ") {
    if (r.current == 0 && r.list_action == 0) return fail();
    // The position is read from the entries only while none is chosen. take_values then puts
    // result values into the same entry_value, so reading it again on a scroll would take a value
    // for a position number.
    if (st.chosen_position == 0 && r.current >= 1 && r.current <= MaskFieldRequest::kEntries)
      st.chosen_position = int32_t(r.entry_value[size_t(r.current)]);
    taken = take_values(ctx);
    if (taken < 0) return fail();
    r.entry_width = 28;
  } else {
    // Any other text is ordinary input: result stays 0 and the edit text is untouched.
    letters = "   ";
    return;
  }
  if (taken == 0) return fail();
  place_list(ctx, taken, edit_text, length);
  result = 1;
}

}  // namespace masklib
