/*
 * Checks the fixed-column layout of help records: an index entry packs into 28 bytes and unpacks
 * again or yields no value, and a help text is brought to 78 bytes.
 */
#include "runtime/help_records.h"

#include <gtest/gtest.h>

#include <string>

namespace runtime {
namespace {

std::string blanks(size_t n) {
  return std::string(n, ' ');
}
std::string zeros(size_t n) {
  return std::string(n, '\0');
}

TEST(HelpRecords, PackAndUnpackByteForByte) {
  EXPECT_EQ(pack_help_index({10, 14, "BILD4.PLT", 10, 5, 40, 16}), "  10  14BILD4.PLT   10 54016");
  // A number too wide for its columns becomes asterisks (four columns for 12345, two for 100),
  // while the name is cut to 12 characters.
  EXPECT_EQ(pack_help_index({12345, -1, "LANGER_NAME_XYZ", 100, 0, 0, 0}),
            "****  -1LANGER_NAME_** 0 0 0");
  struct Case {
    std::string bytes;
    bool valid;
    int first = 0, last = 0, col = 0, row = 0, width = 0, height = 0;
  };
  // Blank or zero-filled number columns read as 0, and digits may stand at either side of their
  // columns. A letter among the digits or a record of only 26 bytes gives no value.
  const Case cases[] = {
      {"  10  14BILD4.PLT   10 54016", true, 10, 14, 10, 5, 40, 16},
      {blanks(28), true, 0, 0, 0, 0, 0, 0},
      {zeros(28), true, 0, 0, 0, 0, 0, 0},
      {"10    14            1 2 3 4 ", true, 10, 14, 1, 2, 3, 4},
      {"  1x  14            10 54016", false},
      {"  10  14            10 540", false},
  };
  for (const Case& c : cases) {
    const auto r = unpack_help_index(c.bytes);
    ASSERT_EQ(r.has_value(), c.valid) << c.bytes;
    if (!r) continue;
    EXPECT_EQ(r->first, c.first);
    EXPECT_EQ(r->last, c.last);
    EXPECT_EQ(r->column, c.col);
    EXPECT_EQ(r->row, c.row);
    EXPECT_EQ(r->width, c.width);
    EXPECT_EQ(r->height, c.height);
  }
  EXPECT_EQ(pack_help_text("kurz").size(), 78u);
  EXPECT_EQ(pack_help_text(std::string(90, 'x')), std::string(78, 'x'));
}

}  // namespace
}  // namespace runtime
