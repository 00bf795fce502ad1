/*
 * Pushes keys into the buffer of a simulated machine and reads them back through the keyboard
 * routines, which hand their results to the caller in 16-bit variables passed by reference. A key
 * without a character takes two character reads, so a scan code can be owed from one call to the
 * next; draining, flushing and waiting are checked against that state. The last cases cover waits,
 * with and without input to come, and single character output.
 */
#include "devices/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"

namespace devices {
namespace {

using platform::io::Key;

constexpr Key kF1{0x3B, 0};
constexpr Key kUp{0x48, 0xE0};  // a key of the enhanced block
// The cast keeps a code such as '\x84' as 0x84 where char is signed.
Key plain(char c, uint8_t scan = 0x1E) {
  return {scan, uint8_t(c)};
}

void push(platform::Machine& m, const std::vector<Key>& keys) {
  for (const Key& k : keys) m.keyboard().push(k);
}

TEST(Keyboard, KeyAvailableWritesOnlyTheLowByte) {
  struct Case {
    bool key_waiting;
    int16_t before, after;
  } cases[] = {
      {true, 0, 255},
      {false, 0, 0},
      {true, 0x1200, 0x12FF},
      {false, int16_t(0xFFFF), int16_t(0xFF00)},
  };
  for (const Case& c : cases) {
    platform::Machine m;
    if (c.key_waiting) push(m, {plain('a')});
    int16_t flag = c.before;
    key_available(m, flag);
    EXPECT_EQ(flag, c.after);
    EXPECT_EQ(m.keyboard().size(), c.key_waiting ? 1u : 0u);  // only looked at
  }
}

TEST(Keyboard, ReadsGiveExtendedKeysAsZeroThenTheScanCode) {
  platform::Machine m;
  // Four keys take six reads: one each for 'a' and 0x84, two each for the extended keys. kUp's
  // character is 0xE0, yet it must read as 0 too.
  push(m, {plain('a'), kF1, kUp, plain('\x84', 0x28)});
  std::vector<int16_t> got;
  for (int i = 0; i < 6; ++i) {
    int16_t ch = 0;
    key_read(m, ch);
    got.push_back(ch);
  }
  EXPECT_EQ(got, (std::vector<int16_t>{'a', 0, 0x3B, 0, 0x48, 0x84}));
  EXPECT_TRUE(m.keyboard().empty());
}

TEST(Keyboard, BiosReadGivesScanAndCharacter) {
  platform::Machine m;
  push(m, {plain('z', 0x2C), kF1});
  // The non-zero high bytes must survive: 0x1100 with scan code 0x2C gives 0x112C.
  int16_t scan = 0x1100, ch = 0x2200;
  key_read_bios(m, scan, ch);
  EXPECT_EQ(scan, 0x112C);
  EXPECT_EQ(ch, 0x227A);
  scan = ch = 0;
  key_read_bios(m, scan, ch);
  EXPECT_EQ(scan, 0x3B);
  EXPECT_EQ(ch, 0);
}

TEST(Keyboard, WaitAnyKeyTakesTheWholeKey) {
  struct Case {
    const char* name;
    Key first;
  } cases[] = {{"plain key", plain('q')}, {"extended key", kF1}, {"enhanced key", kUp}};
  for (const Case& c : cases) {
    platform::Machine m;
    // If half of an extended key were left behind, the next read would give its scan code instead
    // of 'x'.
    push(m, {c.first, plain('x')});
    wait_any_key(m);
    int16_t ch = 0;
    key_read(m, ch);
    EXPECT_EQ(ch, 'x') << c.name;
  }
}

TEST(Keyboard, FlushEmptiesTheBufferAndTheOwedScanCode) {
  platform::Machine m;
  push(m, {kF1, plain('a'), plain('b')});
  int16_t ch = 0;
  key_read(m, ch);  // 0; the scan code is owed
  key_flush(m);
  int16_t flag = 0;
  key_available(m, flag);
  EXPECT_EQ(flag, 0);
}

TEST(Keyboard, WaitingReadsEndWhenNoInputCanCome) {
  platform::Machine m;  // no front end: the input is over at the first wait
  int16_t ch = 0;
  key_read(m, ch);
  EXPECT_EQ(ch, 0x1A);
  wait_any_key(m);
  int16_t scan = 5;
  ch = 5;
  key_read_bios(m, scan, ch);
  EXPECT_EQ(scan, 0);
  EXPECT_EQ(ch, 0);
}

TEST(Keyboard, KeysArriveWhileAReadWaits) {
  platform::Machine m;
  int idles = 0;
  m.set_idle_handler([&] {
    // The key comes on the third idle call, so the read has to keep idling until then and stop at
    // once afterwards.
    if (++idles == 3) m.keyboard().push(plain('k'));
  });
  int16_t ch = 0;
  key_read(m, ch);
  EXPECT_EQ(ch, 'k');
  EXPECT_EQ(idles, 3);
}

TEST(Keyboard, ScreenPutCharWritesToTheStandardOutput) {
  platform::Machine m;
  std::string out;
  m.set_console_sink([&](std::string_view bytes) { out.append(bytes); });
  for (uint8_t c : {uint8_t('O'), uint8_t('K'), uint8_t(0x81), uint8_t('\r'), uint8_t('\n')})
    screen_put_char(m, c);
  EXPECT_EQ(out, "OK\x81\r\n");
}

}  // namespace
}  // namespace devices
