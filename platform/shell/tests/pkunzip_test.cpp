/*
 * Runs pkunzip_main in-process on files placed in a host folder mapped as drive C:, and judges it
 * by exit code, console text and what is left on the host. Tests mostly build an archive with
 * make_zip, call run() with a command tail and read the results back through host paths rather
 * than through DOS. Console text piles up in console_ until a test clears it. The exit codes
 * expected here are 0 for success, 1 for warnings and refused entries, 2 for usage, 3 for
 * unreadable or damaged archives, 4 for a failed write and 9 for a missing archive.
 */
#include "platform/shell/pkunzip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct Entry {
  std::string name;  // name as stored; a trailing "/" makes a folder entry
  std::string data;
  // A stored entry's bytes sit unchanged in the archive, which lets the CRC test find its payload
  // there and alter it.
  bool stored = false;
};

// Writes a ZIP archive with the given entries to a host file.
void make_zip(const fs::path& path, const std::vector<Entry>& entries) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  // A failing ASSERT leaves only this helper; the calling test goes on and fails at its own
  // checks.
  ASSERT_NE(za, nullptr);
  for (const Entry& e : entries) {
    if (!e.name.empty() && e.name.back() == '/') {
      ASSERT_GE(zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_RAW), 0);
      continue;
    }
    // The last argument 0 leaves the data owned by `entries`. libzip reads the buffer only when
    // zip_close writes the archive, so the entries must live until then.
    zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    zip_int64_t idx = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_RAW);
    ASSERT_GE(idx, 0) << e.name;
    zip_set_file_compression(za, static_cast<zip_uint64_t>(idx),
                             e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  ASSERT_EQ(zip_close(za), 0);
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a content
// mismatch.
std::string read_host(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PkunzipTest : public ::testing::Test {
 protected:
  PkunzipTest() {
    c_ = tmp_.mkdir("c");
    EXPECT_TRUE(machine_.dos().map_drive('C', c_).ok());
    machine_.set_console_sink([this](std::string_view s) { console_ += s; });
  }

  // Calls the program directly, without the interpreter, so a tail cannot use redirection. The
  // blank put in front is the one that separates a DOS tail from the program name; an empty `tail`
  // thus arrives as a single blank.
  int run(const std::string& tail) {
    platform::shell::ProgramContext ctx{machine_, "C:\\PKUNZIP.EXE", "PKUNZIP", " " + tail};
    return platform::shell::pkunzip_main(ctx);
  }

  // Every host entry below the temporary folder, relative, "/"-separated.
  std::set<std::string> host_tree() const {
    // Folders are listed as well as files, so a comparison with the whole set also catches
    // leftover temporary files and unwanted folders.
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(tmp_.path()))
      names.insert(fs::relative(e.path(), tmp_.path()).generic_string());
    return names;
  }

  // Declared before machine_, so it is destroyed after the machine whose drive C: lies in it.
  testsupport::TempDir tmp_;
  fs::path c_;
  platform::Machine machine_;
  std::string console_;
};

TEST_F(PkunzipTest, ExtractsStoredAndDeflatedEntriesIntoFoldersWithDosNames) {
  std::string big(100000, 'x');
  // Every seventh byte gets a changing letter: 'a' at 0, 'h' at 7, 'o' at 14. The pattern repeats
  // only after 182 bytes, so lost or shifted data is likely to show.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
  make_zip(c_ / "ARC.ZIP", {{"readme.txt", "hello\r\n", true},
                            {"bin/", ""},
                            {"bin/Program.exe", big},
                            {"doc/LongFileName.text", "long", false}});

  // ARC is given without its extension, and OUT does not exist yet; the program has to supply
  // both.
  EXPECT_EQ(run("-o ARC C:\\OUT\\"), 0) << console_;

  EXPECT_EQ(read_host(c_ / "OUT/README.TXT"), "hello\r\n");
  EXPECT_EQ(read_host(c_ / "OUT/BIN/PROGRAM.EXE"), big);
  // The base name is cut to eight characters and the extension to three: LongFileName.text becomes
  // LONGFILE.TEX.
  EXPECT_EQ(read_host(c_ / "OUT/DOC/LONGFILE.TEX"), "long");
  EXPECT_THAT(console_, HasSubstr("  Extracting: C:\\OUT\\README.TXT\r\n"));
  EXPECT_THAT(console_, HasSubstr("  Inflating: C:\\OUT\\BIN\\PROGRAM.EXE\r\n"));
  // Nothing but the archive and the extracted tree; no temporary file is left.
  EXPECT_EQ(host_tree(), (std::set<std::string>{"c", "c/ARC.ZIP", "c/OUT", "c/OUT/README.TXT",
                                                "c/OUT/BIN", "c/OUT/BIN/PROGRAM.EXE", "c/OUT/DOC",
                                                "c/OUT/DOC/LONGFILE.TEX"}));
}

TEST_F(PkunzipTest, TargetDirectoryForms) {
  struct Case {
    const char* tail;
    const char* expected;  // host path of the extracted file below C:
  };
  const Case cases[] = {
      {"-o C:\\ARC.ZIP", "A.TXT"},              // no target: the current directory
      {"-o arc.zip C:\\NEW\\", "NEW/A.TXT"},    // trailing backslash: made when missing
      {"-o ARC HAVE", "HAVE/A.TXT"},            // an existing directory without backslash
      {"-o C:\\ARC C:\\HAVE\\", "HAVE/A.TXT"},  // absolute target
      {"-o ARC C:\\", "A.TXT"},                 // the drive's root
  };
  make_zip(c_ / "ARC.ZIP", {{"a.txt", "A"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // Each case starts without NEW and with an empty HAVE. A file left by the case before could
    // otherwise satisfy the check, or hide that NEW was not made.
    fs::remove_all(c_ / "NEW");
    fs::remove_all(c_ / "HAVE");
    fs::remove(c_ / "A.TXT");
    fs::create_directory(c_ / "HAVE");
    EXPECT_EQ(run(c.tail), 0) << console_;
    EXPECT_EQ(read_host(c_ / c.expected), "A");
  }
}

TEST_F(PkunzipTest, FileSpecsSelectEntries) {
  struct Case {
    const char* specs;
    std::set<std::string> extracted;
    int code;
  };
  // Specs ignore case, and one without a folder matches in every folder, so *.TXT also takes
  // SUB/C.TXT. A single spec without a match is enough for code 1, even when another one extracted
  // a file.
  const Case cases[] = {
      {"*.TXT", {"A.TXT", "SUB/C.TXT"}, 0}, {"b.exe", {"B.EXE"}, 0}, {"SUB\\*.*", {"SUB/C.TXT"}, 0},
      {"?.EXE A.*", {"A.TXT", "B.EXE"}, 0}, {"*.DOC", {}, 1},  // nothing matches: a warning
      {"B.EXE *.DOC", {"B.EXE"}, 1},
  };
  make_zip(c_ / "ARC.ZIP", {{"a.txt", "A"}, {"b.exe", "B"}, {"sub/c.txt", "C"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specs);
    fs::remove_all(c_ / "OUT");
    EXPECT_EQ(run(std::string("-o ARC OUT\\ ") + c.specs), c.code) << console_;
    std::set<std::string> files;
    // The iterator throws when its folder is missing, so OUT must be there even for *.DOC, which
    // extracts nothing.
    for (const auto& e : fs::recursive_directory_iterator(c_ / "OUT"))
      if (e.is_regular_file()) files.insert(fs::relative(e.path(), c_ / "OUT").generic_string());
    EXPECT_EQ(files, c.extracted);
  }
}

TEST_F(PkunzipTest, ExistingFilesAreKeptWithoutOverwriteOption) {
  make_zip(c_ / "ARC.ZIP", {{"a.txt", "new"}, {"b.txt", "new b"}});
  // The entry is stored as a.txt, so the clash is found only by its DOS name A.TXT.
  tmp_.write("c/A.TXT", "old");

  EXPECT_EQ(run("ARC"), 0) << console_;
  EXPECT_EQ(read_host(c_ / "A.TXT"), "old");
  EXPECT_EQ(read_host(c_ / "B.TXT"), "new b");
  EXPECT_THAT(console_, HasSubstr("  Skipping: C:\\A.TXT\r\n"));

  // The second run is checked for the absence of "Skipping", which the first run has printed.
  console_.clear();
  EXPECT_EQ(run("-o ARC"), 0) << console_;
  EXPECT_EQ(read_host(c_ / "A.TXT"), "new");
  EXPECT_THAT(console_, Not(HasSubstr("Skipping")));
}

TEST_F(PkunzipTest, RefusesEntriesThatWouldLeaveTheTarget) {
  // Both kinds of slash, rooted names and a drive prefix are covered. The last name would resolve
  // to the target folder itself, yet it is refused like the others for its "..".
  const char* unsafe[] = {"../EVIL1.TXT",      "/EVIL2.TXT",          "C:EVIL3.TXT",
                          "..\\..\\EVIL4.TXT", "SUB/../../EVIL5.TXT", "\\EVIL6.TXT",
                          "SUB\\..\\EVIL7.TXT"};
  std::vector<Entry> entries{{"GOOD.TXT", "good"}};
  for (const char* n : unsafe) entries.push_back({n, "evil"});
  make_zip(c_ / "ARC.ZIP", entries);
  // The target lies two levels deep, so an escaping entry would still land inside the tree that
  // host_tree() lists: ../EVIL1.TXT in C:\OUT, ..\..\EVIL4.TXT in C:\.
  tmp_.mkdir("c/OUT/SUB");

  EXPECT_EQ(run("-o ARC C:\\OUT\\SUB\\"), 1);

  for (const char* n : unsafe) EXPECT_THAT(console_, HasSubstr(std::string("Refused: ") + n)) << n;
  EXPECT_EQ(host_tree(),
            (std::set<std::string>{"c", "c/ARC.ZIP", "c/OUT", "c/OUT/SUB", "c/OUT/SUB/GOOD.TXT"}));
}

TEST_F(PkunzipTest, DamagedOrMissingArchives) {
  tmp_.write("c/JUNK.ZIP", std::string(300, 'J'));
  tmp_.write("c/EMPTY.ZIP", "");
  make_zip(c_ / "GOOD.ZIP", {{"a.txt", "A"}});
  std::string good = read_host(c_ / "GOOD.ZIP");
  // An archive without a comment ends in a 22-byte end-of-central-directory record; dropping 10
  // bytes leaves that record incomplete.
  tmp_.write("c/CUT.ZIP", good.substr(0, good.size() - 10));
  struct Case {
    const char* tail;
    int code;
    const char* message;
  };
  // GOOD is a sound archive, so code 2 for "-x GOOD" can only come from the option. An empty file
  // gets another message than junk, but the same code.
  const Case cases[] = {
      {"NOTHERE", 9, "archive not found: NOTHERE.ZIP"},
      {"C:\\NODIR\\A.ZIP", 9, "archive not found"},
      {"JUNK.ZIP OUT\\", 3, "damaged archive"},
      {"EMPTY OUT\\", 3, "cannot read archive"},
      {"CUT OUT\\", 3, "damaged archive"},
      {"", 2, "Usage: PKUNZIP"},
      {"-x GOOD", 2, "unknown option -x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    console_.clear();
    EXPECT_EQ(run(c.tail), c.code);
    EXPECT_THAT(console_, HasSubstr(c.message));
    EXPECT_FALSE(fs::exists(c_ / "OUT/A.TXT"));
  }
}

TEST_F(PkunzipTest, CrcMismatchLeavesNoFileUnderTheEntryName) {
  const std::string payload = "PAYLOAD-0123456789-PAYLOAD";
  make_zip(c_ / "ARC.ZIP", {{"ok.txt", "fine", true}, {"bad.txt", payload, true}});
  std::string bytes = read_host(c_ / "ARC.ZIP");
  size_t at = bytes.find(payload);
  ASSERT_NE(at, std::string::npos);
  // Offset 8 is the '0' after "PAYLOAD-". One byte replaces one byte, so all offsets and sizes in
  // the archive still hold and only the CRC disagrees.
  bytes[at + 8] = '#';  // stored data changed, CRC in the headers kept
  tmp_.write("c/ARC.ZIP", bytes);

  EXPECT_EQ(run("-o ARC OUT\\"), 3);

  EXPECT_THAT(console_, HasSubstr("CRC error: C:\\OUT\\BAD.TXT"));
  // The entry extracted before the bad one stays, while neither BAD.TXT nor a temporary file may
  // remain.
  EXPECT_EQ(host_tree(), (std::set<std::string>{"c", "c/ARC.ZIP", "c/OUT", "c/OUT/OK.TXT"}));
}

TEST_F(PkunzipTest, FullDiskLeavesNoHalfWrittenFile) {
  make_zip(c_ / "ARC.ZIP", {{"big.bin", std::string(200000, 'b')}});
  tmp_.write("c/BIG.BIN", "old");
  // The entry needs 200000 bytes and the drive reports 50000. The archive itself is small, as a
  // run of one letter deflates well.
  machine_.dos().set_free_space_override('C', 50000);

  EXPECT_EQ(run("-o ARC"), 4);

  EXPECT_THAT(console_, HasSubstr("Cannot write: C:\\BIG.BIN"));
  // Although -o allows replacing the file, its old content must survive, so it must not be given
  // up before the new data has been written.
  EXPECT_EQ(read_host(c_ / "BIG.BIN"), "old");
  EXPECT_EQ(host_tree(), (std::set<std::string>{"c", "c/ARC.ZIP", "c/BIG.BIN"}));
}

TEST_F(PkunzipTest, EntriesThatCutToOneDosNameKeepTheFirst) {
  struct Case {
    const char* label;
    std::string first, second;  // names as stored
    bool same_stored_name;      // the archive holds one name twice
    std::string taken;          // the DOS path both lead to, below C:\OUT
  };
  const Case cases[] = {
      {"cut to 8.3", "LongFileName1.txt", "LongFileName2.txt", false, "LONGFILE.TXT"},
      {"case only", "readme.txt", "README.TXT", false, "README.TXT"},
      {"in cut folders", "Directory1/a.txt", "Directory2/a.txt", false, "DIRECTOR\\A.TXT"},
      {"one name twice", "dup.txt", "dup.txt", true, "DUP.TXT"},
  };
  for (const Case& c : cases) {
    // With -o the second entry must not overwrite the first; without it the clash must be reported
    // as a refusal, not as the skipping of an existing file.
    for (const char* option : {"-o ", ""}) {
      SCOPED_TRACE(std::string(c.label) + " " + option);
      fs::remove_all(c_);
      fs::create_directory(c_);
      console_.clear();
      // Same-length names so a stored name can be patched into the other in place.
      make_zip(c_ / "ARC.ZIP",
               {{c.first, "first"}, {c.same_stored_name ? "DUP.TX_" : c.second, "second"}});
      // libzip refuses to add a name twice, so the second entry is added as DUP.TX_ and renamed in
      // the finished bytes.
      if (c.same_stored_name) {
        std::string bytes = read_host(c_ / "ARC.ZIP");
        // The name occurs in the local header and again in the central directory, so the loop runs
        // until none is left. Both names have seven bytes, and an entry's CRC does not cover its
        // name.
        for (size_t at; (at = bytes.find("DUP.TX_")) != std::string::npos;)
          bytes.replace(at, 7, c.second);
        tmp_.write("c/ARC.ZIP", bytes);
      }

      EXPECT_EQ(run(std::string(option) + "ARC OUT\\"), 1) << console_;

      std::string host_path = c.taken;
      std::replace(host_path.begin(), host_path.end(), '\\', '/');
      EXPECT_EQ(read_host(c_ / "OUT" / host_path), "first");
      EXPECT_THAT(console_, HasSubstr("  Refused: " + c.second + " (C:\\OUT\\" + c.taken +
                                      " is taken by " + c.first + ")\r\n"));
    }
  }
}

TEST_F(PkunzipTest, LargeFileThatIsNoZipIsRefusedWithoutLoadingIt) {
  // A sparse 3 GB file: reading it whole into memory would show in the peak resident size.
  {
    std::ofstream out(c_ / "HUGE.ZIP", std::ios::binary);
    // The size becomes 3221225473 bytes, beyond a signed 32-bit offset but within an unsigned one.
    out.seekp(3LL << 30);
    out.put('x');
  }
  rusage before{};
  getrusage(RUSAGE_SELF, &before);

  EXPECT_EQ(run("HUGE OUT\\"), 3);

  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_THAT(console_, HasSubstr("damaged archive or not a ZIP file: C:\\HUGE.ZIP"));
  // Linux gives ru_maxrss in kilobytes, so the limit is 64 MB. The value is a peak that never
  // falls, so only growth beyond what earlier tests used is seen.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "peak grew by KB";
}

TEST_F(PkunzipTest, Utf8NamesCp437CannotHoldAreRefusedAndShownReadably) {
  struct Case {
    std::string stored;   // UTF-8
    std::string console;  // CP437 on the DOS console
    std::string host;     // UTF-8 on the host's standard error
  };
  const Case cases[] = {
      {"\xe6\x97\xa5\xe6\x9c\xac.txt", "??.txt", "\xe6\x97\xa5\xe6\x9c\xac.txt"},
      // Omega is in CP437, the euro sign is not.
      {"\xce\xa9\xe2\x82\xac.txt", "\xea?.txt", "\xce\xa9\xe2\x82\xac.txt"},
  };
  std::vector<Entry> entries{{"Ma\xc3\x9f.txt", "kept"}};  // CP437 has the sharp s: extracted
  for (const Case& c : cases) entries.push_back({c.stored, "x", true});
  make_zip(c_ / "ARC.ZIP", entries);

  ::testing::internal::CaptureStderr();
  // The return code is checked only after the capture has ended, so that standard error is
  // restored first.
  const int code = run("-o ARC OUT\\");
  const std::string host = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(code, 1) << console_;
  // The sharp s stays as it is while the letters around it are put in upper case.
  EXPECT_EQ(read_host(c_ / "OUT" / "MA\xc3\x9f.TXT"), "kept") << console_;
  for (const Case& c : cases) {
    EXPECT_THAT(console_, HasSubstr("  Refused: " + c.console + " (not a valid DOS name)\r\n"));
    EXPECT_THAT(host, HasSubstr("PKUNZIP: refused " + c.host + " (not a valid DOS name)\n"));
  }
}

TEST_F(PkunzipTest, AnArchiveThatReplacesItselfIsReadToTheEnd) {
  // The archive is read while it is extracted: an entry of its own name replaces it on the
  // drive, and the entries after it still come from the archive being read.
  std::string later(50000, 'L');
  for (size_t i = 0; i < later.size(); i += 5) later[i] = static_cast<char>('a' + i % 26);
  make_zip(c_ / "ARC.ZIP", {{"arc.zip", "replaced"}, {"later.txt", later}});

  // Without -o the entry arc.zip would be skipped, because the archive itself already has that
  // name.
  EXPECT_EQ(run("-o ARC"), 0) << console_;

  EXPECT_EQ(read_host(c_ / "ARC.ZIP"), "replaced");
  EXPECT_EQ(read_host(c_ / "LATER.TXT"), later);
}

}  // namespace
