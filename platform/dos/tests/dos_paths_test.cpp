// DOS names, patterns and the resolution of paths on host folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"
#include "tests/support/fixture.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

TEST(DosNames, CanonicalName) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"readme.txt", "README.TXT"},
      {"ABCDEFGHIJ.TEXT", "ABCDEFGH.TEX"},
      {"abcdefghij", "ABCDEFGH"},
      {"name.", "NAME"},
      {"gr\x81\xe1.txt", "GR\x9a\xe1.TXT"},  // u umlaut folds to its capital, sharp s stays
      {"\x84rger", "\x8eRGER"},
      {"..", ".."},
      {"a.b.c", "A.B.C"},  // left whole, so it stays invalid
      {"*.*", "*.*"},
  };
  for (const auto& c : cases) EXPECT_EQ(Dos::canonical_name(c.in), c.out) << c.in;
}

TEST(DosNames, ValidName) {
  for (std::string ok :
       {"A", "README.TXT", "ABCDEFGH.TEX", "A-B_C~1.$$$", "GR\x9a\xe1.TXT", "X.Y", "{A}!#%&'.()@"})
    EXPECT_TRUE(Dos::is_valid_name(ok)) << ok;
  for (std::string bad :
       {"",    ".",    "..",     ".TXT", "NAME.", "ABCDEFGHI", "A.TEXT", "A.B.C",
        "A B", "A*",   "A?.TXT", "A+B",  "A,B",   "A;B",       "A=B",    "A[B]",
        "A|B", "A\"B", "A:B",    "A\\B", "A/B",   "A\x7f",     "A\x01",  "LONGFILENAME.TXT"})
    EXPECT_FALSE(Dos::is_valid_name(bad)) << bad;
  EXPECT_FALSE(Dos::is_valid_name(std::string("A\0B", 3)));
}

