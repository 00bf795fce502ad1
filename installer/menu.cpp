/*
 * Fills the program table from the list file and runs the screens on which programs are marked.
 * menu_loop_start has to come first, since the later steps rely on its table and drives; after
 * that each step returns the one to run next. Marks are kept as negative words in the table:
 * module_list and all_programs set them, and the install loop looks for them. The screens talk to
 * choose_item through the shared key arrays and the field request, whose list settings are set
 * before a call and partly reset after it.
 */
#include "installer/menu.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "devices/graphics.h"
#include "installer/boxes.h"
#include "installer/checks.h"
#include "installer/durov.h"
#include "installer/install_loop.h"
#include "installer/steps.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "screenui/drive_services.h"
#include "screenui/input_routines.h"
#include "screenui/mask_sections.h"
#include "screenui/screen_header.h"
#include "screenui/stored_picture.h"

namespace installer {

namespace {

using screenui::ExitKeyClass;

// install_loop.cpp uses the same number for the files it writes, so the list must be closed again
// as soon as it has been read.
constexpr int kListFile = 3;
constexpr int kNameWidth = 30;

// Halves are rounded away from zero: a text of 15 characters gives (80 - 15) x 0.5 = 32.5 and
// starts at column 33.
int16_t round16(double v) {
  return static_cast<int16_t>(std::lround(v));
}

std::string line_number_text(int line) {
  return runtime::str_integer(line).substr(1);
}

// Starts from a fresh result, so entries parsed before the bad line are dropped and the caller
// gets an empty table with the message.
ProgramListResult refuse(int line, const std::string& reason) {
  ProgramListResult result;
  result.ok = false;
  result.line = line;
  result.message = " PROGRAMMLISTE ZEILE " + line_number_text(line) + ": " + reason + " ";
  return result;
}

std::vector<std::string> read_list_file(Installer& in, const std::string& path) {
  runtime::FileTable& files = in.ui.files;
  files.open(kListFile, path, runtime::FileMode::Input);
  std::vector<std::string> lines;
  try {
    while (!files.eof(kListFile)) lines.push_back(files.line_input(kListFile));
  } catch (...) {
    // The file number has to be free again even when reading fails; the error then goes on to the
    // caller.
    files.close(kListFile);
    throw;
  }
  files.close(kListFile);
  return lines;
}

// The logo of the module and drive screens.
void draw_logo(Installer& in) {
  const auto g = in.ui.gfx();
  devices::fill_rect(g, 320, 28, 370, 58, 14);
  screenui::draw_stored_picture(in.ui, 232, 28);
}

struct MenuItem {
  int16_t column, row;
  const char* text;
  int16_t hotkey;
};

// The order carries meaning: installer_menu numbers the entries from 1, so the first ten positions
// must match the module numbers and the last three the steps chosen at the end of that function.
constexpr std::array<MenuItem, 13> kMenu = {{
    {22, 8, " CAD ANBINDUNG  1 ", 1701},
    {22, 9, " TORMAK         2 ", 1701},
    {22, 10, " ALLG. STATIK   3 ", 1701},
    {22, 11, " MASSIVBAU      4 ", 1701},
    {22, 12, " HOLZBAU        5 ", 1701},
    {42, 8, " STAHLBAU       6 ", 1701},
    {42, 9, " GRUNDBAU       7 ", 1701},
    {42, 10, " LUVANTE        8 ", 1701},
    {42, 11, " GRAPHIK        9 ", 1701},
    {42, 12, " ALLG. PROG.   10 ", 1602},
    {22, 15, " ALLE PROGRAMME                    11 ", 3602},
    {22, 18, " ZIELLAUFWERKE FESTLEGEN           12 ", 3602},
    {22, 19, " INSTALLATION STARTEN              13 ", 3602},
}};

}  // namespace

// A line "@<n>" opens module n; the program lines after it fill that module's rows from 1 on. The
// first line that breaks a limit ends the parsing with a message naming its line number, counted
// from 1 with skipped lines included.
ProgramListResult parse_program_list(const std::vector<std::string>& lines) {
  ProgramListResult result;
  std::array<int, ProgramTable::kModules + 1> entries{};
  int module = 0;
  int row = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i + 1);
    if (line.size() < 2) continue;
    if (line[0] == '@') {
      const double value = std::round(runtime::val(line.substr(1)));
      if (value < 1 || value > ProgramTable::kModules)
        return refuse(number, "MODUL AUSSERHALB 1 BIS 10");
      module = static_cast<int>(value);
      row = 1;
      continue;
    }
    // A program line needs three characters for the number, one for the column and at least one
    // for the name; shorter lines are skipped.
    if (line.size() < 5) continue;
    if (module == 0) return refuse(number, "PROGRAMM VOR DER ERSTEN MODULZEILE");
    const double program = std::round(runtime::val(line.substr(0, 3)));
    // The number has to stay below 512 because module_list stores 512 x position + number in the
    // same word. The largest value, 512 x 40 + 511 = 20991, still fits 16 bits, negated as well.
    if (program < 1 || program > 511) return refuse(number, "PROGRAMMNUMMER AUSSERHALB 1 BIS 511");
    const bool second = line[3] == '2';
    // "0172NAME" as the first program of module 2 goes to row 21, cell 11 x 21 + 2 = 233; with '1'
    // in place of the '2' it would be row 1, cell 13. Both columns share one row counter, so a
    // second-column entry in third place gets row 23.
    const int cell_row = second ? row + 20 : row;
    // The count runs per module over the whole file, while row starts again at 1 with each module
    // line, so a module opened twice is still held to 40 entries.
    if (++entries[static_cast<size_t>(module)] > ProgramTable::kRows)
      return refuse(number, "MEHR ALS 40 PROGRAMME IN MODUL " + line_number_text(module));
    // Catches a second-column entry in place 21 or later, for example 21 + 20 = 41, which would
    // lie outside the module's rows.
    if (cell_row > ProgramTable::kRows) return refuse(number, "ZEILE UEBER 40");
    const size_t cell = static_cast<size_t>(ProgramTable::cell(cell_row, module));
    std::string name = line.substr(4);
    if (name.size() < kNameWidth) name.resize(kNameWidth, ' ');
    result.table.Name[cell] = name;
    result.table.Word[cell] = static_cast<int16_t>(program);
    ++row;
  }
  return result;
}

