/*
 * Keeps a scrolling list in the key table: items 1 to ItemCount are the visible lines, the items
 * behind them a stock of entries counted from 1. build_scroll_list fills both parts;
 * shift_list_lines then moves the window by copying from the stock and goes back to the source
 * through load_entries for entries beyond it. SCROLL selects the source, computed numbers or one
 * of the LUNA007 files. Both functions take the size of the stock from table_held, so SCROLL,
 * ItemCount and EntryCount must not change between building and shifting. format_list_number
 * stands apart and sets a value into a digit mask.
 */
#include "projshell/table_lists.h"

#include <algorithm>
#include <vector>

#include "projshell/file_io.h"
#include "projshell/scroll_engine.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numbers.h"

namespace projshell {

using screenui::ProgramContext;

namespace {

constexpr int kLastItem = screenui::PulldownKeyTable::kItems - 1;  // 60
constexpr int kListFile = 99;
constexpr int kWorkFile = 90;

std::string mid(const std::string& s, size_t start1, size_t length) {
  if (start1 < 1 || start1 > s.size()) return std::string();
  return s.substr(start1 - 1, length);
}

// A record of LUNA007.NAM as its item: " name ", the value text its four-digit code.
void take_name_record(ProgramContext& ctx, int item, const std::string& record) {
  screenui::PulldownKeyTable& k = ctx.common.keys;
  k.KeyText[size_t(item)] = " " + fitted(mid(record, 1, 16), 16) + " ";
  k.KeyLocked[size_t(item)] = 0;
  k.KeyValueText[size_t(item)] = fitted(mid(record, 22, 4), 4);
}

// marks is true for kind 1, which gets a 25-character text and its mark from ListMarks. Entry 12
// of kind 2 gives the text " 12 12 12 ", the value text " 12" and the value 12.
void take_number(ProgramContext& ctx, int item, int n, bool marks) {
  screenui::PulldownKeyTable& k = ctx.common.keys;
  std::string text = list_number_text(n);
  if (marks) text = fitted(text, 25);
  k.KeyText[size_t(item)] = text;
  k.KeyValueText[size_t(item)] = text.substr(0, 3);
  k.KeyValue[size_t(item)] = float(n);
  k.KeyLocked[size_t(item)] = 0;
  k.KeyMark[size_t(item)] = marks ? list_mark(ctx.common.request.ListMarks, n, 4) : 0;
}

// The lines first .. first + count - 1 of LUNA007.FIL (fewer when the file ends); a missing
// file gives none and says so.
std::vector<std::string> read_value_lines(ProgramContext& ctx, int first, int count) {
  std::vector<std::string> lines;
  if (!file_found(ctx, kTakeoverValueFile)) {
    ctx.console.print_line(std::string("Datei ") + kTakeoverValueFile + " existiert nicht.");
    return lines;
  }
  ctx.files.open(kListFile, kTakeoverValueFile, runtime::FileMode::Input);
  try {
    // A text file is read from its start, so the lines before first are read and dropped: first 11
    // and count 10 read 20 lines and keep the last 10.
    for (int n = 1; n < first + count && !ctx.files.eof(kListFile); ++n) {
      std::string line = ctx.files.line_input(kListFile);
      if (n >= first) lines.push_back(std::move(line));
    }
  } catch (const runtime::RuntimeError&) {
    ctx.files.close(kListFile);
    throw;
  }
  ctx.files.close(kListFile);
  return lines;
}

// The records first .. first + count - 1 of LUNA007.NAM, at most the file's records.
std::vector<std::string> read_name_records(ProgramContext& ctx, int first, int count) {
  std::vector<std::string> records;
  if (!file_found(ctx, kTakeoverNameFile)) return records;
  ctx.files.open(kListFile, kTakeoverNameFile, runtime::FileMode::Random, kTakeoverNameLength);
  const int held = ctx.files.lof(kListFile) / kTakeoverNameLength;
  for (int r = first; r < first + count && r <= held; ++r)
    records.push_back(ctx.files.get(kListFile, r));
  ctx.files.close(kListFile);
  return records;
}

// How many entries of the list the table holds behind the window.
int table_held(const ProgramContext& ctx) {
  const screenui::FieldRequest& r = ctx.common.request;
  const int room = std::max(0, kLastItem - r.ItemCount);
  switch (r.SCROLL) {
    case 1:
    case 2:
      return room;
    // With ItemCount 10, 30 entries give min(49, 40) - 10 = 30, while 100 entries give min(49,
    // 110) - 10 = 39, fewer than the room of 50.
    case 98:
      return std::max(0, std::min(59 - r.ItemCount, r.ItemCount + r.EntryCount) - r.ItemCount);
    case 99:
      return std::min<int>(room, std::max<int>(0, r.EntryCount));
    default:
      return 0;
  }
}

// Items first_item .. first_item + count - 1 get the entries first_entry on from their source.
void load_entries(ProgramContext& ctx, int first_item, int first_entry, int count) {
  const int16_t kind = ctx.common.request.SCROLL;
  if (count <= 0) return;
  if (kind == 1 || kind == 2) {
    for (int i = 0; i < count; ++i) take_number(ctx, first_item + i, first_entry + i, kind == 1);
  } else if (kind == 98) {
    const auto records = read_name_records(ctx, first_entry, count);
    for (size_t i = 0; i < records.size(); ++i) take_name_record(ctx, first_item + int(i), records[i]);
  } else if (kind == 99) {
    const auto lines = read_value_lines(ctx, first_entry, count);
    for (size_t i = 0; i < lines.size(); ++i) take_value_line(ctx, first_item + int(i), lines[i]);
  }
}

// Kind 98: SCROLL98.$$$ for a list longer than the table, and the entry of TakeoverCode.
void prepare_position_list(ProgramContext& ctx) {
  screenui::FieldRequest& r = ctx.common.request;
  const auto records = read_name_records(ctx, 1, std::max<int>(0, r.EntryCount));
  if (r.ItemCount + r.EntryCount > kLastItem) {
    ctx.files.open(kWorkFile, kPositionListFile, runtime::FileMode::Random, kPositionListLength);
    for (size_t n = 0; n < records.size(); ++n)
      ctx.files.put(kWorkFile, int32_t(n + 1),
                    " " + fitted(mid(records[n], 1, 15), 15) + fitted(mid(records[n], 22, 4), 4));
    ctx.files.close(kWorkFile);
  }
  r.SelectedLine = 1;
  // The loop runs on after a match, so the last record with the code decides; without a match the
  // list opens at 1. With ItemCount 10 and EntryCount 30, entry 12 opens at 12, but entry 25 would
  // need lines up to 34 and opens at 30 - 10 + 1 = 21.
  for (size_t n = 0; n < records.size(); ++n) {
    if (fitted(mid(records[n], 22, 4), 4) != r.TakeoverCode) continue;
    const int entry = int(n) + 1;
    // The window starts at the entry when a whole window follows it, else it is the last.
    r.SelectedLine = int16_t(entry + r.ItemCount - 1 <= r.EntryCount
                                 ? entry
                                 : std::max(1, r.EntryCount - r.ItemCount + 1));
  }
}

}  // namespace

void take_value_line(ProgramContext& ctx, int item, const std::string& line) {
  screenui::PulldownKeyTable& k = ctx.common.keys;
  const std::string value = fitted(mid(line, 20, 8), 8);
  // The text comes to 28 characters (1 + 15 + 3 + 8 + 1), the ListWidth that TakeOverList::start
  // sets for a short list.
  k.KeyText[size_t(item)] = " " + fitted(mid(line, 1, 15), 15) + " = " + value + " ";
  k.KeyLocked[size_t(item)] = 0;
  k.KeyValueText[size_t(item)] = value;
  k.KeyHotkey[size_t(item)] = 2008;
}

std::string list_number_text(int n) {
  // The seven blanks bring even one digit past 10 characters before the cut (6 + 7); 1000 keeps
  // only two copies, " 1000 1000".
  const std::string one = runtime::str_integer(n);
  return (one + one + one + std::string(7, ' ')).substr(0, 10);
}

void build_scroll_list(ProgramContext& ctx, int16_t top, int16_t /*unused*/) {
  screenui::FieldRequest& r = ctx.common.request;
  const int16_t kind = r.SCROLL;
  if (kind != 1 && kind != 2 && kind != 98 && kind != 99) {
    ctx.console.print_line(kWrongKindMessage);
    return;
  }
  const int window = std::min<int>(r.ItemCount, kLastItem);
  if (window <= 0) return;
  if (kind == 98) {
    prepare_position_list(ctx);
    top = r.SelectedLine;
  }
  if (top < 1) top = 1;
  // The stock starts at entry 1 whatever top is. The window is loaded from the source on its own,
  // because top may lie beyond the stock.
  load_entries(ctx, window + 1, 1, table_held(ctx));
  load_entries(ctx, 1, top, window);
}

void shift_list_lines(ProgramContext& ctx, int16_t top, int16_t step) {
  screenui::SharedCommon& sc = ctx.common;
  const screenui::FieldRequest& r = sc.request;
  const int16_t kind = r.SCROLL;
  if (kind != 1 && kind != 2 && kind != 98 && kind != 99) return;
  const int window = std::min<int>(r.ItemCount, kLastItem), held = table_held(ctx);
  screenui::PulldownKeyTable& k = sc.keys;
  int missing_from = 0;  // the first line whose entry lies beyond the table
  for (int i = 1; i <= window; ++i) {
    const int entry = top + step + i - 1;
    if (entry < 1) continue;
    if (entry > held) {
      if (missing_from == 0) missing_from = i;
      continue;
    }
    const size_t j = size_t(window + entry);
    k.KeyValue[size_t(i)] = k.KeyValue[j];
    k.KeyValueText[size_t(i)] = k.KeyValueText[j];
    k.KeyLocked[size_t(i)] = k.KeyLocked[j];
    k.KeyText[size_t(i)] = k.KeyText[j];
    k.KeyHotkey[size_t(i)] = k.KeyHotkey[j];
  }
  if (missing_from != 0)
    load_entries(ctx, missing_from, top + step + missing_from - 1, window - missing_from + 1);
  // A mark belongs to its entry, not to the line, and the copy above leaves KeyMark out, so the
  // marks are taken anew for the whole window.
  for (int i = 1; i <= window; ++i)
    k.KeyMark[size_t(i)] = list_mark(r.ListMarks, top + step + i - 1, 4);
}

std::string format_list_number(ProgramContext& ctx, const std::string& format, float value) {
  // work is FieldText itself, so format must be a different string: the mask is still read after
  // work has been overwritten.
  std::string& work = ctx.common.request.FieldText;
  const size_t point = format.find('.');
  const size_t int_end = point == std::string::npos ? format.size() : point;
  int int_digits = 0;
  size_t last_int = std::string::npos;
  for (size_t i = 0; i < int_end; ++i)
    if (format[i] == '#') ++int_digits, last_int = i;
  work = format;
  for (size_t i = 0; i < work.size(); ++i) {
    if (work[i] != '#') continue;
    // "###.##" starts as "  0.00", so places that get no digit below already show the right
    // character.
    work[i] = (i < int_end && (last_int == std::string::npos || i < last_int)) ? ' ' : '0';
  }
  std::string text = runtime::str_single(value).substr(1);
  const size_t dot = text.find('.');
  const std::string int_part = dot == std::string::npos ? text : text.substr(0, dot);
  const std::string decimals = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  // Four integer digits in "###.##" exceed its three places and give "******"; surplus decimals
  // are dropped instead.
  if (int(int_part.size()) > int_digits) {
    work = std::string(format.size(), '*');
    return work;
  }
  if (point != std::string::npos) {
    size_t at = point + 1;
    for (char d : decimals) {
      while (at < work.size() && format[at] != '#') ++at;
      if (at >= work.size()) break;
      work[at++] = d;
    }
  }
  // Integer digits are set backwards from the last # before the point, stepping over other mask
  // characters. For 12.345 in "###.##" the 2 goes to the third place and the 1 to the second,
  // giving " 12.34".
  size_t at = last_int == std::string::npos ? 0 : last_int + 1;
  for (size_t n = int_part.size(); n > 0; --n) {
    while (at > 0 && format[at - 1] != '#') --at;
    if (at == 0) break;
    work[--at] = int_part[n - 1];
  }
  return work;
}

}  // namespace projshell
