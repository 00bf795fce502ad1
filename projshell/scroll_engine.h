// The scroll-list engine: the list commands of the field engine ("INIT", "SCRDP", "SCRUP",
// "SCRD"/"PUSD" + count, "SCRU"/"PUSU" + count, "SAVE") executed on a list whose window shows
// ItemCount lines of EntryCount entries, TopLine being the entry on the first line. The
// provider named by SCROLL puts the entries into the items 1..ItemCount of the key table:
// 1..990 the table lists, 991 the position library list, 992 the value take-over list. The
// engine moves the window's pixels, redraws the lines that came into view and the scroll bar.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace projshell {

// The providers of SCROLL 991 and 992.
class ListProviders {
 public:
  virtual ~ListProviders() = default;
  virtual void library_list(screenui::ProgramContext&, int16_t /*top*/, const std::string&) {}
  virtual void value_takeover_list(screenui::ProgramContext&, int16_t /*top*/,
                                   const std::string&) {}
};

// The marks of a list packed into a text: width bits per entry (4 for the table lists, 1 for
// the position library list). An entry beyond the text reads 0 and is not written.
int16_t list_mark(const std::string& marks, int entry, int width);
void set_list_mark(std::string& marks, int entry, int width, int16_t value);

// The count of a line command: the number written from its fifth character on, rounded
// ("SCRD1" 1, "PUSD 3" 3, "SCRD" 0).
int16_t command_count(const std::string& command);

// The step of a command at top, clamped so that the window stays within the entries: the half
// window for "SCRDP"/"SCRUP", the count for the line commands, 0 for any other command.
int16_t command_step(const screenui::ProgramContext& ctx, int16_t top, const std::string& command);

// Executes command; top (the first entry shown) is moved by the step taken.
void scroll_list_command(screenui::ProgramContext& ctx, ListProviders& providers, int16_t& top,
                         const std::string& command);

// Keeps the marks of the lines shown of a table list of kind 1 or 2 in ListMarks (multiple
// choice only); SelectedLine := top in every case.
void scroll_list_mode4_action(screenui::ProgramContext& ctx, int16_t top,
                              const std::string& command);

// Move the window's pixels up (down) by n text rows and redraw the lines that came into view;
// n comes back reduced to what the window allows.
void scroll_window_down(screenui::ProgramContext& ctx, int16_t& n);
void scroll_window_up(screenui::ProgramContext& ctx, int16_t& n);

// Draws item i of the window as the engine shows a line (a marked item of a multiple choice
// sunken, the others raised; nothing in a list box).
void draw_list_line(screenui::ProgramContext& ctx, int16_t i);

}  // namespace projshell
