// The mouse driver as the programs see it: reset, motion counters and buttons.
#include "platform/io/mouse.h"

#include <gtest/gtest.h>

namespace platform::io {
namespace {

TEST(Mouse, ResetAnswersWhetherAMouseIsThere) {
  Mouse present;
  EXPECT_EQ(present.reset().status, 0xFFFF);
  EXPECT_EQ(present.reset().buttons, 2);
  Mouse absent;
  absent.set_present(false);
  EXPECT_EQ(absent.reset().status, 0);
  EXPECT_EQ(absent.reset().buttons, 0);
  absent.move_to(10, 10);
  absent.set_buttons(Mouse::kLeft);
  EXPECT_EQ(absent.read_motion().dx, 0);
  EXPECT_EQ(absent.status().buttons, 0);
}

TEST(Mouse, MotionCountersHoldTheTravelSinceTheLastRead) {
  enum Kind { To, By, Read };
  struct Step {
    Kind kind;
    int x, y;  // the move, or the counters a read must give
  };
  const Step steps[] = {
      {Read, 0, 0},                                      // nothing moved yet
      {To, 320, 175}, {Read, 0, 0},                      // the start position: no motion
      {To, 330, 170}, {To, 300, 200},  {Read, -20, 25},  // moves add up
      {Read, 0, 0},                                      // a read clears
      {By, -5, 7},    {Read, -5, 7},   {By, -400, 0},
      {By, 10, 0},    {Read, -390, 0},  // beyond the edge the motion still counts
  };
  Mouse m;
  m.reset();
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    if (s.kind == To) m.move_to(s.x, s.y);
    if (s.kind == By) m.move_by(s.x, s.y);
    if (s.kind == Read) {
      const auto mo = m.read_motion();
      EXPECT_EQ(mo.dx, s.x);
      EXPECT_EQ(mo.dy, s.y);
    }
  }
  // The driver's own position stayed within the screen.
  EXPECT_EQ(m.status().x, 10);
  EXPECT_EQ(m.status().y, 207);
}

TEST(Mouse, PositionFollowsWithinTheRanges) {
  Mouse m;
  m.reset();
  m.set_x_range(100, 200);
  m.set_y_range(300, 50);  // given the wrong way round
  EXPECT_EQ(m.status().x, 200);
  EXPECT_EQ(m.status().y, 175);
  m.set_position(0, 1000);
  EXPECT_EQ(m.status().x, 100);
  EXPECT_EQ(m.status().y, 300);
  m.move_by(50, -100);
  EXPECT_EQ(m.status().x, 150);
  EXPECT_EQ(m.status().y, 200);
}

// The host puts the pointer at a pixel: the driver's position is that pixel even after the
// program set it elsewhere, and the counters carry the distance from where the program had it,
// so a program that follows the counters from its own position lands on the pixel too.
TEST(Mouse, HostPlacesThePointerWhereverTheProgramMovedIt) {
  Mouse m;
  m.reset();
  m.move_to(500, 300);
  m.read_motion();
  m.set_position(100, 100);  // the program moves its pointer
  m.move_to(200, 48);
  EXPECT_EQ(m.status().x, 200);
  EXPECT_EQ(m.status().y, 48);
  const auto mo = m.read_motion();
  EXPECT_EQ(mo.dx, 100);
  EXPECT_EQ(mo.dy, -52);
}

TEST(Mouse, ButtonsAreReportedAsPressed) {
  Mouse m;
  m.reset();
  for (uint16_t mask : {0, 1, 2, 3, 4, 7}) {
    m.set_buttons(mask);
    EXPECT_EQ(m.status().buttons, mask);
  }
}

}  // namespace
}  // namespace platform::io
