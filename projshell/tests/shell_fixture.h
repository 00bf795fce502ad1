// A menu program's context on drive C holding the fixture project, the current directory
// \KORVINE, ProjectDir the project directory and FileNumber 2 as the menu programs set them.
#pragma once

#include <string>

#include "projshell/tests/fixture/project_fixture.h"
#include "runtime/files.h"
#include "screenui/tests/program_fixture.h"
#include "tests/support/fixture.h"

namespace projshell::testing {

class ShellTest : public screenui::testing::ProgramTest {
 public:
  explicit ShellTest(const FixtureProject& project = FixtureProject{}) {
    build_fixture_project(dir.path(), project);
    EXPECT_TRUE(machine.dos().map_drive('C', dir.path()).ok());
    machine.dos().select_drive(2);
    runtime::chdir(machine.dos(), kFixtureCurrentDir);
    ctx.common.ProjectDir = kFixtureProjectDir;
    ctx.common.FileNumber = 2;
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
};

// CR LF lines.
inline std::string crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace projshell::testing
