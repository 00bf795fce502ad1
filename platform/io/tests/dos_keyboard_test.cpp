// The DOS keyboard functions over the BIOS buffer: extended keys, break keys, flushing,
// waiting through the front end and the end of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/dos_io.h"
#include "platform/machine.h"

namespace platform::io {
namespace {

MachineConfig fixed_clock() {
  MachineConfig c;
  c.clock = "1995-06-15 10:00:00";
  return c;
}

// A Key is a scan code and a character. Character 0 marks an extended key, read as 0 and then the
// scan code. E0h with a scan code reads the same way, but E0h with scan code 0 is a plain
// character, and a key of two zeros reads as 3, like Ctrl-C.
constexpr Key kF1{0x3B, 0}, kUp{0x48, 0}, kUpEnhanced{0x48, 0xE0}, kCtrlC{0x2E, 3},
    kCtrlBreak{0, 0}, kA{0x1E, 'a'}, kAlpha{0, 0xE0};

enum Fn { Read01, Read07, Read08, Direct06 };

struct ReadCase {
  const char* name;
  std::vector<Key> keys;
  Fn fn;
  bool handler;
  std::vector<int> expect;  // bytes read in turn; -2 = a break reaches the handler
};

// Function 06h does not wait: its empty result becomes -1, which keeps "no key" apart from the 0
// that starts an extended key.
int read_one(Machine& m, Fn fn) {
  switch (fn) {
    case Read01:
      return dos_read_char_echo(m);
    case Read07:
      return dos_read_char_raw(m);
    case Read08:
      return dos_read_char_no_echo(m);
    case Direct06: {
      auto b = dos_direct_console_io(m, 0xFF);
      return b ? *b : -1;
    }
  }
  return -1;
}

TEST(DosKeyboard, ReadsKeysAsDosDoes) {
  const std::vector<ReadCase> cases = {
      {"extended 08h", {kF1, kA}, Read08, false, {0, 0x3B, 'a'}},
      {"extended 07h", {kUp, kA}, Read07, false, {0, 0x48, 'a'}},
      {"extended 06h", {kUp}, Direct06, false, {0, 0x48, -1}},
      {"extended 01h", {kF1, kA}, Read01, false, {0, 0x3B, 'a'}},
      {"enhanced block key", {kUpEnhanced}, Read08, false, {0, 0x48}},
      {"alpha (E0h without scan) is a character", {kAlpha}, Read08, false, {0xE0}},
      {"Ctrl-C 08h no handler", {kCtrlC, kA}, Read08, false, {3, 'a'}},
      {"Ctrl-C 08h handler", {kCtrlC, kA}, Read08, true, {-2, 'a'}},
      {"Ctrl-C 01h handler", {kCtrlC}, Read01, true, {-2}},
      {"Ctrl-C 07h handler", {kCtrlC}, Read07, true, {3}},
      {"Ctrl-C 06h handler", {kCtrlC}, Direct06, true, {3}},
      {"Ctrl-Break 08h no handler", {kCtrlBreak}, Read08, false, {3}},
      {"Ctrl-Break 08h handler", {kCtrlBreak}, Read08, true, {-2}},
      {"Ctrl-Break 07h handler", {kCtrlBreak}, Read07, true, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m(fixed_clock());
    // A read that runs out of keys ends the input, so a case that gives too few bytes fails
    // instead of waiting.
    m.set_idle_handler([&m] { m.set_input_ended(true); });
    m.set_break_handler(c.handler);
    for (Key k : c.keys) m.keyboard().push(k);
    std::vector<int> got;
    // One read per expected entry, so an extended key takes two: F1 gives 0, then 3Bh. An entry
    // after -2 shows that the break used up its key.
    for (size_t i = 0; i < c.expect.size(); ++i) {
      try {
        got.push_back(read_one(m, c.fn));
      } catch (const shell::BreakSignal&) {
        got.push_back(-2);
      }
    }
    EXPECT_EQ(got, c.expect);
  }
}

TEST(DosKeyboard, EchoesCharactersButNotExtendedKeys) {
  Machine m(fixed_clock());
  std::string screen;
  m.set_console_sink([&](std::string_view s) { screen += s; });
  for (Key k : {kA, kF1, Key{0x30, 'b'}}) m.keyboard().push(k);
  // Three keys need four reads, since F1 takes two. Its scan code 3Bh is also ';', so an echoed
  // second byte would show as "a;b".
  for (int i = 0; i < 4; ++i) dos_read_char_echo(m);
  EXPECT_EQ(screen, "ab");
}

TEST(DosKeyboard, FullBufferDropsFurtherKeys) {
  Keyboard kb;
  // Sixteen keys fit, 'a' to 'p'. The seventeenth is refused and replaces none of those waiting.
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(kb.push({0x10, uint8_t('a' + i)}));
  EXPECT_FALSE(kb.push({0x10, 'Z'}));
  std::string got;
  while (auto k = kb.pop()) got += char(k->ascii);
  EXPECT_EQ(got, "abcdefghijklmnop");
}

TEST(DosKeyboard, WaitingReadsLetTheFrontEndDeliverKeys) {
  Machine m(fixed_clock());
  int idles = 0;
  // The key comes on the third idle call, so the read has to keep idling while the buffer is empty
  // and stop as soon as a key is there.
  m.set_idle_handler([&] {
    if (++idles == 3) m.keyboard().push(kA);
  });
  EXPECT_EQ(dos_read_char_no_echo(m), 'a');
  EXPECT_EQ(idles, 3);
}

TEST(DosKeyboard, FlushDropsTypedAheadKeysAndTheOwedScanCode) {
  Machine m(fixed_clock());
  // 'z' is delivered only when a read has to wait. A surviving 'a' or scan code 3Bh would be
  // returned in its place.
  m.set_idle_handler([&] { m.keyboard().push({0x2C, 'z'}); });
  m.keyboard().push(kF1);
  m.keyboard().push(kA);
  ASSERT_EQ(dos_read_char_no_echo(m), 0);  // F1's scan code is now owed
  // 0Ch with 08h: the 'a' and the owed scan code are gone; the next key is the new one.
  EXPECT_EQ(dos_flush_and_call(m, 0x08), std::optional<uint8_t>('z'));

  // With the handler gone no new 'z' can turn up, so only the key pushed before each call could be
  // read.
  m.set_idle_handler({});
  m.keyboard().push(kA);
  EXPECT_EQ(dos_flush_and_call(m, 0x06, 0xFF), std::nullopt);  // nothing left to read
  m.keyboard().push(kA);
  // 0Ah gives no character through this call, but the flush still happens and the 'a' is gone.
  EXPECT_EQ(dos_flush_and_call(m, 0x0A), std::nullopt);
  EXPECT_TRUE(m.keyboard().empty());
}

TEST(DosKeyboard, InputStatusPollsTheFrontEndAndHandsCtrlCToTheHandler) {
  Machine m(fixed_clock());
  int idles = 0;
  m.set_idle_handler([&] { ++idles; });
  EXPECT_EQ(dos_input_status(m), 0);
  EXPECT_EQ(idles, 1);
  m.keyboard().push(kCtrlC);
  EXPECT_EQ(dos_input_status(m), 0xFF);  // no handler: an ordinary key
  // The status call left Ctrl-C in the buffer, so the next poll meets the same key, raises the
  // break and this time removes it.
  m.set_break_handler(true);
  EXPECT_THROW(dos_input_status(m), shell::BreakSignal);
  EXPECT_TRUE(m.keyboard().empty());
  EXPECT_EQ(idles, 1);  // a waiting key needs no front-end turn
}

TEST(DosKeyboard, EndOfInputEndsWaitingReads) {
  Machine m(fixed_clock());
  m.set_idle_handler([&] { m.set_input_ended(true); });
  auto& read = m.dos().devices().console_read;
  ASSERT_TRUE(read);
  m.keyboard().push(kF1);
  // Both bytes of F1 come through the device hook from one key press. The third read finds
  // nothing, idles once, sees the input ended and gives -1.
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(read(), 0x3B);
  EXPECT_EQ(read(), -1);
  EXPECT_EQ(dos_read_char_no_echo(m), kEndOfInput);
  // Keys typed after the end are still read.
  m.keyboard().push(kA);
  EXPECT_EQ(read(), 'a');
}

TEST(DosKeyboard, WithoutAFrontEndAWaitingReadDoesNotHang) {
  // No idle handler is set, so idle() itself marks the input as ended and both kinds of read
  // return.
  Machine m(fixed_clock());
  EXPECT_EQ(dos_read_char_echo(m), kEndOfInput);
  EXPECT_EQ(m.dos().devices().console_read(), -1);
}

}  // namespace
}  // namespace platform::io
