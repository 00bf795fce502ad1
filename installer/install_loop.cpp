/*
 * Walks the program table for negative words and installs the programs behind them, one unit at a
 * time. install_all prepares the target directory and two small text files, install_program turns
 * a program number into unit directories, and install_unit runs a unit's script and then whatever
 * set-up programs lie ready. CurrentModule and CurrentRow must be set before a unit runs, because
 * the unit header takes the program name from that cell. Both ways out of install_loop, the normal
 * return and the exception path, make the start drive current again.
 */
#include "installer/install_loop.h"

#include "installer/boxes.h"
#include "installer/install_script.h"
#include "installer/steps.h"
#include "platform/machine.h"
#include "projshell/config_files.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "screenui/drive_services.h"
#include "screenui/screen_header.h"

namespace installer {

namespace {

using screenui::ExitKeyClass;

constexpr int kDiskListFile = 2;
constexpr int kHandOverFile = 3;

bool exists(Installer& in, const std::string& path) {
  int16_t found = 0;
  screenui::file_exists(in.ui, found, path);
  return found == 2;
}

// A name from a directory search: the entry's name without trailing blanks and NUL characters.
std::string entry_name(const std::string& raw) {
  // The cut at the end removes blanks and NULs in any mixture; the later search handles a NUL
  // further inside, so "EIN1.EXE", NUL, "XX" gives "EIN1.EXE".
  size_t n = raw.size();
  while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '\0')) --n;
  std::string name = raw.substr(0, n);
  const size_t nul = name.find('\0');
  return nul == std::string::npos ? name : name.substr(0, nul);
}

std::string number_text(int n) {
  return std::to_string(n);
}

// The path carries no drive letter, so the program drive has to be current before it is entered.
// Callers that look at result take any value but 0 as failure.
void enter_korvine(Installer& in, int16_t& result) {
  select_drive_letter(in, in.state.ProgramDrive);
  result = 0;
  screenui::make_and_enter_path(in.ui, result, "\\KORVINE");
}

void return_to_start_drive(Installer& in) {
  const int16_t mode = 2;
  int16_t drive = in.state.StartDriveNumber;
  screenui::select_drive(in.ui, mode, drive);
  int16_t result = 0;
  screenui::make_and_enter_path(in.ui, result, "\\");
}

// The name has no path, so the file lands in the current directory; install_all calls this after
// enter_korvine for that reason.
void write_lines(Installer& in, const std::string& name, std::initializer_list<std::string> lines) {
  auto& files = in.ui.files;
  files.open(kHandOverFile, name, runtime::FileMode::Output);
  for (const std::string& line : lines) files.print(kHandOverFile, {line});
  files.close(kHandOverFile);
}

// One unit: its header, its script, and the set-up programs it left behind.
void install_unit(Installer& in, const std::string& unit) {
  draw_unit_header(in);
  run_unit_script(in, unit);
  // A script that stops early, through a failed directory or a label it does not find, leaves its
  // file open. Closing here frees the file number before the set-up programs start.
  in.ui.files.close_all();
  run_setup_programs(in);
}

bool is_shared(int disk) {
  return disk >= 200 && disk <= 203;
}

// Works in two passes: first the disks named in the program's list, then its own disk. Units of
// the first pass are gathered completely before one is run, because run_unit_script closes every
// open file and would close the list in the middle of reading.
void install_program(Installer& in, int n) {
  InstallerState& s = in.state;
  const std::string medium = s.StartDrive + "\\KORVINE\\";
  s.UnitList.clear();
  const std::string list = medium + "D" + number_text(n) + ".DIS";
  if (exists(in, list)) {
    auto& files = in.ui.files;
    files.open(kDiskListFile, list, runtime::FileMode::Input);
    while (!files.eof(kDiskListFile)) {
      const std::string line = files.line_input(kDiskListFile);
      // The first three characters are the disk number and the rest is a path without drive
      // letter. With program drive C, "201\KORVINE\X.EXE" queues the units of DISK201 unless
      // C:\KORVINE\X.EXE exists.
      if (line.size() < 4) continue;
      const int disk = runtime::cint(runtime::val(line.substr(0, 3)));
      if (exists(in, s.ProgramDrive + ":" + line.substr(3))) continue;
      // Disk 201 sets SharedDiskDone[1]. The flag is set when the units are queued, before their
      // scripts have run.
      if (is_shared(disk)) s.SharedDiskDone[disk - 200] = 1;
      const std::string dir = medium + "DISK" + number_text(disk);
      progress_text(in, " HD suchen " + dir + "\\HD" + " ");
      for (std::string& unit :
           disk_units(in, dir, " 3 auszuf\x81hren ", " 2 auszuf\x81hren ", " 5 auszuf\x81hren "))
        s.UnitList.push_back(std::move(unit));
    }
    files.close(kDiskListFile);
    for (const std::string& unit : s.UnitList) {
      progress_text(in, " 4 ausf\x81hren " + unit + " ");
      install_unit(in, unit);
    }
  }
  s.UnitList.clear();
  // A program whose own number is 200 to 203 may already have been installed as a requirement of
  // another program, or by its own list just above; its disk is then not run again.
  if (is_shared(n) && s.SharedDiskDone[n - 200] != 0) return;
  s.UnitList = disk_units(in, medium + "DISK" + number_text(n), nullptr, " 5 auszuf\x81hren ",
                          " 6 auszuf\x81hren ");
  // The loop walks the member list itself, so code reached from install_unit must not change
  // UnitList.
  for (const std::string& unit : s.UnitList) install_unit(in, unit);
  s.UnitList.clear();
}

