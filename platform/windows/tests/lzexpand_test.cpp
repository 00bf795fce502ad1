/*
 * Checks the LZ file functions by copying E:\SRC to D:\OUT on a machine whose drives are host
 * folders. A copy case writes the source from the host side, runs lz_copy and compares the
 * returned count and the bytes of the target. Plain files have to come through unchanged and SZDD
 * files expanded, whether packed by the fixture or by mscompress. The last test goes through the
 * error codes of opening and copying.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/windows/api.h"
#include "platform/windows/tests/win_fixture.h"

namespace {

namespace win = platform::windows;

// Copies E:\SRC to D:\OUT with the LZ functions as a program does; answers LZCopy's result.
int32_t lz_copy(wintest::WinMachine& w, const char* source = "E:\\SRC") {
  win::OfStruct in_info, out_info;
  int in = win::LZOpenFile(w.m, source, in_info, win::kOfRead);
  int out = win::LZOpenFile(w.m, "D:\\OUT", out_info, win::kOfCreate);
  EXPECT_GE(out, 0);
  EXPECT_EQ(out_info.path_name, "D:\\OUT");
  int32_t result = win::LZCopy(w.m, in, out);
  // Both files are closed before the caller reads or removes D:\OUT on the host side.
  win::LZClose(w.m, in);
  win::LZClose(w.m, out);
  return result;
}

std::string sample(size_t n) {
  std::string s;
  // Each byte is 7 above the last modulo 251, but 8 above at every 64th: byte 63 is 190 and byte
  // 64 is 198.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7 + i / 64) % 251);
  return s;
}

TEST(LzCopy, CopiesPlainAndExpandsCompressed) {
  const std::string icon = wintest::make_ico(32, 32, 4, wintest::pattern_rule());
  // In the run of A's a reference can overlap the bytes it produces (18 bytes at position 1,
  // copied from position 0); the second sample finds its match 500 bytes back.
  const std::string repetitive = std::string(3000, 'A') + sample(500) + sample(500);
  struct Case {
    const char* what;
    std::string original;
    bool compress;
  };
  const std::vector<Case> cases = {
      {"plain icon", icon, false},
      {"compressed icon", icon, true},
      {"compressed, long back-references", repetitive, true},
      {"plain, larger than one chunk", sample(10000), false},
      {"plain, empty", "", false},
      {"compressed, empty", "", true},
      {"plain, shorter than an SZDD header", "SZDD", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wintest::WinMachine w;
    std::string stored = c.compress ? wintest::szdd_compress(c.original) : c.original;
    // Shows that the packer really used references, since a file of literals alone would grow.
    // Short inputs are left out because the 14-byte header outweighs any gain.
    if (c.compress && c.original.size() > 100) {
      ASSERT_LT(stored.size(), c.original.size() * 0.9);
    }
    w.write("E/SRC", stored);
    EXPECT_EQ(lz_copy(w), static_cast<int32_t>(c.original.size()));
    EXPECT_EQ(w.read("D/OUT"), c.original);
  }
}

// Files compressed by the Debian compression tool, as a medium would carry them; a file cut
// short fails and leaves no target behind.
TEST(LzCopy, ExpandsFilesOfTheCompressionTool) {
  if (std::system("command -v mscompress >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "mscompress is not installed (./run setup installs it)";
  }
  const std::string icon = wintest::make_ico(32, 32, 4, wintest::pattern_rule());
  const std::vector<std::string> originals = {icon, std::string(5000, 'x') + sample(3000)};
  for (const std::string& original : originals) {
    wintest::WinMachine w;
    w.write("E/KORVINE.ICO", original);
    // The tool works in the host folder of E: and puts its result beside the source.
    std::string cmd = "cd '" + (w.dir.path() / "E").string() + "' && mscompress KORVINE.ICO";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string packed = w.read("E/KORVINE.ICO_");
    ASSERT_EQ(packed.substr(0, 4), "SZDD");
    w.write("E/SRC", packed);
    EXPECT_EQ(lz_copy(w), static_cast<int32_t>(original.size()));
    EXPECT_EQ(w.read("D/OUT"), original);

    // The header still promises the full size, but half of the packed file is gone.
    w.write("E/SRC", packed.substr(0, packed.size() / 2));
    // The full copy left D:\OUT behind; with it gone, the empty read below tells of the cut file
    // alone.
    std::filesystem::remove(w.dir.path() / "D" / "OUT");
    EXPECT_EQ(lz_copy(w), win::kLzRead);
    EXPECT_EQ(w.read("D/OUT"), "");
  }
}

TEST(LzCopy, ErrorsAreNegativeCodes) {
  wintest::WinMachine w;
  win::OfStruct info;
  EXPECT_EQ(win::LZOpenFile(w.m, "E:\\MISSING", info, win::kOfRead), win::kLzBadInHandle);
  EXPECT_EQ(info.error_code, platform::dos::kFileNotFound);
  // E:\X does not exist either, yet the mode is what gets reported.
  EXPECT_EQ(win::LZOpenFile(w.m, "E:\\X", info, 0x0003), win::kLzBadValue);

  // An SZDD file of another method, and a truncated one.
  std::string other = wintest::szdd_compress("hello");
  // The method letter follows the eight bytes of the signature.
  other[8] = 'B';
  w.write("E/SRC", other);
  EXPECT_EQ(lz_copy(w), win::kLzUnknownAlg);
  // Twelve bytes hold the whole signature but end in the middle of the expanded size, so this is a
  // read error and not a plain file.
  w.write("E/SRC", wintest::szdd_compress("hello").substr(0, 12));
  EXPECT_EQ(lz_copy(w), win::kLzRead);

  int out = win::LZOpenFile(w.m, "D:\\OUT", info, win::kOfCreate);
  EXPECT_EQ(win::LZCopy(w.m, 99, out), win::kLzBadInHandle);
  int in = win::LZOpenFile(w.m, "E:\\SRC", info, win::kOfRead);
  EXPECT_EQ(win::LZCopy(w.m, in, 99), win::kLzBadOutHandle);
  win::LZClose(w.m, in);
  win::LZClose(w.m, out);
  win::LZClose(w.m, out);  // closing twice is harmless
  // Both handles are closed by now; the source is the one reported.
  EXPECT_EQ(win::LZCopy(w.m, in, out), win::kLzBadInHandle);
}

}  // namespace
