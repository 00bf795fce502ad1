// The installer CDINSTALL run headless in korvine-pc from the sample medium (samples/medium),
// started by the medium's INSTALL.BAT: the installed trees on the program and data drives, the
// hand-over files, the command log, the printer stream and the ways out of the installer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/windows/group_file.h"
#include "tests/support/fixture.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

using testsupport::Outcome;
using testsupport::slurp;

Outcome spawn(const std::vector<std::string>& args) {
  return testsupport::run_program(KORVINE_PC, args);
}

// The files below a host folder, as relative paths with "/", sorted.
std::vector<std::string> tree(const fs::path& root) {
  std::vector<std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// Key-script pieces of the installer's screens (headless without a mouse, so Enter marks).
std::string mark(int module, int programs) {
  std::string s = "type " + std::to_string(module) + "\nkey Enter\n";
  for (int i = 0; i < programs; ++i) s += "key Enter\n";
  return s + "key Esc\n";
}
const std::string kInstall =
    "type 13\nkey Enter\nexpect \"INSTALLATION BEGINNEN\"\nkey Enter\nkey Enter\n";
const std::string kYes = "expect \"Beispiele installieren\"\nkey Enter\nkey Enter\n";
const std::string kNo = "expect \"Beispiele installieren\"\ntype N\nkey Enter\nkey Enter\n";
const std::string kEnterWait = "expect \"Weiter mit der Eingabetaste\"\nkey Enter\n";
const std::string kLeave = "expect \"INSTALLATION STARTEN\"\nkey Esc\n";

// A fresh workstation: C: and E: empty, D: the sample medium (current drive).
class Installation : public ::testing::Test {
 protected:
  Installation() {
    c = tmp.mkdir("c");
    e = tmp.mkdir("e");
    d = tmp.path() / "d";
    const std::string make = std::string("bash '") + KORVINE_SOURCE_DIR +
                             "/samples/make_medium.sh' '" + d.string() + "'";
    if (std::system(make.c_str()) != 0) ADD_FAILURE() << "cannot build the sample medium";
  }

  // Runs "INSTALL.BAT <words>" with the key script; options go in front. A script that does
  // not answer the set-up front end gets its second button (prepare the installation) first.
  Outcome install(const std::string& keys, const std::string& words = "",
                  std::vector<std::string> options = {}) {
    const std::string front_end = "expect \"Installation vorbereiten\"\nkey Alt+I\n";
    tmp.write("keys", keys.find("key Alt+I") == std::string::npos ? front_end + keys : keys);
    std::vector<std::string> args = {"--mouse",   "none",
                                     "--drive",   "C=" + c.string(),
                                     "--drive",   "D=" + d.string(),
                                     "--drive",   "E=" + e.string(),
                                     "--cd",      "D",
                                     "--keys",    (tmp.path() / "keys").string(),
                                     "--log",     (tmp.path() / "log").string(),
                                     "--printer", (tmp.path() / "printer").string(),
                                     "--clock",   "1996-05-01 09:00:00"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("INSTALL.BAT");
    if (!words.empty()) args.push_back(words);
    return spawn(args);
  }

  // The command lines the installer ran (everything after the probe).
  std::vector<std::string> installer_log() {
    std::vector<std::string> lines;
    std::string all = slurp(tmp.path() / "log"), line;
    bool after = false;
    for (char ch : all) {
      if (ch != '\n') {
        line += ch;
        continue;
      }
      if (after && line.rfind("REM ", 0) == 0) break;  // the start batch goes on
      if (after) lines.push_back(line);
      if (line == "quensal.exe") after = true;
      line.clear();
    }
    return lines;
  }
  int count_in_log(const std::string& needle) {
    const std::vector<std::string> lines = installer_log();
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(needle) != std::string::npos;
    }));
  }

  std::string read_c(const std::string& rel) { return slurp(c / rel); }

  testsupport::TempDir tmp;
  fs::path c, d, e;
};

const std::string kDestIniC = "[Dest]\r\nKORVINE=C\r\r\n";