const std::string& module_heading(int module) {
  static const std::array<std::string, 11> headings = {"",
                                                       "V E S T R I M  ",
                                                       "T O R M A K   ",
                                                       "A L L G E M E I N E  S T A T I K",
                                                       "M A S S I V B A U",
                                                       "H O L Z B A U",
                                                       "S T A H L B A U",
                                                       "G R U N D B A U",
                                                       "L U V A N T E",
                                                       "G R A P H I K",
                                                       "A L L G .  P R O G R A M M E"};
  // A number outside 1 to 10 gives the empty heading. The array is static, so the returned
  // reference stays valid.
  return headings[module >= 1 && module <= 10 ? static_cast<size_t>(module) : 0];
}

Step menu_loop_start(Installer& in) {
  InstallerState& st = in.state;
  if (st.ProgramDrive.empty()) st.ProgramDrive = "C";
  if (st.DataDrive.empty()) st.DataDrive = "C";
  set_identity(in);
  // Must come before StartDrive is set below: on the first pass it is still empty and the list is
  // read from the current drive, on later passes from the start drive found earlier.
  ProgramListResult list = parse_program_list(read_list_file(in, st.StartDrive + kProgramListPath));
  int16_t drive = 0;
  // Whatever drive is current now becomes the start drive, so a step that changes the drive has to
  // go back before it leads here, as the install loop does.
  screenui::get_current_drive(in.ui, drive);
  st.StartDrive = std::string(1, static_cast<char>('A' + drive)) + ":";
  st.StartDriveNumber = drive;
  if (!list.ok) {
    // A list that does not fit the table cannot be installed from: the box, then the finish.
    st.Programs = ProgramTable{};
    st.MenuStarted = true;
    in.ui.common.request.GeneralText = list.message;
    // Leaving the box with ESC would otherwise jump to the module screen, which has no programs to
    // offer at this point.
    try {
      error_box(in);
    } catch (const ToModuleScreen&) {
    }
    return Step::Finish;
  }
  // Replaces the whole table, so marks and list positions from before are gone.
  st.Programs = std::move(list.table);
  st.MenuStarted = true;
  return Step::ModuleScreen;
}

