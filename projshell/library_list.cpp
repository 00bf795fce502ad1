/*
 * Scans the position directory, tests entries against the list filters and serves the hits to the
 * key table as a scrolling window. INIT must come first: it sets the filters, the included bits
 * and the cache bounds that the other commands rely on. Entries are numbered by their order among
 * the hits, while KeyValue and the bit strings use the position number, 20 positions to a record.
 * Entry e is cached at item window + e - cache_first_ + 1. A move copies from these items when it
 * can; otherwise the bits lead it back to the record to read from.
 */
#include "projshell/library_list.h"

#include <algorithm>

#include "platform/shell/program.h"
#include "projshell/file_io.h"
#include "projshell/records.h"
#include "projshell/scroll_engine.h"
#include "screenui/key_line.h"

namespace projshell {

using screenui::ProgramContext;

namespace {

// Window and cache share items 1 to 60, so a taller window leaves room for fewer cached pages.
constexpr int kLastItem = screenui::PulldownKeyTable::kItems - 1;  // 60
constexpr int kStopExitCode = 1;

bool starts(const std::string& command, const char* prefix) {
  return command.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Leaves by an exception, so callers need no return after it and the code behind the call can rely
// on the tested condition.
[[noreturn]] void stop(ProgramContext& ctx, const std::string& message) {
  ctx.console.locate(1, 1);
  ctx.console.print_line(message);
  throw platform::shell::ProgramExit{kStopExitCode};
}

}  // namespace

bool is_free_entry(const std::string& name, const std::string& program_id) {
  if (program_digits(program_id) == "xxx") return true;
  return name == std::string(16, 'x') || name == std::string(16, '.');
}

// The value is tested before the filter, so two empty strings give 2, not 3. A filter that runs
// out is a match, which makes it a prefix test: "AB" accepts "ABC", and "AB?" accepts "AB".
int match_filter(const std::string& value, const std::string& filter) {
  if (value.empty()) return 2;
  if (filter.empty()) return 3;
  for (size_t i = 0; i < filter.size(); ++i) {
    if (filter[i] == '*') return 0;
    if (filter[i] == '?') continue;
    if (i >= value.size() || value[i] != filter[i]) return 1;
  }
  return 0;
}

bool LibraryList::included(int position) const {
  return list_mark(included_, position, 1) == 1;
}

void LibraryList::set_included(int position, bool on) {
  set_list_mark(included_, position, 1, on ? 1 : 0);
}

// One of the two program filters is enough: a match and a miss add up to 1 and pass, two misses
// give 2 and fail. An empty identifier gives 2 + 2 and fails even against "*". The name filter is
// tested last, so an empty one ends the program at the first named position that gets that far.
bool LibraryList::passes(ProgramContext& ctx, const std::string& name,
                         const std::string& program) {
  const std::string id = program_digits(program);
  if (is_free_entry(name, program) || id == excluded_) return false;
  if (match_filter(id, program_filter1_) + match_filter(id, program_filter2_) > 1) return false;
  const int by_name = match_filter(name, name_filter_);
  if (by_name == 3) stop(ctx, "INITFEHLER:AKTION$" + command_);
  return by_name == 0;
}

void LibraryList::command(ProgramContext& ctx, int16_t top, const std::string& command) {
  if (starts(command, "INIT")) {
    init(ctx, command);
  } else if (starts(command, "SAVE")) {
    if (ctx.common.request.ListMode == 4) save_marks(ctx, top);
  } else if (starts(command, "SCRD") || starts(command, "PUSD") || starts(command, "SCRU") ||
             starts(command, "PUSU")) {
    // After INIT has found that the list fits its window, SCROLL is 0 and moves are ignored; SAVE
    // still works.
    if (ctx.common.request.SCROLL > 990) move(ctx, top, command_step(ctx, top, command));
  }
}

void LibraryList::init(ProgramContext& ctx, const std::string& command) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  screenui::PulldownKeyTable& k = sc.keys;
  command_ = command;
  excluded_ = "xxx";
  if (r.ItemCount <= 0) stop(ctx, "FEHLER: MAPULL%=0 !");
  for (size_t i = 1; i <= size_t(kLastItem); ++i) k.KeyMark[i] = 0, k.KeyValue[i] = 0, k.KeyLocked[i] = 0;
  cache_pages_ = int16_t(std::max(0, kLastItem / r.ItemCount - 1));
  // Characters 5 to 7 are the kind and the rest is the name filter: "INITFPGAB*" gives "FPG" and
  // "AB*". A shorter command leaves the kind empty and is stopped below.
  const std::string kind = command.size() >= 7 ? command.substr(4, 3) : std::string();
  const std::string name = command.size() > 7 ? command.substr(7) : std::string();
  program_filter1_ = program_filter2_ = name_filter_ = "*";
  if (kind == "PRG" || kind == "FPG") {
    program_filter1_ = program_digits(sc.ProgramId);
    program_filter2_ = program_digits(sc.PartnerProgramId);
  }
  if (kind == "FAL" || kind == "FPG" || kind == "LVX") name_filter_ = name;
  if (kind == "LVX") excluded_ = "159";
  if (kind != "ALL" && kind != "PRG" && kind != "FAL" && kind != "FPG" && kind != "LVX")
    stop(ctx, "INITFEHLER:AKTION$" + command);

