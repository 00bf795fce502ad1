/*
 * Checks which values is_dos_directory_path accepts: a path from the root, with or without a drive
 * letter, whose names fit DOS. A bare root, a relative path, a blank, a redirection or a trailing
 * backslash is refused.
 */
#include "installer/finish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace installer {
namespace {

TEST(Finish, OnlyADosDirectoryPathIsTakenFromSystemRoot) {
  struct Case {
    std::string value;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"C:\\WINNT", true},    {"d:\\WIN\\NT40", true},
      {"\\WINNT", true},      {"", false},
      {"C:", false},          {"C:\\", false},
      {"WINNT", false},       {"C:WINNT", false},
      {"C:\\WIN NT", false},  {"C:\\WINNT > C:\\START.BAT", false},
      {"C:\\WINNT\\", false}, {"C:\\WINDOWSNT4", false},  // longer than a DOS name
      {"1:\\WINNT", false},   {"C:\\" + std::string(70, 'A'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(is_dos_directory_path(c.value), c.taken);
  }
}

}  // namespace
}  // namespace installer