Step module_screen(Installer& in) {
  screenui::SharedCommon& sc = in.ui.common;
  in.ui.files.close_all();
  screenui::draw_screen_header(in.ui);
  sc.request.OwnLayout = 1;
  draw_logo(in);
  screenui::read_mask_section(in.ui, in.state.MaskPath, 1);
  screenui::read_mask_section(in.ui, in.state.MaskPath, 2);
  for (size_t i = 1; i <= 3; ++i) {
    sc.request.GeneralText = " " + sc.MaskTexts[i] + " ";
    const double length = static_cast<double>(sc.request.GeneralText.size());
    // The column centres the text with its two added blanks: 20 characters start at (80 - 20) x
    // 0.5 = 30. The row comes from the mask, so both sections must be read before this loop.
    message_box(in, round16((80 - length) * 0.5), round16(sc.MaskNumbers[i]));
  }
  drive_status_box(in);
  sc.MK = 1;
  return Step::InstallerMenu;
}

Step installer_menu(Installer& in) {
  screenui::SharedCommon& sc = in.ui.common;
  screenui::FieldRequest& rq = sc.request;
  for (size_t i = 1; i <= kMenu.size(); ++i) {
    const MenuItem& item = kMenu[i - 1];
    sc.keys.KeyCol[i] = item.column;
    sc.keys.KeyRow[i] = item.row;
    sc.keys.KeyValue[i] = static_cast<float>(i);
    sc.keys.KeyText[i] = item.text;
    sc.keys.KeyHotkey[i] = item.hotkey;
  }
  rq.OwnLayout = 1;
  rq.HotkeyHighlight = 1;
  rq.ListMode = -1;
  rq.ListCol = 25;
  rq.ListWidth = 27;
  rq.ListRow = 5;
  rq.ItemCount = 13;
  rq.FieldRow = 8;
  rq.FieldCol = 6;
  rq.FieldValue = 0;
  rq.PreviousValue = 0;
  rq.FieldFormat = "AUSWAHL: ###";
  choose_item(in);
  // Takes back the list settings, so that a later plain field, such as the one in confirmation, is
  // not handled as a list.
  rq.HotkeyHighlight = 0;
  rq.OwnLayout = 0;
  rq.ListMode = 0;
  switch (sc.ExitKeyClass) {
    case ExitKeyClass::PgDn:
    case ExitKeyClass::Up:
    case ExitKeyClass::PgUp:
      return Step::InstallerMenu;
    case ExitKeyClass::Esc:
      return Step::Finish;
    case ExitKeyClass::None:
      // The first choice without a special key shows the menu again with MK at 2; the next one is
      // carried out. Down carries it out at once.
      if (sc.MK == 1) {
        sc.MK = 2;
        return Step::InstallerMenu;
      }
      break;
    case ExitKeyClass::Down:
      break;
  }
  const long v = std::lround(rq.FieldValue);
  // Also catches the preset 0, when no entry was chosen.
  if (v < 1 || v > 13) return Step::InstallerMenu;
  if (v <= 10) {
    in.state.CurrentModule = static_cast<int16_t>(v);
    return Step::ModuleList;
  }
  if (v == 11) return Step::AllPrograms;
  if (v == 12) return Step::TargetDrives;
  return Step::Confirmation;
}