TEST_F(Installation, FullInstallationFromTheSampleMedium) {
  const Outcome r = install(slurp(fs::path(KORVINE_SOURCE_DIR) / "samples/install.keys"));
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_THAT(
      tree(c),
      ElementsAre("DEST.INI", "KORVINE/ARBI", "KORVINE/ASTAT.TXT", "KORVINE/AUSG.EXE",
                  "KORVINE/BALKEN.PLT",
                  "KORVINE/BASIS.DAT", "KORVINE/BASIS/BAUSTOFF.TAB", "KORVINE/BASIS/HOLZ.TAB",
                  "KORVINE/BCONF", "KORVINE/BIBV.EXE", "KORVINE/CAD/CAD.EXE", "KORVINE/CAD/CAD.INI",
                  "KORVINE/CAD/PLOT.CFG", "KORVINE/CAD/SYMBOLE/SYM1.SYM", "KORVINE/CMDLAUNC.EXE",
                  "KORVINE/DLT/BEISP/BEISPA.POS", "KORVINE/DLT/BEISP/BEISPB.POS",
                  "KORVINE/DLT/DLT.CFG", "KORVINE/DLT/DLT.EXE", "KORVINE/DLT/DLT.HLP",
                  "KORVINE/GRAFMODE.EXE", "KORVINE/HOLZ/HOLZ.EXE", "KORVINE/KETTENDE.TXT",
                  "KORVINE/MASKTEST.EXE", "KORVINE/MASKTEST.HLP", "KORVINE/MASKTEST.MSK",
                  "KORVINE/MASKTEST.NUM", "KORVINE/MENUTEST.BAT", "KORVINE/MENUTEST.EXE", "KORVINE/MENUTEST.HLP",
                  "KORVINE/MENUTEST.NUM", "KORVINE/NSTARTVW", "KORVINE/PELVO.EXE",
                  "KORVINE/PKUNZIP.EXE", "KORVINE/PRONAME", "KORVINE/RAHMEN/PROFILE.TAB",
                  "KORVINE/RAHMEN/RAHMEN.EXE", "KORVINE/RAHMEN/RAHMEN.INI", "KORVINE/STA1.EXE",
                  "KORVINE/STAPCOM",
                  "KORVINE/START.BAT", "KORVINE/TEXTMODE.EXE", "KORVINE/VERSV", "MEMTEST.TMP",
                  "START.BAT"));
  // The example project of the suite's programs on the data drive.
  EXPECT_THAT(tree(e), ElementsAre("KORVINE/1/$.NAM", "KORVINE/1/D1/PLANN", "KORVINE/1/D1/POSITN",
                                   "KORVINE/1/D1/STEUERN", "KORVINE/DATEN/BEISPIEL.DAT"));
  // The work directory is gone although the batch file left C: in it.
  EXPECT_FALSE(fs::exists(c / "VORIDAN"));
  EXPECT_EQ(read_c("DEST.INI"), kDestIniC);
  EXPECT_EQ(read_c("KORVINE/NSTARTVW"), "C\r\nE\r\nC:\\KORVINE\r\n");
  EXPECT_EQ(read_c("KORVINE/ASTAT.TXT"), "E\r\n1\r\n");
  // Both set-up programs ran, the one left behind by the first in a later round, and are gone.
  EXPECT_EQ(read_c("KORVINE/CAD/CAD.INI"), "[CAD]\r\nPLOTTER=1\r\n");
  EXPECT_EQ(read_c("KORVINE/RAHMEN/RAHMEN.INI"), "RAHMEN=1\r\n");
  EXPECT_EQ(slurp(e / "KORVINE/DATEN/BEISPIEL.DAT"), slurp(d / "KORVINE/DISK7/B/BEISPIEL.DAT"));

  // Module 5 first, module 1 last; the shared disk 201 before program 7's own units.
  EXPECT_THAT(
      installer_log(),
      ElementsAre(
          "COPY D:\\KORVINE\\DISK21\\HOLZ.EXE C:\\KORVINE\\HOLZ\\ > NUL",
          "COPY D:\\KORVINE\\DISK201\\BASIS.DAT C:\\KORVINE\\ > NUL",
          "COPY D:\\KORVINE\\DISK201\\PKUNZIP.EXE C:\\KORVINE\\ > NUL",
          "C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK201\\BASIS.ZIP \\KORVINE\\BASIS > NUL",
          "C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK201\\SUITE.ZIP \\KORVINE > NUL",
          "COPY D:\\KORVINE\\DISK201\\START.BAT C:\\ > NUL",
          "COPY D:\\KORVINE\\DISK7\\A\\DLT.EXE C:\\KORVINE\\DLT\\ > NUL",
          "COPY D:\\KORVINE\\DISK7\\A\\DLT.HLP C:\\KORVINE\\DLT\\ > NUL",
          "C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK7\\A\\BEISP.ZIP \\KORVINE\\DLT\\BEISP > NUL",
          "COPY D:\\KORVINE\\DISK7\\A\\DLT.CFG C:\\KORVINE\\DLT\\ > NUL",
          // The data copy's command line starts with a blank; the log shows the command.
          "COPY D:\\KORVINE\\DISK7\\B\\BEISPIEL.DAT E:\\KORVINE\\DATEN\\ > NUL",
          "C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK7\\B\\PROJEKT.ZIP \\KORVINE\\1 > NUL",
          "C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK12\\RAHMEN.ZIP \\KORVINE\\RAHMEN > NUL",
          "COPY D:\\KORVINE\\DISK12\\EIN12.EXE C:\\KORVINE\\ > NUL", "EIN12.EXE",
          "ECHO RAHMEN=1> RAHMEN\\RAHMEN.INI",
          "COPY D:\\KORVINE\\DISK1\\PKUNZIP.EXE C:\\KORVINE\\ > NUL",
          "C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK1\\CAD.ZIP \\KORVINE\\CAD > NUL",
          "COPY D:\\KORVINE\\DISK1\\EIN1.EXE C:\\KORVINE\\ > NUL",
          "COPY D:\\KORVINE\\DISK1\\EIN2.TPL C:\\KORVINE\\CAD\\ > NUL", "EIN1.EXE",
          "COPY CAD\\EIN2.TPL EIN2.EXE > NUL", "DEL CAD\\EIN2.TPL", "ECHO [CAD]> CAD\\CAD.INI",
          "EIN2.EXE", "ECHO PLOTTER=1>> CAD\\CAD.INI"));
}

