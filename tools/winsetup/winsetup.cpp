#include "tools/winsetup/winsetup.h"

#include <array>
#include <string>

#include "platform/machine.h"
#include "platform/windows/api.h"
#include "platform/windows/setup_toolkit.h"

namespace tools::winsetup {

namespace {

namespace win = platform::windows;

constexpr const char* kDestIni = "c:\\dest.ini";
constexpr const char* kGroupTitle = "Dravenholt Korvine";
constexpr const char* kIconSource = "\\korvine\\disknt\\korvine.ico";
constexpr size_t kGroupFileBuffer = 80;
constexpr int kToolkitFailureExit = 1;

// Whether the language run time can open the file for reading.
bool can_open(platform::Machine& m, const std::string& path) {
  auto opened = m.dos().open(path, platform::dos::OpenMode::Read);
  if (!opened.ok()) return false;
  m.dos().close(opened.value);
  return true;
}

// The icon copy: from the current drive's medium to the program drive, expanded when the
// medium holds it compressed. The target is only made when the source can be read, so a
// missing source leaves no empty icon behind.
void copy_icon(platform::Machine& m, const std::string& icon) {
  win::OfStruct source_info, target_info;
  int source = win::LZOpenFile(m, kIconSource, source_info, win::kOfRead);
  if (source < 0) return;
  int target = win::LZOpenFile(m, icon, target_info, win::kOfCreate);
  int32_t copied = win::LZCopy(m, source, target);
  win::LZClose(m, source);
  win::LZClose(m, target);
  // A damaged icon on the medium leaves no empty icon file, which would block a later copy.
  if (copied < 0 && target >= 0) m.dos().remove(icon);
}

int install_program_group(platform::Machine& m) {
  bool failed = false;

  std::array<char, 20> drive{};
  win::GetPrivateProfileString(m, "Dest", "KORVINE", "#", drive, kDestIni);
  drive[1] = '\0';
  if (std::string(drive.data()) == "#") failed = true;

  std::array<char, 20> os{};
  win::GetPrivateProfileString(m, "Dest", "OS", "NoNT", os, kDestIni);
  bool batch_start = std::string(os.data()) == "NoNT";
  std::string command = batch_start ? win::wsprintf("%s:\\start.bat", {drive.data()})
                                    : win::wsprintf("%s:\\KORVINE\\KORVINE.PIF", {drive.data()});
  const char* item = batch_start ? "KORvine" : "KORvineNT";
  std::string icon = win::wsprintf("%s:\\korvine\\korvine.ico", {drive.data()});

  if (!can_open(m, command)) failed = true;
  if (!failed && !can_open(m, icon)) copy_icon(m, icon);

  std::array<char, kGroupFileBuffer> windir{};
  uint16_t length = win::GetWindowsDirectory(m, windir);
  if (length == 0 || length > kGroupFileBuffer) failed = true;
  std::string group_file = std::string(windir.data()) + "\\korvine.grp";
  // The group file's path has to fit its buffer; a longer one installs nothing.
  if (group_file.size() > kGroupFileBuffer) failed = true;

  if (!failed) {
    win::SetupToolkit kit(m);
    try {
      kit.InitSetup(" ");
      kit.install_create_group(kGroupTitle, group_file.c_str(), 0);
      kit.ShowProgmanGroup(kGroupTitle, 1, 0);
      kit.CreateProgmanItem(kGroupTitle, item, command.c_str(), icon.c_str(), 1024);
      kit.TERMINATEFRAME();
    } catch (const win::SetupStop&) {
      return kToolkitFailureExit;
    }
  }

  // The delete's result (0, or the run time's -1) is the exit code.
  int removed = m.dos().remove(kDestIni).ok() ? 0 : -1;
  return removed & 0xFF;
}

}  // namespace

int main(platform::shell::ProgramContext& context) {
  return install_program_group(context.machine);
}

}  // namespace tools::winsetup
