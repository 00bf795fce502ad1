// The window's message box, driven without a window: the idle handler plays the person who
// reads the box and presses a key or clicks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/snapshot.h"
#include "platform/machine.h"
#include "platform/windows/api.h"

namespace platform::host {
namespace {

using windows::MessageBox;

// Fills the whole screen memory of the mode with a pattern, so that a byte the box fails to
// put back shows.
void fill_pattern(Machine& m, uint8_t mode) {
  m.bios().set_mode(mode);
  vga::Adapter& vga = m.vga();
  uint32_t seed = 12345;
  auto next = [&seed] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 16); };
  if (mode == 0x10) {
    for (uint32_t at = 0; at < vga::kPlaneSize; ++at) {
      const uint8_t a = next(), b = next();
      vga.put_pixels(uint16_t(at), 0xFF, a & 0x0F, false);
      vga.put_pixels(uint16_t(at), b, a >> 4, false);
    }
  } else {
    // No side-frame character outside the box, so that the box's rows can be found by it.
    for (uint32_t at = 0; at < vga::kTextSize; ++at)
      if ((vga.text()[at] = next()) == 0xBA && at % 2 == 0) vga.text()[at] = 0xBB;
    vga.text_changed();
  }
}

std::vector<uint8_t> screen_memory(Machine& m) {
  vga::Adapter& vga = m.vga();
  if (vga.mode() != 0x10) return {vga.text(), vga.text() + vga::kTextSize};
  std::vector<uint8_t> bytes;
  for (int p = 0; p < 4; ++p)
    bytes.insert(bytes.end(), vga.plane(p), vga.plane(p) + vga::kPlaneSize);
  return bytes;
}

// The texts between the box's side frames, row by row from the title bar to the button row,
// blanks around each removed.
std::vector<std::string> box_rows(const std::vector<std::string>& screen) {
  std::vector<std::string> rows;
  for (const std::string& line : screen) {
    const size_t l = line.find('\xBA'), r = line.rfind('\xBA');
    if (l == std::string::npos || l == r) continue;
    std::string inner = line.substr(l + 1, r - l - 1);
    inner.erase(0, inner.find_first_not_of(' '));
    inner.erase(inner.find_last_not_of(' ') + 1);
    rows.push_back(inner);
  }
  return rows;
}

// A machine with the window's presenter whose idle handler records the screen text each time
// the box waits and then does what `act` does on that call (1, 2, ...).
struct BoxMachine {
  Machine m;
  std::vector<std::string> log;
  std::vector<std::vector<std::string>> seen;  // the screen at each wait

  explicit BoxMachine(std::function<void(Machine&, int call)> act) {
    windows::install_screen_message_box(m);
    m.set_command_log([this](std::string_view line) { log.emplace_back(line); });
    m.set_idle_handler([this, act] {
      seen.push_back(screen_text(m));
      act(m, int(seen.size()));
      if (seen.size() > 50) m.set_input_ended(true);  // a box that never returns fails, not hangs
    });
  }
};

void press_enter(Machine& m, int) {
  m.keyboard().push({0x1C, 0x0D});
}

void click_left(Machine& m, int call) {
  m.mouse().set_buttons(call == 1 ? io::Mouse::kLeft : 0);
}