Step module_list(Installer& in) {
  screenui::SharedCommon& sc = in.ui.common;
  screenui::FieldRequest& rq = sc.request;
  ProgramTable& table = in.state.Programs;
  const int g = in.state.CurrentModule;
  // The marks belong to list positions, so those of the module shown before must not remain.
  for (size_t i = 1; i <= 40; ++i) sc.keys.KeyMark[i] = 0;

  int m = 0;
  // m numbers the items across both columns and is the index into the key arrays, while position
  // starts again in each column and sets the screen row, with the first item in row 4. Empty cells
  // leave no gap.
  auto add_column = [&](int first_row, int16_t column, int value_offset, int blanks) {
    int position = 0;
    for (int r = first_row; r < first_row + 20; ++r) {
      const size_t cell = static_cast<size_t>(ProgramTable::cell(r, g));
      if (table.Name[cell].empty()) continue;
      ++m;
      ++position;
      const size_t item = static_cast<size_t>(m);
      sc.keys.KeyText[item] =
          " " + table.Name[cell] + std::string(static_cast<size_t>(blanks), ' ');
      sc.keys.KeyCol[item] = column;
      sc.keys.KeyRow[item] = static_cast<int16_t>(position + 3);
      sc.keys.KeyValue[item] = static_cast<float>(position + value_offset);
      sc.keys.KeyHotkey[item] = 3203;
      int word = table.Word[cell];
      if (word < 0) {
        sc.keys.KeyMark[item] = 1;
        word = -word;
      }
      // Program 17 as the third item becomes 512 x 3 + 17 = 1553, and showing the list again
      // recovers 17 by the remainder. An existing mark has moved to KeyMark, so the word is
      // positive while the list is on the screen.
      table.Word[cell] = static_cast<int16_t>(512 * m + word % 512);
    }
  };
  add_column(1, 3, 0, 5);
  add_column(21, 41, 20, 6);

  screenui::draw_screen_header(in.ui);
  sc.MK = 1;
  const std::string title = "KOR      " + module_heading(g);
  const int16_t t = round16((80 - static_cast<double>(title.size())) * 0.5);
  screenui::locate_text(in.ui, 2, t);
  in.ui.console.print_line(title);
  title_mark(in, static_cast<int16_t>(t + 3), 2);

  for (;;) {
    // The place of the first item is saved and put back around the call, so each repeat starts
    // from the layout built above.
    const int16_t col1 = sc.keys.KeyCol[1], row1 = sc.keys.KeyRow[1];
    rq.ItemCount = static_cast<int16_t>(m);
    rq.OwnLayout = 1;
    rq.HotkeyHighlight = 1;
    rq.ListMode = -4;
    rq.ListWidth = 35;
    rq.FieldCol = 1;
    rq.FieldRow = 1;
    rq.FieldValue = 0;
    rq.PreviousValue = 0;
    rq.FieldFormat = "#";
    choose_item(in);
    sc.keys.KeyCol[1] = col1;
    sc.keys.KeyRow[1] = row1;
    const ExitKeyClass k = sc.ExitKeyClass;
    if (k == ExitKeyClass::Up || k == ExitKeyClass::Down) continue;
    if (k == ExitKeyClass::None && sc.MK == 1) {
      sc.MK = 2;
      continue;
    }
    break;
  }
  rq.HotkeyHighlight = 0;
  rq.OwnLayout = 0;

  // Carries the marks back into the table by list position: 1553 / 512 = 3 looks at KeyMark[3] and
  // turns the word into -1553. An item whose mark was removed stays positive. This also runs after
  // ESC, so leaving the list that way keeps the marks.
  for (int r = 1; r <= ProgramTable::kRows; ++r) {
    const size_t cell = static_cast<size_t>(ProgramTable::cell(r, g));
    const int p = table.Word[cell] / 512;
    if (p >= 1 && p <= m && sc.keys.KeyMark[static_cast<size_t>(p)] != 0 && table.Word[cell] > 0)
      table.Word[cell] = static_cast<int16_t>(-table.Word[cell]);
  }
  return Step::ModuleScreen;
}

Step all_programs(Installer& in) {
  InstallerState& st = in.state;
  screenui::draw_screen_header(in.ui);
  const double program_free = drive_free_bytes(in, st.ProgramDrive);
  // With both targets on one drive the free space is counted for the programs alone, not a second
  // time for the data.
  const double data_free = st.DataDrive != st.ProgramDrive ? drive_free_bytes(in, st.DataDrive) : 0;
  show_space(in, program_free, data_free);
  in.ui.common.MK = 2;
  screenui::wait_key_prompt(in.ui);
  // Too little space leads to the menu-loop start, which reads the list again, so marks set
  // earlier by hand are lost as well.
  if (!space_enough(st, program_free, data_free)) return Step::MenuLoopStart;
  for (int g = 1; g <= ProgramTable::kModules; ++g)
    for (int r = 1; r <= ProgramTable::kRows; ++r) {
      // Empty cells hold 0 and stay unmarked, and words already negative keep their mark.
      int16_t& word = st.Programs.Word[static_cast<size_t>(ProgramTable::cell(r, g))];
      if (word > 0) word = static_cast<int16_t>(-word);
    }
  // Takes the mark off rows 1 to 5 of module 1 again, cells 12, 23, 34, 45 and 56, even where it
  // had been set by hand before. These programs have to be marked through their module list.
  for (int r = 1; r <= 5; ++r) {
    int16_t& word = st.Programs.Word[static_cast<size_t>(ProgramTable::cell(r, 1))];
    word = static_cast<int16_t>(std::abs(word));
  }
  return Step::ModuleScreen;
}

}  // namespace installer
