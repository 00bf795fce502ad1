// Writes the fixture project of the shell's tests for a run of MENUTEST outside the test
// programs (the window test): menutest-fixture FOLDER POSITIONS makes FOLDER the folder of
// drive C with POSITIONS positions "POS n" of program F.078 and MENUTEST.EXE.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "projshell/tests/fixture/project_fixture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: menutest-fixture FOLDER POSITIONS\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const int positions = std::atoi(argv[2]);
  if (positions < 0 || positions > 2000) {
    std::fprintf(stderr, "menutest-fixture: POSITIONS must be 0 to 2000\n");
    return 2;
  }
  projshell::testing::FixtureProject p;
  p.directory_records = positions / 20 + 1;
  for (int n = 1; n <= positions; ++n)
    p.positions.push_back({n, "POS " + std::to_string(n), "F.078", false});
  projshell::testing::build_fixture_project(root, p);
  std::ofstream(root / "KORVINE" / "MENUTEST.EXE", std::ios::binary)
      << "KORVINE-PC PROGRAM MENUTEST\r\n";
  return 0;
}