  int16_t blocks20 = 0, records = 0;
  read_control_file(ctx, blocks20, records);
  // One bit a position of the directory (at least the 1,000 positions of 50 records).
  included_.assign(std::max<size_t>(125, (size_t(std::max<int>(0, blocks20)) + 7) / 8), '\0');
  // The marks of a multiple choice need one bit a position as well.
  if (r.ListMode == 4 && r.ListMarks.size() < included_.size())
    r.ListMarks.resize(included_.size(), '\0');
  open_position_file(ctx);
  int count = 0;
  cache_first_ = 1;
  cache_last_ = 0;
  records_read_ = 0;
  sc.shell.PositionNumber = 0;
  const int window = std::min<int>(r.ItemCount, kLastItem);
  EntryTable names, programs, rests;
  for (int16_t rec = 1; rec <= records; ++rec) {
    int16_t end = 0;
    unpack_position_record(ctx, rec, names, programs, rests, end);
    std::string blank = " ";
    screenui::progress_bar(ctx, rec, records, blank);
    if (end) break;
    ++records_read_;
    for (int slot = 1; slot <= 20; ++slot) {
      const int p = 20 * (rec - 1) + slot;
      const bool pass = passes(ctx, names[size_t(slot)], programs[size_t(slot)]);
      set_included(p, pass);
      if (!pass) continue;
      ++count;
      // Entries beyond the cache are still counted and their bits set, since the total decides
      // about scrolling and reread finds its start through the bits.
      if (count > window * cache_pages_) continue;
      const std::string text = " " + names[size_t(slot)] + " ";
      const int16_t mark = r.ListMode == 4 ? list_mark(r.ListMarks, p, 1) : 0;
      if (count <= window) {
        k.KeyText[size_t(count)] = text;
        k.KeyValueText[size_t(count)] = names[size_t(slot)];
        k.KeyValue[size_t(count)] = float(p);
        k.KeyMark[size_t(count)] = mark;
      }
      // The first window is stored twice, in the visible items and in the cache, so that scrolling
      // back to it can copy it.
      const size_t c = size_t(window + count);
      k.KeyText[c] = text;
      k.KeyValue[c] = float(p);
      k.KeyMark[c] = mark;
      cache_last_ = int16_t(count);
    }
  }
  std::string clock(1, '\x01');
  screenui::show_clock_key(ctx, 0, clock);
  ctx.files.close(1);
  // A list that fits loses its scrolling: ItemCount shrinks to the hits, possibly 0, and the box
  // gets one column narrower on both sides.
  if (r.ItemCount >= count) {
    r.SCROLL = 0;
    r.EntryCount = 0;
    r.ItemCount = int16_t(count);
    r.ListWidth = int16_t(r.ListWidth - 2);
    r.ListCol = int16_t(r.ListCol + 1);
  } else {
    r.EntryCount = int16_t(count);
  }
}

void LibraryList::save_marks(ProgramContext& ctx, int16_t top) {
  screenui::FieldRequest& r = ctx.common.request;
  const screenui::PulldownKeyTable& k = ctx.common.keys;
  const int window = std::min<int>(r.ItemCount, kLastItem);
  for (int i = 1; i <= window; ++i) {
    set_list_mark(r.ListMarks, int(k.KeyValue[size_t(i)]), 1, k.KeyMark[size_t(i)]);
    const int c = window + top + i - cache_first_;
    if (c > window && c <= kLastItem) ctx.common.keys.KeyMark[size_t(c)] = k.KeyMark[size_t(i)];
  }
}

void LibraryList::copy_window(ProgramContext& ctx, int16_t first_entry) {
  screenui::PulldownKeyTable& k = ctx.common.keys;
  const int window = std::min<int>(ctx.common.request.ItemCount, kLastItem);
  for (int i = 1; i <= window; ++i) {
    const int j = window + first_entry + i - cache_first_;
    // A line whose entry lies outside the cache items keeps its old content.
    if (j <= window || j > kLastItem) continue;
    k.KeyValue[size_t(i)] = k.KeyValue[size_t(j)];
    k.KeyText[size_t(i)] = k.KeyText[size_t(j)];
    k.KeyValueText[size_t(i)] = k.KeyText[size_t(i)].substr(1, 16);
    if (ctx.common.request.ListMode == 4) k.KeyMark[size_t(i)] = k.KeyMark[size_t(j)];
  }
}

// Refills the cache from entry cache_first_, which the caller sets beforehand. When the bits hold
// fewer entries than that, it returns with window and cache unchanged.
void LibraryList::reread(ProgramContext& ctx, bool window_too) {
  screenui::FieldRequest& r = ctx.common.request;
  screenui::PulldownKeyTable& k = ctx.common.keys;
  const int window = std::min<int>(r.ItemCount, kLastItem);
  // The position of the cache_first_-th listed entry, from the included set alone.
  int seen = 0, p0 = 0;
  const int positions = int(included_.size()) * 8;
  for (int p = 1; p <= positions; ++p) {
    if (!included(p)) continue;
    if (++seen == cache_first_) {
      p0 = p;
      break;
    }
  }
  if (p0 == 0) return;
  int16_t blocks20 = 0, records = 0;
  read_control_file(ctx, blocks20, records);
  open_position_file(ctx);
  // Position 45 gives record 3 and slot 5: 44 / 20 + 1 = 3 and 45 - 40 = 5.
  const int r0 = (p0 - 1) / 20 + 1, k0 = p0 - 20 * (r0 - 1);
  int n = 0;
  bool full = false;
  EntryTable names, programs, rests;
  for (int rec = r0; rec <= records && !full; ++rec) {
    int16_t end = 0;
    unpack_position_record(ctx, int16_t(rec), names, programs, rests, end);
    if (end) break;
    ++records_read_;
    for (int slot = rec == r0 ? k0 : 1; slot <= 20; ++slot) {
      const int p = 20 * (rec - 1) + slot;
      const bool pass = passes(ctx, names[size_t(slot)], programs[size_t(slot)]);
      set_included(p, pass);
      // Once the cache is full, the remaining slots of this record still get their bits refreshed;
      // the outer loop then ends.
      if (!pass || full) continue;
      ++n;
      if (n > window * cache_pages_) {
        full = true;
        continue;
      }
      const std::string text = " " + names[size_t(slot)] + " ";
      const size_t c = size_t(window + n);
      if (r.ListMode == 4) k.KeyMark[c] = list_mark(r.ListMarks, p, 1);
      if (window_too && n <= window) {
        k.KeyText[size_t(n)] = text;
        k.KeyValueText[size_t(n)] = names[size_t(slot)];
        k.KeyValue[size_t(n)] = float(p);
        if (r.ListMode == 4) k.KeyMark[size_t(n)] = k.KeyMark[c];
      }
      k.KeyText[c] = text;
      k.KeyValue[c] = float(p);
      cache_last_ = int16_t(cache_first_ + n - 1);
    }
  }
  ctx.files.close(1);
}

void LibraryList::move(ProgramContext& ctx, int16_t top, int16_t step) {
  const screenui::FieldRequest& r = ctx.common.request;
  if (step == 0) return;
  const int window = std::min<int>(r.ItemCount, kLastItem);
  // Marks must be saved before the window is overwritten, and before reread, which loads them from
  // ListMarks.
  if (r.ListMode == 4) save_marks(ctx, top);
  const int16_t first = int16_t(top + step);
  if (step > 0) {
    // The whole new window has to be cached; otherwise the cache restarts at its first line and
    // the window is filled in the same pass.
    if (first + window - 1 <= cache_last_) {
      copy_window(ctx, first);
      return;
    }
    cache_first_ = first;
    reread(ctx, true);
    return;
  }
  if (first >= cache_first_) {
    copy_window(ctx, first);
    return;
  }
  // Going up, the new window becomes the last cached page, so further moves up find their entries
  // cached. With 15 lines, 3 pages and first 61 the cache starts at 31 and holds up to 75.
  cache_first_ = int16_t(std::max(1, first - (cache_pages_ - 1) * window));
  reread(ctx, false);
  copy_window(ctx, first);
}

}  // namespace projshell
