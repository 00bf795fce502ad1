// Files, handles, directories, searches, free space and the folder cache of the virtual DOS.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/fixture.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// Runs the virtual DOS over two temporary host folders mapped as C: and D:, and checks it from
// both sides: calls made through Dos are verified in the host's files, and changes made by the
// host are looked for through Dos. Each test gets a fresh fixture, with a few known files on C:,
// an empty D:, and device output collected in strings. Small helpers turn a whole search, read or
// write into one comparable value. The later tests fill the folder cache first, then change
// folders behind its back, so the order of their steps matters. The environment test at the end
// needs no fixture.
class DosFiles : public ::testing::Test {
 protected:
  // A failed ASSERT here makes the test framework skip the test body, so the tests may take both
  // mappings for granted.
  void SetUp() override {
    c_.write("FILE.TXT", "hello");
    c_.write("RO.TXT", "locked");
    // Taking away the host's write permission is what makes RO.TXT read-only to DOS; no attribute
    // is stored for it.
    fs::permissions(c_.path() / "RO.TXT",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    c_.write("DIR/X.DAT", "x");
    // Twelve characters before the dot do not fit an 8.3 name, so this file is expected to be
    // missing from the listings below.
    c_.write("longfilename.txt", "invisible");
    ASSERT_TRUE(dos_.map_drive('C', c_.path()).ok());
    ASSERT_TRUE(dos_.map_drive('D', d_.path()).ok());
    dos_.devices().console_write = [this](std::string_view b) { console_ += b; };
    dos_.devices().printer_write = [this](std::string_view b) { printer_ += b; };
  }

  // Walks one search to its end. Any error ends the loop, a bad path as much as kNoMoreFiles, so
  // an empty list does not tell why; tests that care about the code call find_first themselves.
  std::vector<std::string> find_all(std::string_view pattern, uint8_t mask) {
    std::vector<std::string> names;
    FindData f;
    for (Status s = dos_.find_first(pattern, mask, f); s.ok(); s = dos_.find_next(f))
      names.push_back(f.found.name);
    return names;
  }

  // Reads once, up to 4096 bytes, which is enough for the small files here. A failed open comes
  // back as text holding the DOS error code, so a mismatch in a comparison shows the reason.
  std::string read_all(std::string_view path) {
    auto h = dos_.open(path, OpenMode::Read);
    if (!h.ok()) return "<error " + std::to_string(h.error) + ">";
    std::string out(4096, '\0');
    auto n = dos_.read(h.value, out.data(), static_cast<uint32_t>(out.size()));
    dos_.close(h.value);
    out.resize(n.value);
    return out;
  }

  // Gives the error of the create, or else that of the close; kOk means both succeeded. The number
  // of bytes written is not looked at, so tests compare the contents afterwards.
  uint16_t write_file(std::string_view path, std::string_view bytes) {
    auto h = dos_.create(path);
    if (!h.ok()) return h.error;
    dos_.write(h.value, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return dos_.close(h.value).error;
  }

  // Members are destroyed in reverse order, so the folders must be declared before the Dos that
  // maps them: it is gone before they are.
  testsupport::TempDir c_, d_;
  Dos dos_;
  std::string console_, printer_;
};

using Names = std::vector<std::string>;

// The mask adds kinds of entry to the plain files. find_first drops an entry that has a hidden,
// system or directory bit the mask lacks, so DIR is left out at 0x00 and appears at 0x10.
TEST_F(DosFiles, FindWithEachAttributeMask) {
  EXPECT_EQ(find_all("*.*", 0x00), (Names{"FILE.TXT", "RO.TXT"}));
  EXPECT_EQ(find_all("*.*", 0x10), (Names{"DIR", "FILE.TXT", "RO.TXT"}));
  EXPECT_EQ(find_all("*.*", 0x16), (Names{"DIR", "FILE.TXT", "RO.TXT"}));
  EXPECT_EQ(find_all("*.*", 0xFF), (Names{"DIR", "FILE.TXT", "RO.TXT"}));
  // 0x08 alone asks for the volume label and ends before the folder is read. In 0xFF the same bit
  // is set among others, so that search runs as usual.
  EXPECT_EQ(find_all("*.*", 0x08), Names{});  // no volume label is kept
  // Below the root the directory entries "." and ".." come first.
  EXPECT_EQ(find_all("\\DIR\\*.*", 0x10), (Names{".", "..", "X.DAT"}));
  // The dot entries need the directory bit in the mask, so a search for plain files below the root
  // does not list them.
  EXPECT_EQ(find_all("C:\\dir\\*.*", 0x00), (Names{"X.DAT"}));
  // A pattern without a dot matches names without an extension, which here leaves DIR.
  EXPECT_EQ(find_all("*", 0x10), (Names{"DIR"}));
  EXPECT_EQ(find_all("F?LE.*", 0), (Names{"FILE.TXT"}));
  EXPECT_EQ(find_all("DIR", 0x10), (Names{"DIR"}));
  EXPECT_EQ(find_all("DIR", 0x00), Names{});
  EXPECT_EQ(find_all("\\DIR\\NUL", 0), (Names{"NUL"}));  // what IF EXIST DIR\NUL relies on

  FindData f;
  ASSERT_TRUE(dos_.find_first("*.TXT", 0, f).ok());
  EXPECT_EQ(f.found.name, "FILE.TXT");
  EXPECT_EQ(f.found.attributes, kArchive);
  EXPECT_EQ(f.found.size, 5u);
  ASSERT_TRUE(dos_.find_next(f).ok());
  EXPECT_EQ(f.found.name, "RO.TXT");
  EXPECT_EQ(f.found.attributes, kArchive | kReadOnly);
  EXPECT_EQ(dos_.find_next(f).error, kNoMoreFiles);
  // Asking again after the end must give the same answer: the first failure clears the active flag
  // and leaves the last entry found in place.
  EXPECT_EQ(dos_.find_next(f).error, kNoMoreFiles);

  EXPECT_EQ(dos_.find_first("*.XYZ", 0, f).error, kNoMoreFiles);
  // When the folder cannot be reached, an invalid drive keeps its own code and other errors become
  // kPathNotFound. A good folder with no match gives kNoMoreFiles.
  EXPECT_EQ(dos_.find_first("\\NODIR\\*.*", 0, f).error, kPathNotFound);
  EXPECT_EQ(dos_.find_first("Q:*.*", 0, f).error, kInvalidDrive);
}

// find_first stores the whole result, here FILE.TXT and RO.TXT, in the FindData, and find_next
// just steps through it. A file deleted or added in between changes nothing for a search under
// way.
TEST_F(DosFiles, FindResultsAreASnapshot) {
  FindData f;
  ASSERT_TRUE(dos_.find_first("*.TXT", 0, f).ok());
  ASSERT_TRUE(dos_.remove("RO.TXT").error == kAccessDenied);
  ASSERT_TRUE(dos_.remove("FILE.TXT").ok());
  c_.write("NEW.TXT", "n");
  ASSERT_TRUE(dos_.find_next(f).ok());
  EXPECT_EQ(f.found.name, "RO.TXT");
  EXPECT_EQ(dos_.find_next(f).error, kNoMoreFiles);
}

TEST_F(DosFiles, ErrorCodes) {
  ASSERT_TRUE(dos_.make_directory("\\FULL").ok());
  ASSERT_TRUE(write_file("\\FULL\\A.TXT", "a") == kOk);
  // Makes DIR the current directory for the "rd current dir" case, which is why the other paths
  // start with a backslash.
  ASSERT_TRUE(dos_.change_directory("\\DIR").ok());
  FindData f;
  // The calls run in the order of the list, while the array is being filled, and each is expected
  // to fail, so no case disturbs the next. Handle 19 is the last slot of a table of 20 and is
  // unused here; 20 and 200 lie outside it.
  struct Case {
    const char* what;
    uint16_t got, want;
  } cases[] = {
      {"open missing file", dos_.open("\\NOSUCH.TXT", OpenMode::Read).error, kFileNotFound},
      {"open in missing dir", dos_.open("\\NODIR\\X.TXT", OpenMode::Read).error, kPathNotFound},
      {"open a directory", dos_.open("\\FULL", OpenMode::Read).error, kAccessDenied},
      {"open read-only for write", dos_.open("\\RO.TXT", OpenMode::Write).error, kAccessDenied},
      {"open wildcard", dos_.open("\\*.TXT", OpenMode::Read).error, kFileNotFound},
      {"create over read-only", dos_.create("\\RO.TXT").error, kAccessDenied},
      {"create over a directory", dos_.create("\\FULL").error, kAccessDenied},
      {"create in missing dir", dos_.create("\\NODIR\\X.TXT").error, kPathNotFound},
      {"create with wildcard", dos_.create("\\A*.TXT").error, kPathNotFound},
      {"create_new existing", dos_.create_new("\\FILE.TXT").error, kFileExists},
      {"close unused handle", dos_.close(19).error, kInvalidHandle},
      {"close out of range", dos_.close(200).error, kInvalidHandle},
      {"read bad handle", dos_.read(7, nullptr, 0).error, kInvalidHandle},
      {"seek bad handle", dos_.seek(9, 0, SeekFrom::Start).error, kInvalidHandle},
      {"dup bad handle", dos_.duplicate(12).error, kInvalidHandle},
      {"force dup to 20", dos_.force_duplicate(1, 20).error, kInvalidHandle},
      {"cd missing", dos_.change_directory("\\NODIR").error, kPathNotFound},
      {"cd to a file", dos_.change_directory("\\FILE.TXT").error, kPathNotFound},
      {"cd invalid drive", dos_.change_directory("Q:\\").error, kInvalidDrive},
      {"md existing dir", dos_.make_directory("\\FULL").error, kAccessDenied},
      {"md existing file", dos_.make_directory("\\FILE.TXT").error, kAccessDenied},
      {"md in missing dir", dos_.make_directory("\\NODIR\\X").error, kPathNotFound},
      {"rd non-empty", dos_.remove_directory("\\FULL").error, kAccessDenied},
      {"rd current dir", dos_.remove_directory("\\DIR").error, kCurrentDirectory},
      {"rd missing", dos_.remove_directory("\\NODIR").error, kPathNotFound},
      {"rd a file", dos_.remove_directory("\\FILE.TXT").error, kPathNotFound},
      {"del missing", dos_.remove("\\NOSUCH.TXT").error, kFileNotFound},
      {"del read-only", dos_.remove("\\RO.TXT").error, kAccessDenied},
      {"del a directory", dos_.remove("\\FULL").error, kAccessDenied},
      {"del wildcard none", dos_.remove("\\*.NON").error, kFileNotFound},
      {"del in missing dir", dos_.remove("\\NODIR\\*.*").error, kPathNotFound},
      {"ren across drives", dos_.rename("C:\\FILE.TXT", "D:\\FILE.TXT").error, kNotSameDevice},
      {"ren to existing", dos_.rename("\\FILE.TXT", "\\RO.TXT").error, kAccessDenied},
      {"ren missing", dos_.rename("\\NOSUCH.TXT", "\\B.TXT").error, kFileNotFound},
      {"ren into missing dir", dos_.rename("\\FILE.TXT", "\\NODIR\\B.TXT").error, kPathNotFound},
      {"attr missing", dos_.get_attributes("\\NOSUCH.TXT").error, kFileNotFound},
      {"find nothing", dos_.find_first("\\*.NON", 0, f).error, kNoMoreFiles},
      {"free space of A:", dos_.free_space(1).error, kInvalidDrive},
      {"free space of Z:", dos_.free_space(26).error, kInvalidDrive},
      {"free space of 27", dos_.free_space(27).error, kInvalidDrive},
      {"free space of -1", dos_.free_space(-1).error, kInvalidDrive},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The refused calls must also have done no harm: the create did not empty RO.TXT, and the file
  // kept its folder from being removed.
  EXPECT_EQ(read_all("\\RO.TXT"), "locked");
  EXPECT_EQ(c_.read("FULL/A.TXT"), "a");
}

TEST_F(DosFiles, PerDriveCurrentDirectories) {
  // Drives count from 0 for A: here, so C: is 2 and D: is 3. free_space counts from 1, with 0 for
  // the current drive.
  EXPECT_EQ(dos_.current_drive(), 2);
  ASSERT_TRUE(dos_.make_directory("D:\\WORK").ok());
  ASSERT_TRUE(dos_.change_directory("D:\\WORK").ok());
  ASSERT_TRUE(dos_.change_directory("dir").ok());
  EXPECT_EQ(dos_.current_drive(), 2);  // CD on another drive keeps the current drive
  EXPECT_EQ(dos_.current_directory(3).value, "WORK");
  EXPECT_EQ(dos_.current_directory(2).value, "DIR");
  // 0 means A: in this call, not the current drive, and A: is not mapped.
  EXPECT_EQ(dos_.current_directory(0).error, kInvalidDrive);
  ASSERT_EQ(write_file("D:OUT.TXT", "d"), kOk);  // relative to D:'s current directory
  EXPECT_EQ(d_.read("WORK/OUT.TXT"), "d");
  EXPECT_EQ(read_all("X.DAT"), "x");
  dos_.select_drive(3);
  EXPECT_EQ(read_all("OUT.TXT"), "d");
  // C: kept its own current directory while D: was selected, so this name resolves to \DIR\X.DAT.
  EXPECT_EQ(read_all("C:X.DAT"), "x");
  dos_.select_drive(0);  // A: is not mapped: nothing changes
  EXPECT_EQ(dos_.current_drive(), 3);
  ASSERT_TRUE(dos_.change_directory("..").ok());
  // The root is given as an empty string, without a backslash.
  EXPECT_EQ(dos_.current_directory(3).value, "");
  // Just C: and D: are mapped, so this is not a count of mapped drives.
  EXPECT_EQ(dos_.logical_drive_count(), 5);
}

TEST_F(DosFiles, ReadWriteSeekAndTruncate) {
  auto h = dos_.create("\\DATA.BIN");
  ASSERT_TRUE(h.ok());
  ASSERT_EQ(dos_.write(h.value, "abc", 3).value, 3u);
  EXPECT_EQ(dos_.seek(h.value, 6, SeekFrom::Start).value, 6u);
  ASSERT_EQ(dos_.write(h.value, "z", 1).value, 1u);  // past the end: the gap reads as zeros
  // The file is 7 bytes long now, "abc", three zeros and "z", so two before the end is 5. Ten back
  // from there would be -5, which is refused and must leave the position at 5.
  EXPECT_EQ(dos_.seek(h.value, -2, SeekFrom::End).value, 5u);
  EXPECT_EQ(dos_.seek(h.value, -10, SeekFrom::Current).error, kInvalidFunction);
  EXPECT_EQ(dos_.seek(h.value, 0, SeekFrom::Current).value, 5u);  // unchanged
  ASSERT_EQ(dos_.seek(h.value, 4, SeekFrom::Start).value, 4u);
  ASSERT_EQ(dos_.write(h.value, "", 0).value, 0u);  // a write of nothing truncates here
  ASSERT_TRUE(dos_.close(h.value).ok());
  // The cut at 4 keeps "abc" and the first zero of the gap. The length is given because a plain
  // literal would end at that zero.
  EXPECT_EQ(c_.read("DATA.BIN"), std::string("abc\0", 4));

  h = dos_.open("\\FILE.TXT", OpenMode::Read);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(dos_.write(h.value, "x", 1).error, kAccessDenied);
  char buf[16];
  EXPECT_EQ(dos_.read(h.value, buf, sizeof buf).value, 5u);
  EXPECT_EQ(dos_.read(h.value, buf, sizeof buf).value, 0u);  // end of file
  dos_.close(h.value);
  h = dos_.open("\\FILE.TXT", OpenMode::Write);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(dos_.read(h.value, buf, 1).error, kAccessDenied);
  // Opening for writing does not empty the file, so one byte replaces the "h" and the other four
  // stay.
  ASSERT_EQ(dos_.write(h.value, "J", 1).value, 1u);
  dos_.close(h.value);
  EXPECT_EQ(c_.read("FILE.TXT"), "Jello");
}

TEST_F(DosFiles, AttributesAndReadOnly) {
  EXPECT_EQ(dos_.get_attributes("\\FILE.TXT").value, kArchive);
  EXPECT_EQ(dos_.get_attributes("\\RO.TXT").value, kArchive | kReadOnly);
  EXPECT_EQ(dos_.get_attributes("\\DIR").value, kDirectory);
  EXPECT_EQ(dos_.get_attributes("\\").value, kDirectory);
  EXPECT_EQ(dos_.get_attributes("\\DIR\\NUL").error, kOk);
  // The archive bit was not asked for, yet it is reported afterwards: a plain file shows it
  // whichever attributes are set.
  ASSERT_TRUE(dos_.set_attributes("\\FILE.TXT", kReadOnly | kHidden).ok());
  EXPECT_EQ(dos_.get_attributes("\\FILE.TXT").value, kArchive | kReadOnly);  // hidden not kept
  EXPECT_EQ(dos_.open("\\FILE.TXT", OpenMode::ReadWrite).error, kAccessDenied);
  EXPECT_EQ(dos_.remove("\\FILE.TXT").error, kAccessDenied);
  // Clearing read-only is what lets the remove at the end of this sequence succeed.
  ASSERT_TRUE(dos_.set_attributes("\\FILE.TXT", kArchive).ok());
  EXPECT_EQ(dos_.get_attributes("\\FILE.TXT").value, kArchive);
  EXPECT_EQ(dos_.set_attributes("\\FILE.TXT", kDirectory).error, kAccessDenied);
  EXPECT_EQ(dos_.set_attributes("\\NONE.TXT", 0).error, kFileNotFound);
  EXPECT_TRUE(dos_.remove("\\FILE.TXT").ok());
  // A file created read-only can still be written through its handle.
  auto h = dos_.create("\\NEWRO.TXT", kReadOnly);
  ASSERT_TRUE(h.ok());
  // The handle's right to write was settled when the file was created; the read-only attribute
  // holds for later opens.
  EXPECT_EQ(dos_.write(h.value, "ok", 2).value, 2u);
  dos_.close(h.value);
  EXPECT_EQ(dos_.get_attributes("\\NEWRO.TXT").value, kArchive | kReadOnly);
  EXPECT_EQ(c_.read("NEWRO.TXT"), "ok");
}

TEST_F(DosFiles, DirectoriesRenameAndWildcardDelete) {
  ASSERT_TRUE(dos_.make_directory("\\new").ok());
  // The name was given in lower case, but the folder on the host must be in upper case.
  EXPECT_TRUE(fs::is_directory(c_.path() / "NEW"));
  ASSERT_TRUE(dos_.rename("\\NEW", "\\OLD").ok());
  EXPECT_EQ(dos_.rename("\\OLD", "\\DIR\\OLD").error, kAccessDenied);  // dirs keep their parent
  ASSERT_TRUE(dos_.remove_directory("\\OLD").ok());
  EXPECT_FALSE(fs::exists(c_.path() / "OLD"));
  EXPECT_EQ(dos_.remove_directory("\\").error, kCurrentDirectory);

  ASSERT_TRUE(dos_.rename("\\FILE.TXT", "\\DIR\\moved.txt").ok());  // files may move
  EXPECT_EQ(c_.read("DIR/MOVED.TXT"), "hello");
  ASSERT_EQ(write_file("\\DIR\\B.TXT", "b"), kOk);
  ASSERT_EQ(write_file("\\DIR\\C.DAT", "c"), kOk);
  ASSERT_TRUE(dos_.make_directory("\\DIR\\SUB.TXT").ok());
  ASSERT_TRUE(dos_.set_attributes("\\DIR\\B.TXT", kReadOnly).ok());
  // Three names match. MOVED.TXT is deleted, while read-only B.TXT and the folder SUB.TXT are
  // passed over, and the call still succeeds. When a read-only file is the sole match, as below,
  // it fails instead.
  ASSERT_TRUE(dos_.remove("\\DIR\\*.TXT").ok());
  EXPECT_EQ(find_all("\\DIR\\*.*", 0x10), (Names{".", "..", "B.TXT", "C.DAT", "SUB.TXT", "X.DAT"}));
  EXPECT_EQ(dos_.remove("\\DIR\\B.*").error, kAccessDenied);  // only a read-only one matched
}

TEST_F(DosFiles, DevicesAreNeverFiles) {
  // Hands out one character per call and -1 when the input is used up. The cast to unsigned char
  // keeps a high byte from turning negative and being taken for the end.
  dos_.devices().console_read = [input = std::string("ab\rcd"), pos = size_t{0}]() mutable {
    return pos < input.size() ? static_cast<unsigned char>(input[pos++]) : -1;
  };
  for (const char* nul : {"NUL", "\\DIR\\nul.txt"}) {
    auto h = dos_.create(nul);
    ASSERT_TRUE(h.ok()) << nul;
    EXPECT_EQ(dos_.handle_device(h.value).value, Device::Nul);
    EXPECT_EQ(dos_.write(h.value, "gone", 4).value, 4u);
    char b;
    // NUL accepts every byte written and reads as an empty file.
    EXPECT_EQ(dos_.read(h.value, &b, 1).value, 0u);
    dos_.close(h.value);
  }
  auto con = dos_.open("CON", OpenMode::ReadWrite);
  ASSERT_TRUE(con.ok());
  dos_.write(con.value, "hi", 2);
  char line[16];
  // The read stops at the carriage return and adds a line feed, giving 4 bytes; "cd" stays behind
  // for a later read.
  ASSERT_EQ(dos_.read(con.value, line, sizeof line).value, 4u);  // one line, CR LF at its end
  EXPECT_EQ(std::string(line, 4), "ab\r\n");
  dos_.close(con.value);
  auto prn = dos_.open("LPT1.TXT", OpenMode::Write);
  ASSERT_TRUE(prn.ok());
  dos_.write(prn.value, "page", 4);
  dos_.write(4, "!", 1);  // the preopened PRN handle
  dos_.close(prn.value);
  EXPECT_EQ(console_, "hi");
  // "page" went through a handle opened by a name with an extension and "!" through handle 4, and
  // both reach the same printer.
  EXPECT_EQ(printer_, "page!");
  EXPECT_EQ(dos_.remove("NUL").error, kAccessDenied);
  for (const char* name : {"NUL", "NUL.TXT", "CON", "PRN", "LPT1", "AUX", "COM1"})
    EXPECT_FALSE(c_.exists(name)) << name;
}

TEST_F(DosFiles, HostFilesNamedLikeDevicesAreHidden) {
  for (const char* name : {"con", "Nul.txt", "COM4.DAT", "lpt3", "prn.x", "aux", "Com1"})
    c_.write(std::string("DEV/") + name, "host bytes");
  c_.write("DEV/console.txt", "c");
  c_.write("DEV/com5", "5");
  c_.write("DEV/lpt4.txt", "4");
  // The reserved names end at COM4 and LPT3, in any case and with any extension. COM5, LPT4 and a
  // name that merely begins with "con" are ordinary files.
  EXPECT_EQ(find_all("\\DEV\\*.*", 0), (Names{"COM5", "CONSOLE.TXT", "LPT4.TXT"}));
  // Their names still reach the devices, and deleting everything leaves the host files be.
  EXPECT_EQ(write_file("\\DEV\\NUL.TXT", "gone"), kOk);
  EXPECT_EQ(dos_.remove("\\DEV\\*.*").error, kOk);
  EXPECT_EQ(c_.read("DEV/Nul.txt"), "host bytes");
  EXPECT_EQ(c_.read("DEV/con"), "host bytes");
  EXPECT_FALSE(c_.exists("DEV/console.txt"));
}

TEST_F(DosFiles, HandlesAreInheritedAndClosedByEndProgram) {
  EXPECT_EQ(dos_.handle_device(0).value, Device::Con);
  EXPECT_EQ(dos_.handle_device(3).value, Device::Aux);
  EXPECT_EQ(dos_.handle_device(4).value, Device::Prn);

  auto parent = dos_.open("\\FILE.TXT", OpenMode::Read);
  ASSERT_TRUE(parent.ok());
  // Handles 0 to 4 are open from the start, so 5 is the first free one.
  EXPECT_EQ(parent.value, 5);
  char buf[8];
  ASSERT_EQ(dos_.read(parent.value, buf, 2).value, 2u);

  dos_.begin_program();
  // The child shares the parent's open file and its position.
  ASSERT_EQ(dos_.read(parent.value, buf, 2).value, 2u);
  EXPECT_EQ(std::string(buf, 2), "ll");
  auto child = dos_.create("\\CHILD.TXT");
  ASSERT_TRUE(child.ok());
  // The child's table already holds the inherited handle 5, so its own first file gets 6.
  EXPECT_EQ(child.value, 6);
  dos_.write(child.value, "left open", 9);
  ASSERT_TRUE(dos_.close(parent.value).ok());  // closes the child's copy only
  dos_.end_program();

  EXPECT_EQ(dos_.close(child.value).error, kInvalidHandle);  // closed with the child
  EXPECT_EQ(c_.read("CHILD.TXT"), "left open");
  // The parent read "he" and the child "ll" from one shared position, which leaves a single byte,
  // although the child has closed its copy.
  ASSERT_EQ(dos_.read(parent.value, buf, 8).value, 1u);
  EXPECT_EQ(buf[0], 'o');
  EXPECT_TRUE(dos_.close(parent.value).ok());

  // Full table: handles 0-4 and 15 files.
  std::vector<uint16_t> open;
  for (int i = 0; i < 15; ++i) {
    auto h = dos_.open("\\FILE.TXT", OpenMode::Read);
    ASSERT_TRUE(h.ok());
    open.push_back(h.value);
  }
  EXPECT_EQ(dos_.open("\\FILE.TXT", OpenMode::Read).error, kTooManyOpenFiles);
  // A full table must be noticed before the host is touched; otherwise the failed create would
  // leave an empty file behind.
  EXPECT_EQ(dos_.create("\\MORE.TXT").error, kTooManyOpenFiles);
  EXPECT_FALSE(c_.exists("MORE.TXT"));
  EXPECT_EQ(dos_.duplicate(1).error, kTooManyOpenFiles);
  for (auto h : open) dos_.close(h);
}

TEST_F(DosFiles, RedirectStandardOutputWithDuplicates) {
  auto file = dos_.create("\\OUT.TXT");
  ASSERT_TRUE(file.ok());
  // Standard output has to be saved before it is replaced, since this duplicate is what brings the
  // console back later.
  auto saved = dos_.duplicate(1);
  ASSERT_TRUE(saved.ok());
  ASSERT_TRUE(dos_.force_duplicate(file.value, 1).ok());
  // Handle 1 still refers to the file, so closing the first handle does not close the file itself.
  ASSERT_TRUE(dos_.close(file.value).ok());
  dos_.begin_program();
  dos_.write(1, "from child ", 11);
  dos_.end_program();
  // The child wrote through the same open file, so the position stands at 11 and this text follows
  // the child's instead of overwriting it.
  dos_.write(1, "and parent", 10);
  ASSERT_TRUE(dos_.force_duplicate(saved.value, 1).ok());  // closes the file
  ASSERT_TRUE(dos_.close(saved.value).ok());
  dos_.write(1, "screen", 6);
  EXPECT_EQ(c_.read("OUT.TXT"), "from child and parent");
  EXPECT_EQ(console_, "screen");

  // Redirecting to a device works the same way.
  auto nul = dos_.open("NUL", OpenMode::Write);
  ASSERT_TRUE(dos_.force_duplicate(nul.value, 1).ok());
  dos_.write(1, "dropped", 7);
  EXPECT_EQ(console_, "screen");
}

TEST_F(DosFiles, StampsComeFromTheMachineClock) {
  // A DOS date packs the years since 1980, the month and the day; the time packs hours, minutes
  // and two-second steps. This one is year 44, month 5, day 6 at 12:34:56, the 56 being stored as
  // 28.
  const FileStamp stamp{static_cast<uint16_t>((44 << 9) | (5 << 5) | 6),
                        static_cast<uint16_t>((12 << 11) | (34 << 5) | 28)};
  dos_.devices().now = [stamp] { return stamp; };
  ASSERT_EQ(write_file("\\STAMP.TXT", "s"), kOk);
  FindData f;
  ASSERT_TRUE(dos_.find_first("\\STAMP.TXT", 0, f).ok());
  EXPECT_EQ(f.found.stamp.date, stamp.date);
  EXPECT_EQ(f.found.stamp.time, stamp.time);

  const FileStamp other{static_cast<uint16_t>((20 << 9) | (1 << 5) | 2), 0};
  auto h = dos_.open("\\STAMP.TXT", OpenMode::ReadWrite);
  // The write marks the file as changed, so the close would be expected to stamp it with the
  // clock; the stamp set afterwards has to survive that close.
  dos_.write(h.value, "t", 1);
  ASSERT_TRUE(dos_.set_file_stamp(h.value, other).ok());  // an explicit stamp wins
  EXPECT_EQ(dos_.get_file_stamp(h.value).value.date, other.date);
  dos_.close(h.value);
  ASSERT_TRUE(dos_.find_first("\\STAMP.TXT", 0, f).ok());
  EXPECT_EQ(f.found.stamp.date, other.date);
}

TEST_F(DosFiles, FreeSpace) {
  auto host = dos_.free_space(0);
  ASSERT_TRUE(host.ok());
  EXPECT_EQ(host.value.bytes_per_sector, 512);
  EXPECT_GT(host.value.sectors_per_cluster, 0);
  EXPECT_LE(host.value.free_clusters, host.value.total_clusters);

  // This is 98404 bytes, deliberately not a whole number of clusters.
  dos_.set_free_space_override('D', 3 * 32768 + 100);
  auto d = dos_.free_space(4);
  ASSERT_TRUE(d.ok());
  const uint64_t cluster = uint64_t{d.value.sectors_per_cluster} * d.value.bytes_per_sector;
  // The cluster size is left open, so the check rounds the free bytes down to a multiple of 32768.
  // The result must be 98304, and the unrounded amount may not exceed the 98404 set.
  EXPECT_EQ(uint64_t{d.value.free_clusters} * cluster / 32768 * 32768, 3u * 32768);
  EXPECT_LE(uint64_t{d.value.free_clusters} * cluster, 3u * 32768 + 100);

  // Writing fills the overridden drive: what does not fit is cut off.
  const std::string block(65536, 'x');
  auto h = dos_.create("D:\\BIG.DAT");
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(dos_.write(h.value, block.data(), 65536).value, 65536u);
  // 98404 - 65536 leaves 32868 bytes, so the second block is cut to that and reported as a short
  // write.
  EXPECT_EQ(dos_.write(h.value, block.data(), 65536).value, 32768u + 100);
  // A request for zero bytes would cut the file at the position. Here ten are asked for and none
  // fit, so the file must keep its length, which the size check below confirms.
  EXPECT_EQ(dos_.write(h.value, block.data(), 10).value, 0u);  // full, and not a truncation
  ASSERT_TRUE(dos_.seek(h.value, 0, SeekFrom::Start).ok());
  EXPECT_EQ(dos_.write(h.value, "over", 4).value, 4u);  // overwriting needs no space
  dos_.close(h.value);
  EXPECT_EQ(fs::file_size(d_.path() / "BIG.DAT"), 3u * 32768 + 100);
  EXPECT_EQ(dos_.free_space(4).value.free_clusters, 0);

  // Huge drives show at most 65535 clusters of 32 KB.
  dos_.set_free_space_override('C', uint64_t{1} << 40);
  auto c = dos_.free_space(3);
  // 64 sectors of 512 bytes make a 32 KB cluster. 2^40 bytes would be 33554432 of them, far more
  // than the 16-bit counts can hold, so both are held at 65535.
  EXPECT_EQ(c.value.sectors_per_cluster, 64);
  EXPECT_EQ(c.value.free_clusters, 65535);
  EXPECT_EQ(c.value.total_clusters, 65535);
}

TEST_F(DosFiles, CacheFollowsTheHostFolder) {
  // An old folder time makes the cached listing trusted; changes by the host must still show.
  const auto age = [&] {
    fs::last_write_time(c_.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  age();
  // This lookup fills the cache with a listing that lacks HOST.TXT, so the read after the host's
  // write proves that the listing was renewed.
  EXPECT_FALSE(dos_.resolve("\\HOST.TXT").value.exists);
  c_.write("HOST.TXT", "h");
  EXPECT_EQ(read_all("\\host.txt"), "h");
  age();
  EXPECT_TRUE(dos_.resolve("\\HOST.TXT").value.exists);
  fs::remove(c_.path() / "HOST.TXT");
  EXPECT_EQ(dos_.open("\\HOST.TXT", OpenMode::Read).error, kFileNotFound);
  EXPECT_EQ(find_all("*.TXT", 0), (Names{"FILE.TXT", "RO.TXT"}));

  // Our own changes show at once even when they leave the folder's time as it was.
  age();
  const auto before = fs::last_write_time(c_.path());
  EXPECT_EQ(find_all("*.TXT", 0), (Names{"FILE.TXT", "RO.TXT"}));
  ASSERT_EQ(write_file("\\MINE.TXT", "m"), kOk);
  // With the old time put back, the folder looks unchanged, so the new name can show only if our
  // own create updated or dropped the cached listing.
  fs::last_write_time(c_.path(), before);
  EXPECT_EQ(find_all("*.TXT", 0), (Names{"FILE.TXT", "MINE.TXT", "RO.TXT"}));
  ASSERT_TRUE(dos_.rename("\\MINE.TXT", "\\OURS.TXT").ok());
  fs::last_write_time(c_.path(), before);
  EXPECT_EQ(find_all("*.TXT", 0), (Names{"FILE.TXT", "OURS.TXT", "RO.TXT"}));
  ASSERT_TRUE(dos_.remove("\\OURS.TXT").ok());
  fs::last_write_time(c_.path(), before);
  EXPECT_EQ(find_all("*.TXT", 0), (Names{"FILE.TXT", "RO.TXT"}));
}

TEST_F(DosFiles, HostChangesInTheTickOfOurOwnAreSeen) {
  // Right after each change of our own the host adds HOST.TXT and removes GONE.TXT, and the
  // folder's time is put back to what our change left: as if all fell in one clock tick.
  struct Case {
    const char* name;
    std::function<bool()> change;
    std::vector<std::string> ours;  // what our change adds to the listing
  };
  // The changes are kept as functions because each has to run inside the loop, after the folder
  // has been reset and listed.
  const std::vector<Case> cases = {
      {"create", [&] { return write_file("D:\\MINE.TXT", "m") == kOk; }, {"MINE.TXT"}},
      {"mkdir", [&] { return dos_.make_directory("D:\\SUB").ok(); }, {"SUB"}},
      {"rename", [&] { return dos_.rename("D:\\KEEP.TXT", "D:\\MOVED.TXT").ok(); }, {"MOVED.TXT"}},
      {"remove", [&] { return dos_.remove("D:\\KEEP.TXT").ok(); }, {}},
      {"remove *", [&] { return dos_.remove("D:\\K*.*").ok(); }, {}},
      {"rmdir", [&] { return dos_.remove_directory("D:\\OLD").ok(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(d_.path())) fs::remove_all(e.path());
    d_.write("KEEP.TXT", "k");
    d_.write("GONE.TXT", "g");
    fs::create_directory(d_.path() / "OLD");
    fs::last_write_time(d_.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Besides checking the starting state, this listing puts the folder in the cache, which the
    // changes below must then outdate.
    ASSERT_EQ(find_all("D:\\*.*", kDirectory), (Names{"GONE.TXT", "KEEP.TXT", "OLD"}));

    ASSERT_TRUE(c.change());
    // Taken after our change and before the host's, so that putting it back hides the host's
    // change and not ours.
    const auto tick = fs::last_write_time(d_.path());
    d_.write("HOST.TXT", "h");
    fs::remove(d_.path() / "GONE.TXT");
    fs::last_write_time(d_.path(), tick);

    // The expected names are read from the host itself and sorted, as directory iteration has no
    // fixed order while find_first sorts by name. All names here are upper case and 8.3, so both
    // sides spell them alike.
    Names want;
    for (const auto& e : fs::directory_iterator(d_.path()))
      if (e.path().filename() != "GONE.TXT") want.push_back(e.path().filename().string());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(find_all("D:\\*.*", kDirectory), want);
    // Guards the comparison itself: if our change had not reached the host, both lists would lack
    // the name and still agree.
    for (const auto& n : c.ours) EXPECT_NE(std::find(want.begin(), want.end(), n), want.end());
    EXPECT_EQ(read_all("D:\\HOST.TXT"), "h");
    EXPECT_EQ(dos_.open("D:\\GONE.TXT", OpenMode::Read).error, kFileNotFound);
  }
}

TEST_F(DosFiles, FoldersReplacedAlongThePathAreSeen) {
  // C:\A\B\SUB is listed, then the host puts another folder at that path by renaming one
  // of the folders on the way (or the folder itself) and building the path again.
  const std::vector<std::string> renamed = {"A", "A/B", "A/B/SUB"};
  for (const std::string& moved : renamed) {
    SCOPED_TRACE(moved);
    fs::remove_all(c_.path() / "A");
    // The folder moved away in the last round must go first, since a folder cannot be renamed over
    // one that has contents.
    fs::remove_all(c_.path() / "OLD");
    c_.write("A/B/SUB/OLD.TXT", "old");
    // This read and the search after it make Dos learn every folder on the path before the host
    // swaps one of them.
    ASSERT_EQ(read_all("\\A\\B\\SUB\\OLD.TXT"), "old");
    ASSERT_EQ(find_all("\\A\\B\\SUB\\*.*", 0), (Names{"OLD.TXT"}));

    fs::rename(c_.path() / moved, c_.path() / "OLD");
    // Builds the missing folders again. With "A/B" moved, A is still the same folder while B and
    // SUB are new, so checking just the first or the last folder of the path would not cover every
    // case.
    c_.write("A/B/SUB/NEW.TXT", "new");
    EXPECT_EQ(read_all("\\A\\B\\SUB\\NEW.TXT"), "new");
    EXPECT_EQ(dos_.open("\\A\\B\\SUB\\OLD.TXT", OpenMode::Read).error, kFileNotFound);
    EXPECT_EQ(find_all("\\A\\B\\SUB\\*.*", 0), (Names{"NEW.TXT"}));
  }
}

TEST_F(DosFiles, DriveRootReplacedFromAboveIsSeen) {
  // E: is mapped to A/B/ROOT; the host puts another folder at that path by moving or
  // deleting the root or a folder above it and building the path again.
  testsupport::TempDir base;
  struct Case {
    std::string folder;
    bool deleted;
  };
  const std::vector<Case> cases = {
      {"A", false}, {"A/B", false}, {"A/B/ROOT", false}, {"A", true}, {"A/B/ROOT", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + (c.deleted ? " deleted" : " moved"));
    fs::remove_all(base.path() / "A");
    fs::remove_all(base.path() / "OLD");
    base.write("A/B/ROOT/OLD.TXT", "old");
    base.write("A/B/ROOT/SUB/OLD.DAT", "old sub");
    // Maps E: anew in each round, over the mapping of the round before, so every case starts from
    // a root that is current.
    ASSERT_TRUE(dos_.map_drive('E', base.path() / "A/B/ROOT").ok());
    ASSERT_EQ(read_all("E:\\OLD.TXT"), "old");
    ASSERT_EQ(read_all("E:\\SUB\\OLD.DAT"), "old sub");
    ASSERT_EQ(find_all("E:\\*.*", 0), (Names{"OLD.TXT"}));

    if (c.deleted) {
      fs::remove_all(base.path() / c.folder);
    } else {
      fs::rename(base.path() / c.folder, base.path() / "OLD");
    }
    base.write("A/B/ROOT/NEW.TXT", "new");
    base.write("A/B/ROOT/SUB/NEW.DAT", "new sub");
    EXPECT_EQ(read_all("E:\\NEW.TXT"), "new");
    EXPECT_EQ(dos_.open("E:\\OLD.TXT", OpenMode::Read).error, kFileNotFound);
    EXPECT_EQ(dos_.open("E:\\SUB\\OLD.DAT", OpenMode::Read).error, kFileNotFound);
    EXPECT_EQ(read_all("E:\\SUB\\NEW.DAT"), "new sub");
    EXPECT_EQ(find_all("E:\\*.*", 0), (Names{"NEW.TXT"}));
    // Writing must follow the path too. After a move the old folder lives on under OLD, and a file
    // created through a stale hold on it would land there, which the host-side read would reveal.
    EXPECT_EQ(write_file("E:\\OUT.TXT", "out"), kOk);
    EXPECT_EQ(base.read("A/B/ROOT/OUT.TXT"), "out");
  }

  // An empty root replaced by renaming another folder over it.
  fs::remove_all(base.path() / "A");
  base.mkdir("A/B/ROOT");
  base.write("A/B/OTHER/NEW.TXT", "new");
  ASSERT_TRUE(dos_.map_drive('E', base.path() / "A/B/ROOT").ok());
  ASSERT_EQ(find_all("E:\\*.*", 0), Names{});
  ASSERT_EQ(dos_.open("E:\\NEW.TXT", OpenMode::Read).error, kFileNotFound);
  // The host lets a folder be renamed over an empty one in a single step, so the root's path
  // exists the whole time and just the folder behind it changes.
  fs::rename(base.path() / "A/B/OTHER", base.path() / "A/B/ROOT");
  EXPECT_EQ(read_all("E:\\NEW.TXT"), "new");
  EXPECT_EQ(find_all("E:\\*.*", 0), (Names{"NEW.TXT"}));
}

TEST(DosEnvironment, SetGetUnsetKeepOrder) {
  Environment env;
  env.set("PATH", "C:\\");
  env.set("COMSPEC", "C:\\COMMAND.COM");
  // Setting a name again changes its value but not its place, so PATH stays ahead of COMSPEC.
  // Names are compared exactly, and "path" finds nothing.
  env.set("PATH", "C:\\DOS");
  EXPECT_EQ(env.get("PATH"), "C:\\DOS");
  EXPECT_EQ(env.get("path"), std::nullopt);
  EXPECT_EQ(env.entries().front().first, "PATH");  // replaced in place
  // An empty value removes the variable instead of storing an empty one. Removing a name that is
  // not there does nothing.
  env.set("PATH", "");
  EXPECT_EQ(env.get("PATH"), std::nullopt);
  env.unset("COMSPEC");
  env.unset("NONE");
  EXPECT_TRUE(env.entries().empty());
}

}  // namespace
}  // namespace platform::dos
