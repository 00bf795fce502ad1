#include "projshell/position_library.h"

#include <algorithm>

#include "projshell/file_io.h"
#include "projshell/records.h"
#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/key_line.h"
#include "runtime/numbers.h"

namespace projshell {

namespace {

constexpr int kDirectoryFile = 1;
constexpr size_t kListItems = 15;

bool own_program(const screenui::ProgramContext& ctx, const std::string& entry_program) {
  const std::string p = program_digits(entry_program);
  return p == program_digits(ctx.common.ProgramId) || p == program_digits(ctx.common.PartnerProgramId);
}

void redraw_clock(screenui::ProgramContext& ctx) {
  const int16_t ignored = 0;
  ctx.field_engine.LastClock.clear();
  if (ctx.common.ClockMode != -1) screenui::show_clock_key(ctx, ignored, ctx.field_engine.LastClock);
}

void progress(screenui::ProgramContext& ctx, int16_t done, int16_t total) {
  std::string text = " ";
  screenui::progress_bar(ctx, done, total, text);
}

// Reads record r of the open directory; false past the end of the file.
bool read_record(screenui::ProgramContext& ctx, int16_t r, EntryTable& names, EntryTable& programs) {
  EntryTable rests;
  int16_t end = 0;
  unpack_position_record(ctx, r, names, programs, rests, end);
  return end == 0;
}

}  // namespace

bool has_wildcard(const std::string& name) {
  return (!name.empty() && name[0] == '*') || name.find('?') != std::string::npos;
}

bool matches_pattern(const std::string& pattern, const std::string& name) {
  const std::string p = fitted(pattern, 16), n = fitted(name, 16);
  for (size_t i = 0; i < 16; ++i) {
    if (p[i] == '*') return true;
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

SearchResult search_directory(screenui::ProgramContext& ctx, const std::string& name,
                              SearchRule rule, bool free_only, int16_t records) {
  SearchResult result;
  const std::string wanted = fitted(name, 16);
  const int32_t capacity = int32_t(records) * 20;
  int32_t counted = 0;
  bool counting = true;
  open_position_file(ctx);
  for (int16_t r = 1; r <= records; ++r) {
    EntryTable names, programs;
    const bool present = read_record(ctx, r, names, programs);
    progress(ctx, r, records);
    if (!present) {
      result.short_directory = true;
      break;
    }
    for (int16_t k = 1; k <= 20; ++k) {
      const bool free = programs[size_t(k)] == kFreeEntryId;
      if (counting) {
        ++counted;
        if (free) {
          counting = false;
          result.free_record = r;
          result.free_slot = k;
          result.first_free = int16_t(std::min<int32_t>(counted, 32767));
        }
      }
      if (!free_only && !free && names[size_t(k)] == wanted) {
        bool match = true;
        if (rule == SearchRule::OwnProgram) {
          match = own_program(ctx, programs[size_t(k)]);
        } else if (rule == SearchRule::AllButTextPositions &&
                   programs[size_t(k)] == kTextPositionId) {
          match = false;
          result.text_position = true;
        }
        if (match) {
          result.found = int16_t(20 * (r - 1) + k);
          result.found_record = r;
          result.found_slot = k;
          result.entry = wanted + programs[size_t(k)] + std::string(9, ' ');
          progress(ctx, records, records);
          ctx.files.close(kDirectoryFile);
          redraw_clock(ctx);
          return result;
        }
      }
    }
  }
  ctx.files.close(kDirectoryFile);
  redraw_clock(ctx);
  // Full: every entry of the capacity is taken, or the first free one has a number the file
  // stems cannot hold.
  if ((counting && counted >= capacity && !result.short_directory) ||
      (!counting && result.first_free >= kFirstPositionBeyondStems)) {
    result.found = kLibraryFull;
  }
  return result;
}

int16_t count_free_entries(screenui::ProgramContext& ctx, int16_t records) {
  int16_t free = 0;
  open_position_file(ctx);
  for (int16_t r = 1; r <= records; ++r) {
    EntryTable names, programs;
    // A record past the end of the file holds no entries (the tables would still hold the
    // previous record's).
    if (!read_record(ctx, r, names, programs)) break;
    for (int16_t k = 1; k <= 20; ++k)
      if (programs[size_t(k)] == kFreeEntryId) ++free;
  }
  ctx.files.close(kDirectoryFile);
  redraw_clock(ctx);
  return free;
}

std::vector<LibraryEntry> library_entries(screenui::ProgramContext& ctx, int16_t records,
                                          ListKind kind, const std::string& pattern) {
  std::vector<LibraryEntry> out;
  open_position_file(ctx);
  for (int16_t r = 1; r <= records; ++r) {
    EntryTable names, programs;
    if (!read_record(ctx, r, names, programs)) break;
    for (int16_t k = 1; k <= 20; ++k) {
      const std::string& program = programs[size_t(k)];
      if (program == kFreeEntryId) continue;
      if (kind == ListKind::OwnPrograms && !own_program(ctx, program)) continue;
      if (kind == ListKind::AllButText && program == kTextPositionId) continue;
      if (!matches_pattern(pattern, names[size_t(k)])) continue;
      out.push_back({int16_t(20 * (r - 1) + k), names[size_t(k)], program});
    }
  }
  ctx.files.close(kDirectoryFile);
  return out;
}

LibraryEntry choose_position(screenui::ProgramContext& ctx, int16_t records, ListKind kind,
                             const std::string& pattern, int16_t field_col) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  screenui::MessageWindow& m = sc.message;
  const std::vector<LibraryEntry> entries = library_entries(ctx, records, kind, pattern);

  m.MsgText[1] = "Positions-Auswahl";
  m.MsgLeft = 58;
  m.MsgTop = 7;
  m.MsgWidth = 19;
  m.MsgLines = 1;
  screenui::show_message(ctx);
  LibraryEntry chosen;
  if (entries.empty()) {
    screenui::wait_any_input(ctx);
  } else {
    const size_t shown = std::min(entries.size(), kListItems);
    screenui::PulldownKeyTable& k = sc.keys;
    for (size_t i = 1; i <= shown; ++i) {
      k.KeyText[i] = " " + entries[i - 1].name + " ";
      k.KeyValue[i] = float(i);
      k.KeyValueText[i] = runtime::str_single(float(i));
      k.KeyHotkey[i] = 0;
      k.KeyLocked[i] = 0;
      k.KeyMark[i] = 0;
    }
    r.ListRow = 9;
    r.ListCol = 58;
    r.ListWidth = 20;
    r.ItemCount = int16_t(shown);
    r.HotkeyHighlight = 0;
    r.ListMode = -3;
    r.FieldRow = 6;
    r.FieldCol = float(field_col);
    r.FieldValue = 1;
    r.FieldFormat = "#";
    sc.PointerTaken = 1;
    const int16_t mk = sc.MK;
    sc.MK = 2;
    float code = 9, arg = 0;
    screenui::frame_service(ctx, code, arg);
    sc.MK = mk;
    const int value = int(r.FieldValue);
    if (sc.ExitKeyClass == screenui::ExitKeyClass::None && value >= 1 && size_t(value) <= shown)
      chosen = entries[size_t(value) - 1];
    // The list window goes again.
    m.MsgLeft = 57;
    m.MsgTop = 9;
    m.MsgWidth = 23;
    m.MsgLines = int16_t(shown + 1);
    screenui::clear_message_area(ctx);
  }
  m.MsgLeft = 58;
  m.MsgTop = 7;
  m.MsgWidth = 19;
  m.MsgLines = 1;
  screenui::clear_message_area(ctx);
  r.ListMode = 0;
  r.SCROLL = 0;
  sc.PointerTaken = 0;
  if (chosen.number != 0) sc.message.MsgText[0] = chosen.name;
  return chosen;
}

}  // namespace projshell
