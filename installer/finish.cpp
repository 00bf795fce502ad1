#include "installer/finish.h"

#include "installer/boxes.h"
#include "installer/durov.h"
#include "installer/install_script.h"
#include "installer/steps.h"
#include "platform/machine.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "screenui/drive_services.h"
#include "screenui/screen_header.h"

namespace installer {

namespace {

constexpr int kDestIni = 9;
constexpr int kTemplate = 8;
constexpr int kStartBatch = 7;
constexpr int kPif = 6;

// Shows a text in the error box; the box's "back" keys have nowhere to lead from the finish.
void show_error(Installer& in, const std::string& text) {
  in.ui.common.request.GeneralText = text;
  try {
    error_box(in);
  } catch (const ToModuleScreen&) {
  }
}

void show_warning(Installer& in, const std::string& text) {
  in.ui.common.request.GeneralText = text;
  try {
    warning_box(in);
  } catch (const ToModuleScreen&) {
  }
}

void enter(Installer& in, const std::string& path) {
  int16_t result = 0;
  screenui::make_and_enter_path(in.ui, result, path);
}

void write_nt_files(Installer& in) {
  const std::string p = in.state.ProgramDrive;
  const char letter = p[0];
  auto& files = in.ui.files;
  shell_command(in,
                "COPY " + in.state.StartDrive + "\\KORVINE\\DISKNT\\*.* " + p + ":\\KORVINE > NUL");

  files.open(kTemplate, p + ":\\KORVINE\\STARTNT.XXX", runtime::FileMode::Input);
  files.open(kStartBatch, p + ":\\STARTNT.BAT", runtime::FileMode::Output);
  while (!files.eof(kTemplate)) {
    std::string line = files.line_input(kTemplate);
    for (char& c : line)
      if (c == '?') c = letter;
    files.print(kStartBatch, {line});
  }
  files.close(kTemplate);
  files.close(kStartBatch);

  // Without SYSTEMROOT the copy has no source and is left out without a word, as a COPY from a
  // missing folder would fail quietly; a value that is not a plain DOS path never reaches the
  // command line and is reported.
  const auto root = in.ui.machine.dos().environment().get("SYSTEMROOT");
  if (root && !root->empty()) {
    if (is_dos_directory_path(*root))
      shell_command(
          in, "COPY " + *root + "\\system32\\AUTOEXEC.NT " + p + ":\\KORVINE\\AUTOEXEC.KVX > NUL");
    else
      show_warning(in, kSystemRootRefused);
  }

  files.open(kPif, p + ":\\KORVINE\\KORVINE.PIF", runtime::FileMode::Random, 1);
  const int32_t length = files.lof(kPif);
  for (int32_t record = 1; record <= length; ++record)
    if (files.get(kPif, record) == "?") files.put(kPif, record, std::string(1, letter));
  files.close(kPif);

  runtime::kill(in.ui.machine.dos(), p + ":\\KORVINE\\*.XXX");
}

bool passed_over(int number) {
  return number == runtime::kBadFileNumber || number == runtime::kFileNotFound ||
         number == runtime::kFileAlreadyOpen || number == runtime::kDeviceUnavailable ||
         number == runtime::kPathNotFound;
}

// Removes C:\VORIDAN when its marker opens. The five "not there" errors are passed over; any
// other error is reported and the finish goes on to its end.
void remove_work_directory(Installer& in) {
  platform::dos::Dos& dos = in.ui.machine.dos();
  auto& files = in.ui.files;
  auto attempt = [&](auto&& action) {
    try {
      action();
      return true;
    } catch (const runtime::RuntimeError& e) {
      if (!passed_over(e.number())) {
        show_error(in, error_text(e.number(), 0));
        throw;
      }
      return false;
    }
  };
  try {
    if (!attempt([&] { files.open(kDestIni, "C:\\VORIDAN\\CDROM.TXT", runtime::FileMode::Input); }))
      return;
    files.close(kDestIni);
    // RMDIR refuses a directory that is current on its drive; the front end leaves C: there.
    const auto current = dos.current_directory(2);
    if (current.ok() && (current.value == "VORIDAN" || current.value.rfind("VORIDAN\\", 0) == 0))
      (void)dos.change_directory("C:\\");
    attempt([&] { runtime::kill(dos, "C:\\VORIDAN\\*.*"); });
    attempt([&] { runtime::rmdir(dos, "C:\\VORIDAN"); });
  } catch (const runtime::RuntimeError&) {
  }
}

}  // namespace

bool is_dos_directory_path(const std::string& path) {
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    const char d = rest[0];
    if (!((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z'))) return false;
    rest = rest.substr(2);
  }
  if (rest.size() < 2 || rest[0] != '\\' || path.size() > 64) return false;
  size_t start = 1;
  while (start <= rest.size()) {
    size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    const std::string name = rest.substr(start, end - start);
    if (!platform::dos::Dos::is_valid_name(name)) return false;
    start = end + 1;
  }
  return true;
}

int finish(Installer& in) {
  InstallerState& s = in.state;
  platform::dos::Dos& dos = in.ui.machine.dos();
  // An end before the first menu-loop start (low memory) has no drives chosen yet.
  if (s.ProgramDrive.empty()) s.ProgramDrive = "C";
  if (s.StartDrive.empty()) {
    s.StartDriveNumber = static_cast<int16_t>(dos.current_drive());
    s.StartDrive = std::string(1, static_cast<char>('A' + s.StartDriveNumber)) + ":";
  }
  // A failure here (a missing NT template, say) is shown once; the finish then goes on to
  // its end instead of being entered again.
  try {
    screenui::draw_screen_header(in.ui);
    select_drive_letter(in, s.ProgramDrive);
    auto& files = in.ui.files;
    files.open(kDestIni, "C:\\DEST.INI", runtime::FileMode::Output);
    files.print(kDestIni, {"[Dest]"});
    files.print(kDestIni, {"KORVINE=" + s.ProgramDrive.substr(0, 1) + "\r"});
    files.close(kDestIni);
    if (s.NtMode == "NT") write_nt_files(in);
  } catch (const runtime::RuntimeError& e) {
    in.ui.files.close_all();
    show_error(in, error_text(e.number(), 0));
  }
  enter(in, "\\KORVINE");
  remove_work_directory(in);
  enter(in, "\\");
  const int16_t mode = 2;
  int16_t drive = s.StartDriveNumber;
  screenui::select_drive(in.ui, mode, drive);
  enter(in, "\\");
  in.ui.files.close_all();
  return 0;
}

}  // namespace installer
