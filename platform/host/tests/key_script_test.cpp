/*
 * Tests the key script parser on text held in memory, and the file loader on paths that cannot be
 * read as scripts. Valid lines are compared by the steps they produce, down to key words,
 * arguments and line numbers; invalid lines are compared by their messages. No machine is
 * involved, so nothing here depends on how a step is later delivered.
 */
#include "platform/host/key_script.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::host {
namespace {

using Kind = Step::Kind;

// Flattens a step's keys to their 16-bit words, so that a whole typed text can be compared with
// one list.
std::vector<uint16_t> words(const Step& s) {
  std::vector<uint16_t> w;
  for (const io::Key& k : s.keys) w.push_back(k.word());
  return w;
}

// One script line and the words expected from its single step, in typing order.
struct KeyCase {
  const char* line;
  std::vector<uint16_t> keys;
};

// Scripts are UTF-8: "\xC3\xA4" is the a-umlaut, "\xC3\x9F" the sharp s.

// Every kind of key a script can name, with the BIOS key word INT 16h reads for it.
TEST(KeyScript, KeysBecomeBiosKeyWords) {
  // The high byte is the scan code and the low byte the character: Enter is scan code 1C with
  // character 0D, giving 0x1C0D. Keys without a character, such as F1 or Alt+D, have a low byte of
  // 0. Letters outside ASCII carry their CP437 code: the a-umlaut is 84 on scan code 28, the key
  // that also gives the double quote (0x2822). The e-acute has no scan code here, so its word is
  // 0x0082.
  const KeyCase cases[] = {
      {"key Enter", {0x1C0D}},
      {"key esc", {0x011B}},
      {"key Tab", {0x0F09}},
      {"key Shift+Tab", {0x0F00}},
      {"key Backspace", {0x0E08}},
      {"key Space", {0x3920}},
      {"key Up", {0x4800}},
      {"key Down", {0x5000}},
      {"key Left", {0x4B00}},
      {"key Right", {0x4D00}},
      {"key Ctrl+Right", {0x7400}},
      {"key Ctrl+Left", {0x7300}},
      {"key Home", {0x4700}},
      {"key End", {0x4F00}},
      {"key PgUp", {0x4900}},
      {"key PgDn", {0x5100}},
      {"key Ins", {0x5200}},
      {"key Del", {0x5300}},
      {"key F1", {0x3B00}},
      {"key F10", {0x4400}},
      {"key Shift+F1", {0x5400}},
      {"key Ctrl+F2", {0x5F00}},
      {"key Alt+F10", {0x7100}},
      {"key Alt+D", {0x2000}},
      {"key alt+q", {0x1000}},
      {"key Alt+Z", {0x2C00}},
      {"key Alt+1", {0x7800}},
      {"key Alt+0", {0x8100}},
      {"key Alt+\xC3\x9F", {0x8200}},
      {"key Alt+\xC3\xA4", {0x2800}},
      {"key Ctrl+C", {0x2E03}},
      {"key Ctrl+Enter", {0x1C0A}},
      {"key Ctrl+2", {0x0300}},
      {"key a", {0x1E61}},
      {"key Shift+a", {0x1E41}},
      {"key +", {0x0D2B}},
      {"key Alt++", {0x8300}},
      {"type 12", {0x0231, 0x0332}},
      {"type Zy", {0x2C5A, 0x1579}},
      {"type \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F",
       {0x2884, 0x2794, 0x1A81, 0x288E, 0x2799, 0x1A9A, 0x0CE1}},
      {"type \xC3\xA9", {0x0082}},
      {"type a b   c", {0x1E61, 0x3920, 0x3062, 0x3920, 0x3920, 0x3920, 0x2E63}},
      {"type \"# \\\"x\\\\\"", {0x0423, 0x3920, 0x2822, 0x2D78, 0x2B5C}},
      {"type C:\\KORVINE  # the folder",
       {0x2E43, 0x273A, 0x2B5C, 0x254B, 0x184F, 0x1352, 0x2F56, 0x1749, 0x314E, 0x1245}},
  };
  for (const KeyCase& c : cases) {
    KeyScript s = parse_key_script(c.line);
    ASSERT_TRUE(s.ok()) << c.line << ": " << (s.errors.empty() ? "" : s.errors[0]);
    // A line makes exactly one step however many keys it types; "type 12" is one step with two
    // keys.
    ASSERT_EQ(s.steps.size(), 1u) << c.line;
    EXPECT_EQ(words(s.steps[0]), c.keys) << c.line;
  }
}

TEST(KeyScript, StepsCarryTheirArgumentsAndLineNumbers) {
  KeyScript s = parse_key_script(
      "# a comment\n"
      "\n"
      "mouse 320 175\r\n"
      "click left\n"
      "  click RIGHT 10 20   # a click at a pixel\n"
      "wait 1.5\n"
      "snap menu-1\n"
      "expect \"AUSWAHL f\xC3\xBCr\"\n"
      "tablet 123 4567 5\n");
  ASSERT_TRUE(s.ok()) << s.errors[0];
  ASSERT_EQ(s.steps.size(), 7u);
  const Step& mouse = s.steps[0];
  EXPECT_EQ(mouse.kind, Kind::Mouse);
  EXPECT_EQ(mouse.line, 3);
  EXPECT_EQ(mouse.x, 320);
  EXPECT_EQ(mouse.y, 175);
  EXPECT_EQ(s.steps[1].kind, Kind::Click);
  // Buttons are bits: left is 1 and right is 2. The tablet's 5 further down is bits 1 and 4
  // together.
  EXPECT_EQ(s.steps[1].buttons, 1);
  EXPECT_FALSE(s.steps[1].has_position);
  EXPECT_EQ(s.steps[2].buttons, 2);
  EXPECT_TRUE(s.steps[2].has_position);
  EXPECT_EQ(s.steps[2].x, 10);
  EXPECT_EQ(s.steps[2].y, 20);
  EXPECT_EQ(s.steps[3].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(s.steps[3].seconds, 1.5);
  EXPECT_EQ(s.steps[4].kind, Kind::Snap);
  EXPECT_EQ(s.steps[4].text, "menu-1");
  EXPECT_EQ(s.steps[5].kind, Kind::Expect);
  // The two UTF-8 bytes C3 BC have become the single CP437 byte 81, the form in which screen text
  // is searched.
  EXPECT_EQ(s.steps[5].text, "AUSWAHL f\x81r");  // CP437
  EXPECT_EQ(s.steps[5].line, 8);
  EXPECT_EQ(s.steps[6].kind, Kind::Tablet);
  EXPECT_EQ(s.steps[6].x, 123);
  EXPECT_EQ(s.steps[6].y, 4567);
  EXPECT_EQ(s.steps[6].buttons, 5);
}

// Every error names its line, and one bad line does not hide the next.
TEST(KeyScript, ErrorsNameTheirLines) {
  // Only a fragment of each message is compared, so the rest of the wording can change freely. The
  // values sit just past the limits where there are any: 640 for an X that ends at 639, and 8 for
  // pen buttons that end at 7.
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"press Enter", "unknown step 'press'"},
      {"key Entr", "unknown key 'Entr'"},
      {"key F11", "unknown key 'F11'"},
      {"key F0", "unknown key"},
      {"key Alt+Ctrl+D", "only one of"},
      {"key Ctrl+1", "no key code for 'Ctrl+1'"},
      {"key", "usage: key"},
      {"type", "type expects a text"},
      {"type \"open", "no closing quote"},
      {"type \xE2\x98\x83", "not in the DOS character set"},
      {"type \xC3", "not valid UTF-8"},
      {"mouse 640 10", "X must be a whole number from 0 to 639"},
      {"mouse 10", "usage: mouse X Y"},
      {"mouse -1 5", "X must be"},
      {"click up", "left, right or middle"},
      {"click left 10", "usage: click"},
      {"wait -1", "wait expects a number"},
      {"wait 1e3", "wait expects a number"},
      {"wait soon", "wait expects a number"},
      {"snap ../etc/passwd", "snapshot name"},
      {"snap .hidden", "snapshot name"},
      {"snap a/b", "snapshot name"},
      {"expect \"\"", "not empty"},
      {"expect \"A\" B", "text after the quoted text"},
      {"tablet 1 2 8", "BUTTON must be"},
  };
  // The valid first line shows that good steps are kept beside errors, and it moves the case with
  // index i to script line i + 2.
  std::string script = "key Enter\n";
  for (const Case& c : cases) script += std::string(c.line) + "\n";
  KeyScript s = parse_key_script(script);
  // An exact count proves one error for each bad line, which lets the loop below pair errors and
  // cases by index.
  ASSERT_EQ(s.errors.size(), std::size(cases));
  EXPECT_EQ(s.steps.size(), 1u);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string prefix = "line " + std::to_string(i + 2) + ": ";
    EXPECT_EQ(s.errors[i].rfind(prefix, 0), 0u) << s.errors[i];
    EXPECT_NE(s.errors[i].find(cases[i].says), std::string::npos)
        << cases[i].line << " -> " << s.errors[i];
  }
}

TEST(KeyScript, UnreadableFileIsOneError) {
  KeyScript s = load_key_script("/nonexistent/keys.txt");
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_NE(s.errors[0].find("cannot read the key script /nonexistent/keys.txt"),
            std::string::npos);
  // A directory exists but holds no script text; only the failure is required here, not its
  // wording.
  KeyScript dir = load_key_script("/tmp");
  EXPECT_FALSE(dir.ok());
}

}  // namespace
}  // namespace platform::host
