// A menu program's context on drive C holding the fixture project, the current directory
// \KORVINE, ProjectDir the project directory and FileNumber 2 as the menu programs set them;
// its keyboard is fed one key at a time from a list, and when the list is used up the input
// ends (a waiting field then ends as ESC ends it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/bios_keys.h"
#include "platform/shell/program.h"
#include "projshell/tests/fixture/project_fixture.h"
#include "runtime/files.h"
#include "screenui/frame_service.h"
#include "screenui/tests/program_fixture.h"
#include "tests/support/fixture.h"

namespace projshell::testing {

using Keys = std::vector<platform::io::Key>;
inline Keys typed(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(platform::host::key_for_char(uint8_t(c)));
  return keys;
}
inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline const platform::io::Key kEnter{0x1C, 0x0D}, kEsc{0x01, 0x1B}, kPgDn{0x51, 0}, kPgUp{0x49, 0},
    kUp{0x48, 0}, kDown{0x50, 0};

class ShellTest : public screenui::testing::ProgramTest {
 public:
  explicit ShellTest(const FixtureProject& project = FixtureProject{}) {
    build_fixture_project(dir.path(), project);
    EXPECT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
    machine.dos().select_drive(2);
    runtime::chdir(machine.dos(), kFixtureCurrentDir);
    ctx.common.ProjectDir = kFixtureProjectDir;
    ctx.common.FileNumber = 2;
    ctx.common.pointer.TextRows = 25;
    ctx.common.pointer.PtrLastRow = ctx.common.pointer.PtrLastCol = 1;
    ctx.common.ClockMode = -1;
    ctx.common.request.ValueKinds1 = ctx.common.request.ValueKinds2 = -1;
    machine.set_idle_handler([this] {
      // Reading the screen is slow: it is read again only when the picture may have changed.
      if (screens.empty() || machine.vga().generation() != screen_generation) {
        screen_generation = machine.vga().generation();
        std::vector<std::string> now = text();
        if (screens.empty() || screens.back() != now) screens.push_back(std::move(now));
      }
      if (!pending.empty()) {
        machine.keyboard().push(pending.front());
        pending.erase(pending.begin());
        return;
      }
      machine.set_input_ended(true);
    });
  }

  // A frame_service call in the input pass with keys; the returned code, or nullopt when the
  // service ended the program.
  std::optional<float> run(float code, const Keys& keys = {}, float arg = 0) {
    pending = keys;
    machine.set_input_ended(false);
    ctx.common.MK = 2;
    try {
      screenui::frame_service(ctx, code, arg);
    } catch (const platform::shell::ProgramExit&) {
      return std::nullopt;
    }
    last_arg = arg;
    return code;
  }
  // The launcher's mouse as the pointing device, the pointer in the middle of the screen.
  void use_mouse() { screenui::testing::use_launcher_mouse(machine, ctx.common.pointer); }

  // Whether some screen the program waited on showed text.
  bool shown(const std::string& needle) const {
    for (const auto& screen : screens)
      for (const std::string& row : screen)
        if (row.find(needle) != std::string::npos) return true;
    return false;
  }

  // Host files: "KORVINE/ARBI", and project files by their name alone.
  std::string file(const std::string& rel) { return dir.read(rel); }
  std::string project_file(const std::string& name) { return dir.read("KORVINE/1/D1/" + name); }
  void put(const std::string& rel, const std::string& bytes) { dir.write(rel, bytes); }
  void put_project_file(const std::string& name, const std::string& bytes) {
    dir.write("KORVINE/1/D1/" + name, bytes);
  }
  bool any_file_open() {
    for (int n = 1; n <= runtime::FileTable::kMaxNumber; ++n)
      if (ctx.files.is_open(n)) return true;
    return false;
  }

  testsupport::TempDir dir;
  Keys pending;
  std::vector<std::vector<std::string>> screens;
  float last_arg = 0;
  uint64_t screen_generation = 0;  // of the picture read last into screens
};

// CR LF lines.
inline std::string crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace projshell::testing