TEST(ScreenMessageBox, ShowsCaptionAndTextUntilAKeyOrClickThenRestoresTheScreen) {
  struct Case {
    uint8_t mode;
    const char* how;
    void (*act)(Machine&, int);
    size_t waits;  // a click returns only once the button is up again
  } cases[] = {
      {0x10, "key", press_enter, 1},
      {0x10, "click", click_left, 2},
      {0x03, "key", press_enter, 1},
      {0x03, "click", click_left, 2},
  };
  const std::string caption = "Ger\x84t fehlt";
  const std::string text = "Die Datei SETUP.INF fehlt.\r\nBitte Diskette 2 einlegen.";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " in mode " + std::to_string(c.mode));
    BoxMachine b(c.act);
    fill_pattern(b.m, c.mode);
    const std::vector<uint8_t> before = screen_memory(b.m);

    EXPECT_EQ(MessageBox(b.m, 0, text, caption, windows::kMbOk), windows::kIdOk);

    ASSERT_EQ(b.seen.size(), c.waits);
    for (const std::vector<std::string>& screen : b.seen) {
      const std::vector<std::string> rows = box_rows(screen);
      EXPECT_EQ(rows, (std::vector<std::string>{caption, "Die Datei SETUP.INF fehlt.",
                                                "Bitte Diskette 2 einlegen.", "", "OK"}));
    }
    EXPECT_TRUE(screen_memory(b.m) == before) << "the screen under the box was not put back";
    EXPECT_TRUE(b.m.keyboard().empty()) << "the key that closed the box reached the program";
    EXPECT_EQ(b.log, std::vector<std::string>{"[" + caption + "] " + text});
  }
}

TEST(ScreenMessageBox, WrapsLongTextsToTheScreenAndCutsWhatDoesNotFit) {
  std::string paragraph;
  for (int i = 1; paragraph.size() < 300; ++i) paragraph += "Wort" + std::to_string(i) + " ";
  paragraph.pop_back();
  const std::string long_word(100, 'X');
  std::string many;
  for (int i = 1; i <= 30; ++i) many += "Zeile " + std::to_string(100 + i) + "\n";

  struct Case {
    std::string text;
    std::function<void(const std::vector<std::string>& lines)> check;
  } cases[] = {
      {paragraph,
       [&](const std::vector<std::string>& lines) {
         std::string joined;
         for (const std::string& l : lines) {
           EXPECT_LE(l.size(), 76u);
           joined += (joined.empty() ? "" : " ") + l;
         }
         EXPECT_EQ(joined, paragraph) << "a word was split or lost";
         EXPECT_GT(lines.size(), 3u);
       }},
      {long_word,
       [&](const std::vector<std::string>& lines) {
         EXPECT_EQ(lines,
                   (std::vector<std::string>{long_word.substr(0, 76), long_word.substr(76)}));
       }},
      {many,
       [&](const std::vector<std::string>& lines) {
         ASSERT_EQ(lines.size(), 19u);
         EXPECT_EQ(lines.front(), "Zeile 101");
         EXPECT_EQ(lines.back(), "Zeile 119");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    BoxMachine b(press_enter);
    fill_pattern(b.m, 0x10);
    const std::vector<uint8_t> before = screen_memory(b.m);
    EXPECT_EQ(MessageBox(b.m, 0, c.text, std::string(90, 'C'), windows::kMbOk), windows::kIdOk);
    ASSERT_EQ(b.seen.size(), 1u);
    std::vector<std::string> rows = box_rows(b.seen[0]);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.front(), std::string(76, 'C'));  // the caption is cut to the box
    c.check({rows.begin() + 1, rows.end() - 2});
    EXPECT_TRUE(screen_memory(b.m) == before);
  }
}

// When the front end says no input will come, the box does not wait: at once before it is
// drawn, and as soon as the front end says so while it waits. The log line is written either
// way.
TEST(ScreenMessageBox, ReturnsWhenInputHasEnded) {
  for (bool during_wait : {false, true}) {
    SCOPED_TRACE(during_wait ? "during the wait" : "before the call");
    BoxMachine b([](Machine& m, int) { m.set_input_ended(true); });
    fill_pattern(b.m, 0x10);
    const std::vector<uint8_t> before = screen_memory(b.m);
    if (!during_wait) b.m.set_input_ended(true);
    EXPECT_EQ(MessageBox(b.m, 0, "Text", "Titel", windows::kMbOk), windows::kIdOk);
    EXPECT_EQ(b.seen.size(), during_wait ? 1u : 0u);
    EXPECT_TRUE(screen_memory(b.m) == before);
    EXPECT_EQ(b.log, std::vector<std::string>{"[Titel] Text"});
  }
}

}  // namespace
}  // namespace platform::host