TEST_F(Installation, TheProgramGroupSetUpAfterTheInstallation) {
  ASSERT_EQ(install(slurp(fs::path(KORVINE_SOURCE_DIR) / "samples/install.keys")).code, 0);
  tmp.write("c/WINDOWS/PROGMAN.INI", "[Groups]\r\n");
  tmp.write("c/WINDOWS/TOVRIN.EXE", "KORVINE-PC PROGRAM TOVRIN\r\n");
  const Outcome r = spawn({"--drive", "C=" + c.string(), "--drive", "D=" + d.string(), "--cd", "D",
                           "C:\\WINDOWS\\TOVRIN.EXE"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(c / "DEST.INI"));
  EXPECT_EQ(read_c("KORVINE/KORVINE.ICO"), slurp(d / "KORVINE/DISKNT/KORVINE.ICO"));
  const auto group = platform::windows::decode_group(read_c("WINDOWS/KORVINE.GRP"));
  ASSERT_TRUE(group);
  EXPECT_EQ(group->name, "Dravenholt Korvine");
  ASSERT_EQ(group->items.size(), 1u);
  EXPECT_EQ(group->items[0].title, "KORvine");
  EXPECT_EQ(group->items[0].command, "C:\\start.bat");
}

TEST_F(Installation, TraceLevelTwoPrintsEveryProgressText) {
  const Outcome r = install(mark(5, 1) + mark(3, 2) + kInstall + kYes + kEnterWait + kLeave, "2");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string u = "\x81";  // u umlaut in code page 437
  const std::string expected =
      " 1 suchen von D:\\KORVINE\\DISK21\\HD \r\n"
      " CD/MD \\KORVINE\\HOLZ \r\n"
      " COPY D:\\KORVINE\\DISK21\\HOLZ.EXE C:\\KORVINE\\HOLZ\\ > NUL \r\n"
      " HD suchen D:\\KORVINE\\DISK201\\HD \r\n"
      " 3 auszuf" +
      u +
      "hren D:\\KORVINE\\DISK201 \r\n"
      " HD suchen D:\\KORVINE\\DISK200\\HD \r\n"
      " 4 ausf" +
      u +
      "hren D:\\KORVINE\\DISK201 \r\n"
      " 1 suchen von D:\\KORVINE\\DISK201\\HD \r\n"
      " CD/MD \\KORVINE \r\n"
      " COPY D:\\KORVINE\\DISK201\\BASIS.DAT C:\\KORVINE\\ > NUL \r\n"
      " COPY D:\\KORVINE\\DISK201\\PKUNZIP.EXE C:\\KORVINE\\ > NUL \r\n"
      " CD/MD \\KORVINE\\BASIS \r\n"
      " C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK201\\BASIS.ZIP \\KORVINE\\BASIS > NUL \r\n"
      " C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK201\\SUITE.ZIP \\KORVINE > NUL \r\n"
      " COPY D:\\KORVINE\\DISK201\\START.BAT C:\\ > NUL \r\n"
      " 5 auszuf" +
      u +
      "hren D:\\KORVINE\\DISK7\\A \r\n"
      " 6 auszuf" +
      u +
      "hren D:\\KORVINE\\DISK7\\B \r\n"
      " 1 suchen von D:\\KORVINE\\DISK7\\A\\HD \r\n"
      " CD/MD \\KORVINE\\DLT \r\n"
      " COPY D:\\KORVINE\\DISK7\\A\\DLT.EXE C:\\KORVINE\\DLT\\ > NUL \r\n"
      " COPY D:\\KORVINE\\DISK7\\A\\DLT.HLP C:\\KORVINE\\DLT\\ > NUL \r\n"
      " CD/MD \\KORVINE\\DLT\\BEISP \r\n"
      " C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK7\\A\\BEISP.ZIP \\KORVINE\\DLT\\BEISP > NUL \r\n"
      " label nr. 2 \r\n"
      " label nr. 3 \r\n"
      " IF EXIST \\KORVINE\\BASIS.DAT \r\n"
      " COPY D:\\KORVINE\\DISK7\\A\\DLT.CFG C:\\KORVINE\\DLT\\ > NUL \r\n"
      " label nr. 5 \r\n"
      " label nr. 6 \r\n"
      " 1 suchen von D:\\KORVINE\\DISK7\\B\\HD \r\n"
      " Auf C wechseln \r\n"
      " CD/MD \\KORVINE\\DATEN \r\n"
      "  COPY D:\\KORVINE\\DISK7\\B\\BEISPIEL.DAT C:\\KORVINE\\DATEN\\ > NUL \r\n"
      " CD/MD \\KORVINE\\1\\D1 \r\n"
      " C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK7\\B\\PROJEKT.ZIP \\KORVINE\\1 > NUL \r\n"
      " Auf C wechseln \r\n"
      // Program 12 lists disk 201 too, but its check file is there now.
      " 1 suchen von D:\\KORVINE\\DISK12\\HD \r\n"
      " CD/MD \\KORVINE\\RAHMEN \r\n"
      " C:\\KORVINE\\PKUNZIP -o D:\\KORVINE\\DISK12\\RAHMEN.ZIP \\KORVINE\\RAHMEN > NUL \r\n"
      " COPY D:\\KORVINE\\DISK12\\EIN12.EXE C:\\KORVINE\\ > NUL \r\n";
  EXPECT_EQ(slurp(tmp.path() / "printer"), expected);
}

TEST_F(Installation, WindowsNtModePutsTheStartFilesInPlace) {
  tmp.write("c/WINNT/SYSTEM32/AUTOEXEC.NT", "REM NT-Startdatei\r\nLH NLSFUNC\r\n");
  const Outcome r =
      install(mark(5, 1) + kInstall + kLeave, "NT", {"--env", "SYSTEMROOT=C:\\WINNT"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(read_c("STARTNT.BAT"),
            "@ECHO OFF\r\nC:\r\nCD \\KORVINE\r\nC:\\KORVINE\\START.BAT C\r\n");
  EXPECT_EQ(read_c("KORVINE/AUTOEXEC.KVX"), read_c("WINNT/SYSTEM32/AUTOEXEC.NT"));
  EXPECT_EQ(read_c("KORVINE/KORVINE.ICO"), slurp(d / "KORVINE/DISKNT/KORVINE.ICO"));
  const std::string before = slurp(d / "KORVINE/DISKNT/KORVINE.PIF");
  const std::string after = read_c("KORVINE/KORVINE.PIF");
  ASSERT_EQ(before.size(), 545u);
  ASSERT_EQ(after.size(), 545u);
  std::vector<size_t> changed, questions;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == '?') questions.push_back(i);
    if (before[i] != after[i]) {
      changed.push_back(i);
      EXPECT_EQ(after[i], 'C') << "byte " << i;
    }
  }
  EXPECT_EQ(questions.size(), 3u);
  EXPECT_EQ(changed, questions);
  for (const std::string& f : tree(c)) EXPECT_THAT(f, Not(HasSubstr(".XXX")));
  EXPECT_EQ(read_c("DEST.INI"), kDestIniC);
}

TEST_F(Installation, AFailureInsideTheFinishIsShownOnceAndTheInstallerEnds) {
  struct Case {
    const char* what;
    std::string keys;  // up to the finish
    bool remove_template;
  };
  const std::vector<Case> cases = {
      {"the start template missing on the medium", mark(5, 1) + kInstall + kLeave, true},
      // Nothing installed: the copy of the NT files makes a file named C:\KORVINE.
      {"nothing installed", kLeave, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove_all(c);
    fs::create_directory(c);
    if (k.remove_template) fs::remove(d / "KORVINE/DISKNT/STARTNT.XXX");
    // One Enter for the error box: a second box would find no key and fail the run.
    const Outcome r =
        install(k.keys + "expect \"FEHLER\"\nkey Enter\n", "NT", {"--env", "SYSTEMROOT=C:\\WINNT"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_c("DEST.INI"), kDestIniC);
    EXPECT_FALSE(fs::exists(c / "VORIDAN"));
    EXPECT_FALSE(fs::exists(c / "STARTNT.BAT"));
  }
}

TEST_F(Installation, OnlyASystemRootThatIsADosPathIsPutIntoTheCommandLine) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string keys;  // after leaving the module screen
  };
  // Headless key scripts fail a run that waits for a key they do not hold: an unset SYSTEMROOT
  // must pass without a box.
  const std::vector<Case> cases = {
      {"not a DOS path", {"--env", "SYSTEMROOT=C:\\WINNT > C:\\START.BAT"},
       "expect \"SYSTEMROOT IST KEIN DOS-PFAD\"\nkey Enter\n"},
      {"unset", {}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove_all(c);
    fs::create_directory(c);
    const Outcome r = install(mark(5, 1) + kInstall + kLeave + k.keys, "NT", k.options);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::exists(c / "KORVINE/AUTOEXEC.KVX"));
    EXPECT_EQ(count_in_log("AUTOEXEC.NT"), 0);
    EXPECT_TRUE(fs::exists(c / "STARTNT.BAT"));
    EXPECT_TRUE(fs::exists(c / "KORVINE/KORVINE.PIF"));
    EXPECT_EQ(read_c("DEST.INI"), kDestIniC);
  }
}

TEST_F(Installation, AllProgramsDependsOnTheFreeSpace) {
  struct Case {
    const char* what;
    std::string free_space;
    std::string keys;
    std::vector<std::string> installed_dirs;
  };
  const std::string all = "type 11\nkey Enter\nexpect \"ben\xc3\xb6tigt\"\nkey Enter\n";
  const std::vector<Case> cases = {
      {"not enough space: every mark is lost", "C=50000000", all + kInstall + kLeave, {}},
      // Every program but the first five rows of module 1.
      {"enough space",
       "C=90000000",
       all + kInstall + kYes + kEnterWait + kLeave,
       {"1", "BASIS", "DATEN", "DLT", "HOLZ", "RAHMEN"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove_all(c);
    fs::create_directory(c);
    const Outcome r = install(k.keys, "", {"--free-space", k.free_space});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> dirs;
    for (const auto& entry : fs::directory_iterator(c / "KORVINE"))
      if (entry.is_directory()) dirs.push_back(entry.path().filename().string());
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, k.installed_dirs);
    EXPECT_EQ(read_c("KORVINE/NSTARTVW"), "C\r\nC\r\nC:\\KORVINE\r\n");
  }
}

TEST_F(Installation, LowMemoryWarnsAndEndsThroughTheFinish) {
  const Outcome r =
      install("expect \"A C H T U N G\"\nkey Enter\n", "", {"--free-memory", "200000"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(tree(c), ElementsAre("DEST.INI", "MEMTEST.TMP"));
  EXPECT_EQ(read_c("DEST.INI"), kDestIniC);
}

TEST_F(Installation, EscInAScriptQuestionEndsThroughTheFinish) {
  const Outcome r = install(mark(3, 2) + kInstall + "expect \"Beispiele installieren\"\nkey Esc\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(read_c("DEST.INI"), kDestIniC);
  EXPECT_FALSE(fs::exists(c / "VORIDAN"));
  // The unit stopped at the question; nothing after it ran.
  EXPECT_TRUE(fs::exists(c / "KORVINE/DLT/DLT.EXE"));
  EXPECT_FALSE(fs::exists(c / "KORVINE/DLT/BEISP"));
  EXPECT_FALSE(fs::exists(c / "KORVINE/RAHMEN"));
  EXPECT_THAT(tree(e), ElementsAre());
}

TEST_F(Installation, AMissingScriptIsWarnedAboutAndPassedOver) {
  // DISK7 has the units A and B; B loses its script.
  fs::remove(d / "KORVINE/DISK7/B/HD");
  const Outcome r = install(mark(3, 1) + kInstall + kYes + "expect \"HD nicht gefunden\"\n" +
                                "snap warning\nkey Enter\n" + kLeave,
                            "", {"--snap-dir", (tmp.path() / "snaps").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(slurp(tmp.path() / "snaps/warning.txt"),
              HasSubstr("D:\\KORVINE\\DISK7\\B\\HD nicht gefunden"));
  EXPECT_TRUE(fs::exists(c / "KORVINE/DLT/DLT.CFG"));
  EXPECT_EQ(count_in_log("DISK7\\B"), 0);
  EXPECT_THAT(tree(e), ElementsAre());
}

TEST_F(Installation, EscInAWarningBoxReturnsToTheModuleScreen) {
  fs::remove(d / "KORVINE/DISK7/B/HD");
  const std::string warning = "expect \"HD nicht gefunden\"\n";
  // After ESC the module screen reads its mask from the medium again and the menu works on; the
  // marks are kept, so the second start installs program 7 again, now with program 21.
  const Outcome r = install(mark(3, 1) + kInstall + kYes + warning + "key Esc\n" +
                            "expect \"Beispielmedium 1.0\"\n" + mark(5, 1) + kInstall + kYes +
                            warning + "key Enter\n" + kLeave);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(c / "KORVINE/HOLZ/HOLZ.EXE"));
  EXPECT_EQ(count_in_log("DISK7\\A\\DLT.EXE"), 2);
  EXPECT_EQ(read_c("DEST.INI"), kDestIniC);
}

TEST_F(Installation, AMissingDiskListAndTheOtherBranchesOfTheScript) {
  fs::remove(d / "KORVINE/D7.DIS");
  const Outcome r = install(mark(3, 2) + kInstall + kNo + kEnterWait + kLeave);
  ASSERT_EQ(r.code, 0) << r.err;
  // Program 7 ran without the shared disk (IF EXIST took its second label) and without the
  // examples (the question was answered no); program 12 brought the shared disk afterwards.
  EXPECT_EQ(read_c("KORVINE/DLT/BEISP.TXT"), "ohne Beispiele\r\n");
  EXPECT_EQ(read_c("KORVINE/DLT/BASIS.TXT"), "ohne Grunddaten\r\n");
  EXPECT_FALSE(fs::exists(c / "KORVINE/DLT/DLT.CFG"));
  EXPECT_FALSE(fs::exists(c / "KORVINE/DLT/BEISP"));
  EXPECT_TRUE(fs::exists(c / "KORVINE/BASIS.DAT"));
  EXPECT_TRUE(fs::exists(c / "KORVINE/RAHMEN/RAHMEN.INI"));
}

TEST_F(Installation, ASecondInstallLoopInTheSameRun) {
  // First loop: program 7 brings the shared disk 201. Second loop: program 201 itself and the
  // timber program; the marks of the first loop are gone.
  const Outcome r = install(mark(3, 1) + kInstall + kYes + kEnterWait + mark(10, 1) + mark(5, 1) +
                            kInstall + kLeave);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(count_in_log("DISK201\\BASIS.DAT"), 1);
  EXPECT_EQ(count_in_log("DISK7\\A\\DLT.EXE"), 1);
  EXPECT_EQ(count_in_log("DISK21\\HOLZ.EXE"), 1);
  EXPECT_TRUE(fs::exists(c / "KORVINE/HOLZ/HOLZ.EXE"));
}

}  // namespace
