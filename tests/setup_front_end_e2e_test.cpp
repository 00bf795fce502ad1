// The set-up front end TAMBEL run headless in korvine-pc from the sample medium: the whole
// chain of the medium's INSTALL.BAT (front end, installer, program group, remover, text mode),
// and the front end's bad input (no mask file, no drive C:).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/windows/group_file.h"
#include "tests/support/fixture.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::Outcome;
using testsupport::slurp;

class FrontEnd : public ::testing::Test {
 protected:
  FrontEnd() {
    c = tmp.mkdir("c");
    e = tmp.mkdir("e");
    d = tmp.path() / "d";
    const std::string make = std::string("bash '") + KORVINE_SOURCE_DIR +
                             "/samples/make_medium.sh' '" + d.string() + "'";
    if (std::system(make.c_str()) != 0) ADD_FAILURE() << "cannot build the sample medium";
  }
  Outcome run(const std::string& keys, std::vector<std::string> args, bool with_c = true) {
    tmp.write("keys", keys);
    std::vector<std::string> all = {"--mouse", "none", "--drive", "D=" + d.string(),
                                    "--drive", "E=" + e.string(), "--cd", "D",
                                    "--keys", (tmp.path() / "keys").string(),
                                    "--log", (tmp.path() / "log").string(),
                                    "--snap-dir", (tmp.path() / "snaps").string()};
    if (with_c) all.insert(all.end(), {"--drive", "C=" + c.string()});
    all.insert(all.end(), args.begin(), args.end());
    return testsupport::run_program(KORVINE_PC, all);
  }
  testsupport::TempDir tmp;
  fs::path c, d, e;
};

// The medium's INSTALL.BAT under Windows 3.1 from samples/install.keys: the front end's
// second button, the installation, the program group from C:\DEST.INI, C:\VORIDAN gone and
// the text mode at the end.
TEST_F(FrontEnd, TheWholeChainFromTheMedium) {
  tmp.write("c/WINDOWS/PROGMAN.INI", "[Groups]\r\n");
  const Outcome r =
      run(slurp(fs::path(KORVINE_SOURCE_DIR) / "samples/install.keys"), {"INSTALL.BAT"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string log = slurp(tmp.path() / "log");
  EXPECT_THAT(log, HasSubstr("MD C:\\VORIDAN\nCOPY \\KORVINE\\VORIDAN\\*.* C:\\VORIDAN >NUL\n"
                             "CD \\VORIDAN\n"));
  EXPECT_TRUE(fs::exists(c / "KORVINE/RAHMEN/RAHMEN.EXE"));
  EXPECT_TRUE(fs::exists(e / "KORVINE/DATEN/BEISPIEL.DAT"));
  EXPECT_FALSE(fs::exists(c / "DEST.INI"));  // taken by the program-group set-up
  const auto group = platform::windows::decode_group(slurp(c / "WINDOWS/KORVINE.GRP"));
  ASSERT_TRUE(group);
  EXPECT_EQ(group->name, "Dravenholt Korvine");
  EXPECT_FALSE(fs::exists(c / "VORIDAN"));
  EXPECT_THAT(log, HasSubstr("\nTEXTMODE\n"));
  // The header text in the key line's middle field (columns 21-60), the title centred.
  EXPECT_THAT(slurp(tmp.path() / "snaps/front-end.txt"),
              HasSubstr("\n HILFE=F1  ENDE=ESC           KORVINE SETUP V 3.50           "));
  EXPECT_THAT(slurp(tmp.path() / "snaps/front-end.txt"), HasSubstr("Manuelle Installation"));
}

// Button 1: the batch file skips the installer; nothing is written to C:.
TEST_F(FrontEnd, ManualInstallationSkipsTheInstaller) {
  const Outcome r = run("expect \"Manuelle Installation\"\nkey Alt+M\n", {"INSTALL.BAT"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::is_empty(c));
  EXPECT_THAT(slurp(tmp.path() / "log"), Not(HasSubstr("quensal")));
}

// Without TAMBEL.MSK: the error window (after GRAFMODE, as the medium starts the program), then
// the end of the chain through CHAIN.BAT; the exit code is 0.
TEST_F(FrontEnd, MissingMaskFileEndsTheChain) {
  fs::remove(d / "TAMBEL.MSK");
  tmp.write("d/FRONT.BAT", "GRAFMODE\r\nTAMBEL\r\n");
  const Outcome r = run("expect \"TAMBEL.MSK\"\nsnap no-mask\nkey Enter\n", {"FRONT.BAT"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(slurp(tmp.path() / "snaps/no-mask.txt"),
              HasSubstr("beim \xc3\x96" "ffnen von  TAMBEL.MSK  - ERROR=     2"));
  EXPECT_EQ(slurp(d / "CHAIN.BAT"),
            std::string(30, ' ') + "\r\n" + std::string(30, ' ') + "\r\n");
  EXPECT_FALSE(fs::exists(c / "VORIDAN"));
}

// Without drive C: the marker cannot be written: the run-time error stays on the screen until
// a key is pressed, nothing is copied, the installer never starts, the medium keeps its files
// and the chain ends with the text mode.
TEST_F(FrontEnd, NoDriveCEndsOnARunTimeErrorAndCopiesNothing) {
  const std::vector<std::string> before = testsupport::files_with_bytes(d);
  const Outcome r = run(
      "expect \"Installation vorbereiten\"\nkey Alt+I\nexpect \"Run-time error 68\"\n"
      "snap no-drive-c\nkey Enter\n",
      {"INSTALL.BAT"}, false);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string log = slurp(tmp.path() / "log");
  EXPECT_THAT(log, HasSubstr("\nMD C:\\VORIDAN\n"));
  EXPECT_THAT(log, Not(HasSubstr("COPY")));
  EXPECT_THAT(log, Not(HasSubstr("CD \\VORIDAN")));
  EXPECT_THAT(log, Not(HasSubstr("CDINSTALL")));
  EXPECT_THAT(log, HasSubstr("\nTEXTMODE\n"));
  EXPECT_THAT(slurp(tmp.path() / "snaps/no-drive-c.txt"),
              HasSubstr("Die Installation wurde nicht vorbereitet."));
  // The program end writes its CHAIN.BAT into the current directory; nothing else changes.
  std::vector<std::string> after = testsupport::files_with_bytes(d);
  after.erase(std::remove_if(after.begin(), after.end(),
                             [](const std::string& f) { return f.rfind("CHAIN.BAT ", 0) == 0; }),
              after.end());
  EXPECT_EQ(after, before);
}

}  // namespace
