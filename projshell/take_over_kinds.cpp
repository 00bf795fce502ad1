// The library's entries around the value kinds of a position: the sort of LUNA007.NAM by
// name, the kind test against a kind word, and the kinds stored into (or cleared from) the
// PLANN record of the position the work list names.
#include <algorithm>

#include "projshell/file_io.h"
#include "projshell/records.h"
#include "projshell/state_files.h"
#include "projshell/table_lists.h"
#include "projshell/take_over_list.h"
#include "runtime/files.h"
#include "screenui/field_display.h"

namespace projshell {

namespace {

constexpr int kNamesNumber = 99;
constexpr size_t kNameLength = 16, kStatusAt = 6, kKindsLength = 4;

// The record of PLANN that ARBI line 4 names (ARBI read first).
int16_t work_list_plan_record(screenui::ProgramContext& ctx) {
  load_work_list(ctx);
  int16_t record = 0;
  if (!strict_number(ctx.common.shell.WorkList[4], record) || record < 1)
    throw FileError(kTypeMismatch, kWorkListFile);
  return record;
}

void put_kinds(screenui::ProgramContext& ctx, int16_t record, char status,
               const std::string& kinds) {
  PlanTable plan;
  read_plan_record(ctx, record, plan);
  plan[1][kStatusAt] = status;
  plan[8].replace(0, kKindsLength, kinds);
  update_plan_record(ctx, record, plan);
}

}  // namespace

void sort_takeover_names(screenui::ProgramContext& ctx, int16_t count) {
  ctx.files.open(kNamesNumber, kTakeoverNameFile, runtime::FileMode::Random, kTakeoverNameLength);
  const int held = ctx.files.lof(kNamesNumber) / kTakeoverNameLength;
  const int n = std::min<int>(count, held);
  auto name = [](const std::string& record) { return record.substr(0, kNameLength); };
  // From the end: every record before i whose name is greater than record i's changes place
  // with it, so record i ends as the greatest of 1..i.
  for (int i = n; i >= 1; --i) {
    std::string last = ctx.files.get(kNamesNumber, i);
    for (int j = 1; j < i; ++j) {
      std::string other = ctx.files.get(kNamesNumber, j);
      if (name(other) > name(last)) {
        ctx.files.put(kNamesNumber, j, last);
        ctx.files.put(kNamesNumber, i, other);
        last = other;
      }
    }
  }
  ctx.files.close(kNamesNumber);
}

int16_t kind_in_words(const std::string& kinds, const std::string& kind, int16_t stored_bits) {
  if (kinds.size() < 2) return 0;
  std::string k = kind.substr(0, 2);
  for (char& ch : k) {
    std::string one(1, ch);
    screenui::upcase_char(one);
    ch = one[0];
  }
  const char first = k.empty() ? ' ' : k[0];
  unsigned bit = 0;
  if (k == "AH" || k == "BH" || k == "AV" || k == "BV") bit = 2;
  else if (k == "MI") bit = 8;
  else if (k == "LM") bit = 16;
  else if (first == 'H' || first == 'V') bit = 1;
  else if (first == 'M') bit = 4;
  else if (first == '*') bit = unsigned(uint16_t(stored_bits));
  const unsigned word = unsigned(uint8_t(kinds[0])) | unsigned(uint8_t(kinds[1])) << 8;
  return bit != 0 && (word & bit) == bit ? -1 : 0;
}

void store_position_kinds(screenui::ProgramContext& ctx, int16_t kinds1, int16_t kinds2) {
  const int16_t record = work_list_plan_record(ctx);
  std::string& line1 = ctx.common.shell.WorkList[1];
  if (line1.size() <= kStatusAt) line1.resize(kStatusAt + 1, ' ');
  line1[kStatusAt] = '1';
  save_work_list(ctx);
  const uint16_t w1 = uint16_t(kinds1), w2 = uint16_t(kinds2);
  const std::string kinds{char(w1 & 0xFF), char(w1 >> 8), char(w2 & 0xFF), char(w2 >> 8)};
  put_kinds(ctx, record, kinds1 == 0 && kinds2 == 0 ? '0' : '1', kinds);
}

void clear_position_kinds(screenui::ProgramContext& ctx) {
  put_kinds(ctx, work_list_plan_record(ctx), '0', std::string(kKindsLength, '\0'));
}

}  // namespace projshell