Step install_all(Installer& in) {
  InstallerState& s = in.state;
  int16_t result = 0;
  enter_korvine(in, result);
  if (result != 0) {
    in.ui.common.request.GeneralText = " VERZEICHNIS \\KORVINE KANN NICHT ANGELEGT WERDEN ";
    error_box(in);
    return_to_start_drive(in);
    return Step::ModuleScreen;
  }
  write_lines(in, "NSTARTVW", {s.ProgramDrive, s.DataDrive, s.ProgramDrive + ":\\KORVINE"});
  projshell::write_install_status(in.ui, "ASTAT.TXT", s.DataDrive, "1");
  // Modules run from 10 down to 1, the rows within a module from 1 up to 40.
  for (int16_t module = ProgramTable::kModules; module >= 1; --module) {
    for (int16_t row = 1; row <= ProgramTable::kRows; ++row) {
      const int16_t word = s.Programs.Word[ProgramTable::cell(row, module)];
      if (word >= 0) continue;
      s.CurrentModule = module;
      s.CurrentRow = row;
      // The remainder strips the list position: -1553 is -(512 x 3 + 17) and gives program 17. A
      // program marked before its module list was shown holds plain -17 and gives 17 too.
      install_program(in, (-word) % 512);
    }
  }
  // Reached even when nothing was marked, so set-up programs already waiting in the directory are
  // run in that case as well.
  run_setup_programs(in);
  return_to_start_drive(in);
  return Step::MenuLoopStart;
}

}  // namespace

std::vector<std::string> disk_units(Installer& in, const std::string& disk, const char* with_hd,
                                    const char* first, const char* others) {
  std::vector<std::string> units;
  if (exists(in, disk + "\\HD")) {
    if (with_hd) progress_text(in, with_hd + disk + " ");
    units.push_back(disk);
    return units;
  }
  std::string name;
  int16_t result = 0, high = 0, low = 0;
  const int16_t directories = 16;
  screenui::find_first_file(in.ui, result, name, high, low, directories, disk + "\\*.*");
  while (result == 0) {
    const std::string entry = entry_name(name);
    // Skips "." and "..", which a DOS directory search returns along with the real subdirectories.
    if (!entry.empty() && entry[0] != '.') units.push_back(disk + "\\" + entry);
    screenui::find_next_file(in.ui, result, name, high, low);
  }
  for (size_t i = 0; i < units.size(); ++i)
    progress_text(in, std::string(i == 0 ? first : others) + units[i] + " ");
  return units;
}

void run_setup_programs(Installer& in) {
  const std::string dir = in.state.ProgramDrive + ":\\KORVINE\\";
  for (;;) {
    // Entered every round: a set-up program may leave another drive or directory current.
    int16_t result = 0;
    enter_korvine(in, result);
    std::string name;
    int16_t high = 0, low = 0;
    const int16_t any = 255;
    screenui::find_first_file(in.ui, result, name, high, low, any, "EIN*.EXE");
    if (result != 0) return;
    const std::string program = entry_name(name);
    shell_command(in, program);
    // Deleting the program is what moves the loop on, since the same search would find it again.
    // The full path is used because the program may have changed the current directory, and the
    // test covers one that has removed itself.
    if (exists(in, dir + program)) runtime::kill(in.ui.machine.dos(), dir + program);
  }
}

void drive_status_box(Installer& in) {
  std::string text = " Ziellaufwerk f\x81r Programme  :  Ziellaufwerk f\x81r Daten  : ";
  // Positions 28 and 55 are the blanks directly before the two colons, so drive C shows as
  // "Programme C:". Rewording the text means counting them again; \x81 is a single character.
  if (!in.state.ProgramDrive.empty()) text[28] = in.state.ProgramDrive[0];
  if (!in.state.DataDrive.empty()) text[55] = in.state.DataDrive[0];
  in.ui.common.request.GeneralText = text;
  message_box(in, 10, 22);
}

Step confirmation(Installer& in) {
  auto& common = in.ui.common;
  auto& request = common.request;
  screenui::draw_screen_header(in.ui);
  drive_status_box(in);
  common.MK = 1;
  int16_t answer = 1;
  for (;;) {
    request.FieldRow = 12;
    request.FieldCol = 20;
    request.FieldValue = answer;
    request.PreviousValue = 1;
    request.FieldFormat = "INSTALLATION BEGINNEN  #";
    request.YesNo = 1;
    choose_item(in);
    answer = runtime::cint(request.FieldValue);
    const ExitKeyClass k = common.ExitKeyClass;
    if (k == ExitKeyClass::Esc || k == ExitKeyClass::PgUp) return Step::ModuleScreen;
    if (k == ExitKeyClass::Up) continue;
    // The first exit without a special key raises MK from 1 to 2 and shows the field again with
    // the answer just given; with MK at 2 such an exit goes on to the key prompt.
    if (k == ExitKeyClass::None && common.MK == 1) {
      common.MK = 2;
      continue;
    }
    bool ask_again = false;
    // Down waits for another key, Up and PgUp go back to the field, ESC gives up the installation,
    // and other keys accept the answer.
    for (;;) {
      prompt_and_wait(in);
      const ExitKeyClass w = common.ExitKeyClass;
      if (w == ExitKeyClass::Esc) return Step::ModuleScreen;
      if (w == ExitKeyClass::Down) continue;
      ask_again = w == ExitKeyClass::Up || w == ExitKeyClass::PgUp;
      break;
    }
    if (ask_again) continue;
    return answer == 1 ? Step::InstallLoop : Step::ModuleScreen;
  }
}

Step install_loop(Installer& in) {
  try {
    return install_all(in);
  } catch (...) {
    // A box left with ESC, or a run-time error whose box leads there: the module screen reads
    // its mask from the start drive.
    return_to_start_drive(in);
    // Rethrown unchanged, so the step loop can still tell a jump to a screen from a run-time
    // error.
    throw;
  }
}

}  // namespace installer