TEST(DosNames, Matches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},  // names without extension too
      {"*", "README", true},
      {"*", "README.TXT", false},  // "*" alone is "*." on DOS
      {"*.", "README", true},
      {"EIN*.EXE", "EINRICHT.EXE", true},
      {"EIN*.EXE", "EIN.EXE", true},
      {"EIN*.EXE", "SETUP.EXE", false},
      {"EIN?.*", "EIN.DAT", true},  // '?' matches nothing at the end of a part
      {"EIN?.*", "EINS.DAT", true},
      {"EIN?.*", "EINST.DAT", false},
      {"?.T??", "A.T", true},
      {"?.T??", "AB.TXT", false},
      {"*.TXT", "readme.txt", true},  // case does not matter
      {"A*B.TXT", "AXXB.TXT", true},  // '*' ends the part: the rest is ignored, as DOS does
      {"README.TXT", "README.TXT", true},
      {"README.TXT", "README.TX", false},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"A*", ".", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Dos::matches(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

class DosResolve : public ::testing::Test {
 protected:
  void SetUp() override {
    c_.write("readme.txt", "r");
    c_.write("Sub/inner.dat", "i");
    c_.write("ABCDEFGH.TEX", "t");
    c_.write("longfilename.txt", "l");
    c_.write("a.b.c", "x");
    c_.write("Twin.txt", "1");
    c_.write("TWIN.TXT", "2");
    c_.write("gr\xc3\xbc\xc3\x9f.txt", "u");  // UTF-8 on the host
    ASSERT_EQ(mkfifo((c_.path() / "PIPE.TXT").c_str(), 0600), 0);
    c_.mkdir("AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA");
    outside_.write("secret.txt", "secret");
    fs::create_directory_symlink(outside_.path(), c_.path() / "OUT");
    fs::create_symlink(outside_.path() / "secret.txt", c_.path() / "OUTF.TXT");
    fs::create_directory_symlink(c_.path() / "Sub", c_.path() / "INLINK");
    ASSERT_TRUE(dos_.map_drive('C', c_.path()).ok());
    ASSERT_TRUE(dos_.map_drive('d', d_.path()).ok());
    ASSERT_TRUE(dos_.change_directory("C:\\SUB").ok());
  }
  testsupport::TempDir c_, d_, outside_;
  Dos dos_;
};

TEST_F(DosResolve, Table) {
  const std::string deep = "\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA\\AAAAAAAA";
  struct Case {
    std::string path;
    uint16_t error;
    std::string dos_path;
    bool exists;
    Device device = Device::None;
  } cases[] = {
      {"\\", kOk, "C:\\", true},
      {"C:", kOk, "C:\\SUB", true},  // the drive's current directory
      {"INNER.DAT", kOk, "C:\\SUB\\INNER.DAT", true},
      {"C:inner.dat", kOk, "C:\\SUB\\INNER.DAT", true},
      {".\\INNER.DAT", kOk, "C:\\SUB\\INNER.DAT", true},
      {"..\\README.TXT", kOk, "C:\\README.TXT", true},
      {"..\\..\\..", kOk, "C:\\", true},  // ".." at the root stays at the root
      {"\\..\\..\\readme.txt", kOk, "C:\\README.TXT", true},
      {"\\A\\..\\..\\SUB", kOk, "C:\\SUB", true},
      {"/sub/inner.dat", kOk, "C:\\SUB\\INNER.DAT", true},
      {"C:\\SUB\\", kOk, "C:\\SUB", true},
      {"\\INLINK\\INNER.DAT", kOk, "C:\\INLINK\\INNER.DAT", true},  // a link that stays inside
      {"D:NEW.TXT", kOk, "D:\\NEW.TXT", false},
      {"\\abcdefghij.text", kOk, "C:\\ABCDEFGH.TEX", true},  // truncated as DOS truncates
      {"\\gr\x81\xe1.txt", kOk, "C:\\GR\x9a\xe1.TXT", true},
      // Host names that are no DOS names are not there.
      {"\\longfilename.txt", kOk, "C:\\LONGFILE.TXT", false},
      {"\\TWIN.TXT", kOk, "C:\\TWIN.TXT", false},
      {"\\a.b.c", kPathNotFound, "", false},
      {"\\PIPE.TXT", kOk, "C:\\PIPE.TXT", false},  // only files and folders are there
      // Devices, in any directory and with any extension.
      {"NUL", kOk, "C:\\SUB\\NUL", true, Device::Nul},
      {"\\nul.txt", kOk, "C:\\NUL.TXT", true, Device::Nul},
      {"CON", kOk, "C:\\SUB\\CON", true, Device::Con},
      {"\\LPT1", kOk, "C:\\LPT1", true, Device::Prn},
      {"PRN.DAT", kOk, "C:\\SUB\\PRN.DAT", true, Device::Prn},
      {"COM1", kOk, "C:\\SUB\\COM1", true, Device::Aux},
      {"\\NOSUCH\\NUL", kPathNotFound, "", false},
      {"\\NUL\\X", kPathNotFound, "", false},
      // Links out of the drive are refused.
      {"\\OUT\\SECRET.TXT", kPathNotFound, "", false},
      {"\\OUTF.TXT", kAccessDenied, "", false},
      // Malformed and over-long input.
      {"", kPathNotFound, "", false},
      {std::string("INNER\0.DAT", 10), kPathNotFound, "", false},
      {std::string(1000, 'A'), kPathNotFound, "", false},
      {std::string(1000, '\\'), kPathNotFound, "", false},
      {"\\SUB\\\\INNER.DAT", kPathNotFound, "", false},
      {"\\A<B", kPathNotFound, "", false},
      {"\\*\\X", kPathNotFound, "", false},
      {"1:\\X", kPathNotFound, "", false},
      {"Q:\\X", kInvalidDrive, "", false},
      // A directory path of 63 characters is fine, one of 72 is too long for DOS.
      {deep + "\\FILE.TXT", kOk, "C:" + deep + "\\FILE.TXT", false},
      {deep + "\\AAAAAAAA\\FILE.TXT", kPathNotFound, "", false},
      {"\xff\xfe\x80", kOk, "C:\\SUB\\\xff\xfe\x80", false},
  };
  for (const auto& c : cases) {
    auto r = dos_.resolve(c.path);
    const std::string shown = c.path.substr(0, 60);
    ASSERT_EQ(r.error, c.error) << shown;
    if (c.error != kOk) continue;
    EXPECT_EQ(r.value.dos_path(), c.dos_path) << shown;
    EXPECT_EQ(r.value.exists, c.exists) << shown;
    EXPECT_EQ(r.value.device, c.device) << shown;
  }
}

TEST_F(DosResolve, NothingIsWrittenThroughALinkThatLeadsOut) {
  EXPECT_EQ(dos_.create("\\OUT\\NEW.TXT").error, kPathNotFound);
  EXPECT_EQ(dos_.create("\\OUTF.TXT").error, kAccessDenied);
  EXPECT_EQ(dos_.open("\\OUTF.TXT", OpenMode::Read).error, kAccessDenied);
  EXPECT_EQ(dos_.remove("\\OUTF.TXT").error, kAccessDenied);
  EXPECT_EQ(dos_.remove("\\*.*").error, kOk);  // deletes README.TXT and the others, not OUTF
  EXPECT_EQ(dos_.change_directory("\\OUT").error, kPathNotFound);
  EXPECT_EQ(outside_.read("secret.txt"), "secret");
  EXPECT_TRUE(fs::is_symlink(c_.path() / "OUTF.TXT"));
  FindData f;
  ASSERT_EQ(dos_.find_first("\\*.*", 0x16, f).error, kOk);
  std::vector<std::string> names{f.found.name};
  while (dos_.find_next(f).ok()) names.push_back(f.found.name);
  EXPECT_EQ(names, (std::vector<std::string>{"AAAAAAAA", "INLINK", "SUB"}));
}

TEST_F(DosResolve, NewNamesAreUpperCaseDosNames) {
  for (const char* name : {"new.txt", "abcdefghij.text", "gr\x84\xe1.txt", "sub\\deep.dat"}) {
    auto h = dos_.create(std::string("\\") + name);
    ASSERT_TRUE(h.ok()) << name;
    dos_.close(h.value);
  }
  ASSERT_TRUE(dos_.make_directory("\\newdir").ok());
  EXPECT_TRUE(c_.exists("NEW.TXT"));
  EXPECT_TRUE(c_.exists("ABCDEFGH.TEX"));
  EXPECT_TRUE(c_.exists("GR\xc3\x84\xc3\x9f.TXT"));  // CP437 8Eh and E1h in UTF-8
  EXPECT_TRUE(c_.exists("Sub/DEEP.DAT"));            // an existing folder keeps its host spelling
  EXPECT_TRUE(fs::is_directory(c_.path() / "NEWDIR"));
  EXPECT_FALSE(c_.exists("new.txt"));
}

// A host process swaps a folder of the drive with a link out of it, as fast as it can, while
// the DOS creates files in that folder: not one lands outside, with openat2 and without.
// Every swap makes the DOS list the folder again, so the count of files is kept small: the
// cost grows with its square.
TEST(DosBeneath, CreatesDuringFolderSwapsStayOnTheDrive) {
  for (const bool with_openat2 : {true, false}) {
    SCOPED_TRACE(with_openat2 ? "openat2" : "one step at a time");
    detail::set_openat2_allowed(with_openat2);
    testsupport::TempDir c, outside;
    c.mkdir("SUB");
    fs::create_directory_symlink(outside.path(), c.path() / "swap.link");
    Dos dos;
    ASSERT_TRUE(dos.map_drive('C', c.path()).ok());
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
      const auto a = c.path() / "SUB";
      const auto b = c.path() / "swap.link";
      while (!stop.load()) {
        if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
      }
    });
    int created = 0;
    for (int i = 0; i < 3000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "C:\\SUB\\F%05d.TXT", i);
      auto h = dos.create(name);
      if (!h.ok()) continue;
      ++created;
      dos.write(h.value, "x", 1);
      dos.close(h.value);
    }
    stop = true;
    swapper.join();
    size_t outside_files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(outside.path())) ++outside_files;
    EXPECT_EQ(outside_files, 0u) << created << " created, " << swaps << " swaps";
    EXPECT_GT(created, 0);
    EXPECT_GT(swaps.load(), 0);
  }
  detail::set_openat2_allowed(true);
}

}  // namespace
}  // namespace platform::dos
