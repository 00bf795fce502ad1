// The position library list (SCROLL 991): the positions of the directory POSITN that pass a
// list kind and a name filter, in position-number order. The window is items 1..ItemCount of
// the key table; the items behind it cache further entries, so short moves need no file access.
// A move beyond the cache reads the directory again from the record of the first entry needed,
// found through the set of included positions, and stops reading once the cache is full. In a
// multiple choice the marks are kept per position number (1 bit each) in ListMarks.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace projshell {

// A free directory entry: a program identifier ending "xxx" (the shell writes "xxxxx"), or a
// name of 16 "x" or 16 ".".
bool is_free_entry(const std::string& name, const std::string& program_id);

// The filter match: 0 match, 1 no match, 2 value empty, 3 filter empty. "*" in the filter
// matches the rest, "?" any character (also a missing one).
int match_filter(const std::string& value, const std::string& filter);

class LibraryList {
 public:
  // A command of the engine with the entry top shown on the first line before it: "INIT" +
  // kind ("ALL", "PRG", "FAL", "FPG", "LVX") + name, "SCRDP", "SCRUP", "SCRD"/"PUSD" + count,
  // "SCRU"/"PUSU" + count, "SAVE".
  void command(screenui::ProgramContext& ctx, int16_t top, const std::string& command);

  int16_t cache_pages() const { return cache_pages_; }
  int16_t cache_first() const { return cache_first_; }
  int16_t cache_last() const { return cache_last_; }
  // Directory records read since the list was built (INIT included).
  int records_read() const { return records_read_; }

 private:
  void init(screenui::ProgramContext& ctx, const std::string& command);
  void move(screenui::ProgramContext& ctx, int16_t top, int16_t step);
  void save_marks(screenui::ProgramContext& ctx, int16_t top);
  // 0 skipped, 1 listed; a filter that cannot be tested ends the program.
  bool passes(screenui::ProgramContext& ctx, const std::string& name, const std::string& program);
  // Reads the directory from the record of entry cache_first_; window: also the window items.
  void reread(screenui::ProgramContext& ctx, bool window);
  void copy_window(screenui::ProgramContext& ctx, int16_t first_entry);
  bool included(int position) const;
  void set_included(int position, bool on);

  int16_t cache_pages_ = 0, cache_first_ = 1, cache_last_ = 0;
  std::string included_;
  std::string program_filter1_, program_filter2_, name_filter_, excluded_ = "xxx";
  std::string command_;
  int records_read_ = 0;
};

}  // namespace projshell
