/*
 * Drives the pointer polling code with a simulated mouse or tablet and checks the events, input
 * source and drag state that come out. Each test queues timed button and motion actions, then
 * polls; while the program waits, the idle handler advances the clock and plays the actions that
 * have fallen due, so a poll that waits for a hold or a drop sees them happen. The drag state
 * lives in the shared context and carries over from one poll to the next, so the order of polls
 * matters and the loops reset it between cases. The last test bypasses the timing and checks the
 * scroll bar's zones directly from pointer positions.
 */
#include "screenui/pointer_events.h"

#include <functional>
#include <vector>

#include "devices/mouse.h"
#include "devices/tablet.h"
#include "program_fixture.h"
#include "screenui/key_line.h"

namespace screenui::testing {
namespace {

// The pointing device driven by virtual time: every wait of the program lets one timer tick
// pass, and the actions whose time has come are done.
class PointerEventsTest : public ProgramTest {
 public:
  struct Action {
    // Compared with elapsed, which a test may set back to 0 for each case, not with the machine's
    // own clock.
    double at;  // virtual seconds after the start
    std::function<void(platform::Machine&)> act;
  };

  PointerEventsTest() {
    PointerState& p = ctx.common.pointer;
    p.PtrDevice = 2;
    p.PtrX = 320;
    p.PtrY = 175;
    ctx.common.MK = 2;
    int16_t present = 0, buttons = 0;
    devices::reset_mouse(machine, present, buttons);
    machine.set_idle_handler([this] {
      machine.clock().advance_ticks(1);
      // One tick is about 0.055 s, so actions take effect on tick boundaries: a release at 0.2 is
      // played on the fourth tick, at about 0.22, and a 0.35 s hold is first exceeded on the
      // seventh, at about 0.38.
      elapsed += 1.0 / 18.2065;
      run_due();
    });
  }

  void run_due() {
    // Only the front is examined, so a list must be in time order; a later action placed first
    // would hold back those behind it.
    while (!actions.empty() && actions.front().at <= elapsed) {
      Action a = actions.front();
      actions.erase(actions.begin());
      a.act(machine);
    }
  }
  // The mouse pressed at (x, y) now; the rest of the actions follow in time.
  void schedule(std::vector<Action> list) {
    // Replaces whatever was still waiting. Running the due actions at once puts a press at time 0
    // in place before the test's first poll.
    actions = std::move(list);
    run_due();
  }
  // The pointer moved to (x, y) and polled there (no button), then the button pressed.
  Action press(double at, int x, int y, uint16_t buttons = platform::io::Mouse::kLeft) {
    // These two steps run while the argument list is being built, before schedule() is entered;
    // only the button change is deferred. The press then arrives at a settled position instead of
    // together with a jump of the pointer.
    machine.mouse().move_to(x, y);
    poll();
    return {at, [=](platform::Machine& m) { m.mouse().set_buttons(buttons); }};
  }
  static Action move(double at, int x, int y) {
    return {at, [=](platform::Machine& m) { m.mouse().move_to(x, y); }};
  }
  static Action release(double at) {
    return {at, [](platform::Machine& m) { m.mouse().set_buttons(0); }};
  }

  // A text field of 10 cells at row 4, column 12 being edited.
  void edit_field_at_row4() {
    ctx.common.request.FieldRow = 4;
    ctx.common.request.FieldCol = 12;
    ctx.common.engine.FieldFirstCol = 12;
    ctx.common.engine.FieldLine = 4;
  }

  int16_t poll() {
    // Start values no test expects as a result, so an output the poll leaves alone can be told
    // from one it sets to 0.
    int16_t dx = 111, dy = 111, event = -5;
    poll_pointer_event(ctx, dx, dy, event);
    last_dx = dx;
    return event;
  }

  std::vector<Action> actions;
  double elapsed = 0;
  int16_t last_dx = 0;
};

constexpr int kFieldX = 100, kFieldY = 3 * 14 + 5;  // a pixel of row 4, column 13
// Pixel 341, in row 25: 341 / 14 + 1.
constexpr int kKeyLineY = 24 * 14 + 5;

TEST_F(PointerEventsTest, TheVirtualClockTellsAClickFromAHold) {
  struct Case {
    const char* what;
    double release_at;
    int y;
    uint16_t buttons;
    int16_t yes_no;
    int16_t event, input_source;
  } cases[] = {
      {"released within 0.35 s", 0.2, kFieldY, platform::io::Mouse::kLeft, 0, 1, 1},
      {"held 0.5 s on a field", 0.5, kFieldY, platform::io::Mouse::kLeft, 0, 30, 3},
      {"held in a yes/no question", 0.5, kFieldY, platform::io::Mouse::kLeft, 1, 1, 1},
      {"held on the key line", 0.5, kKeyLineY, platform::io::Mouse::kLeft, 0, 1, 1},
      {"the right button", 0.5, kFieldY, platform::io::Mouse::kRight, 0, 3, 7},
      {"two buttons", 0.5, kFieldY, platform::io::Mouse::kLeft | platform::io::Mouse::kMiddle, 0, 3,
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit_field_at_row4();
    ctx.field_engine.DragState = 0;
    ctx.field_engine.YesNoActive = c.yes_no;
    ctx.common.InputSource = 7;  // untouched by the other buttons
    elapsed = 0;
    schedule({press(0, kFieldX, c.y, c.buttons), release(c.release_at)});
    EXPECT_EQ(poll(), c.event);
    EXPECT_EQ(ctx.common.InputSource, c.input_source);
    if (c.event == 30) {
      EXPECT_GE(elapsed, 0.35);
      EXPECT_EQ(ctx.common.pointer.ClickRow, 4);
      // The press is in column 13, but the click column is the field's first one, 12.
      EXPECT_EQ(ctx.common.pointer.ClickCol, 12);
      EXPECT_EQ(ctx.field_engine.DragState, 1);
    } else {
      EXPECT_EQ(ctx.field_engine.DragState, 0);
    }
    run_due();
    poll();  // let the release be seen
  }
}

TEST_F(PointerEventsTest, AFastMoveWithTheButtonDownPicksUpAtOnce) {
  edit_field_at_row4();
  // The 40 pixel move is played on the second tick, at about 0.11 s, well before the hold time
  // could cause the pick-up.
  schedule({press(0, kFieldX, kFieldY), move(0.1, kFieldX + 40, kFieldY), release(1.0)});
  EXPECT_EQ(poll(), 30);
  EXPECT_LT(elapsed, 0.35);
}

TEST_F(PointerEventsTest, APickedUpValueIsDraggedAndDroppedWhereTheButtonIsReleased) {
  struct Case {
    const char* what;
    int drop_y;
    int16_t event, input_source;
  } cases[] = {
      {"on another field", 7 * 14 + 5, 31, 3},
      {"on the key line", kKeyLineY, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit_field_at_row4();
    elapsed = 0;
    ctx.field_engine.DragState = 0;
    // The pick-up comes at about 0.38 s, before the move at 0.7, so the first poll returns with
    // the button still down. The second poll has to wait through the move and the release to
    // report the drop.
    schedule({press(0, kFieldX, kFieldY), move(0.7, kFieldX, c.drop_y), release(0.9)});
    ASSERT_EQ(poll(), 30);
    EXPECT_EQ(last_dx, 111) << "the motion words are left alone after a pick-up";
    EXPECT_EQ(poll(), c.event);
    EXPECT_EQ(ctx.common.InputSource, c.input_source);
    EXPECT_EQ(ctx.field_engine.DragState, 0);
    EXPECT_GE(elapsed, 0.9);
    EXPECT_EQ(ctx.soft_pointer.shape_offset, 0) << "the arrow is back";
  }
}

TEST_F(PointerEventsTest, ReleasingBeforeTheNextPollEndsAPickUpWithoutADrop) {
  edit_field_at_row4();
  schedule({press(0, kFieldX, kFieldY)});
  ASSERT_EQ(poll(), 30);
  // Released directly, with no virtual time passing between the two polls, so the drag never gets
  // under way.
  machine.mouse().set_buttons(0);
  EXPECT_EQ(poll(), 0);
  EXPECT_EQ(ctx.field_engine.DragState, 0);
}

TEST_F(PointerEventsTest, AHoldThatMustNotPickUpGivesNoEventUntilReleased) {
  edit_field_at_row4();
  schedule({press(0, kFieldX, kFieldY)});
  // Set after schedule() because press() polls with the button up, and the end of this test shows
  // that such a poll clears DragKind.
  ctx.common.engine.DragKind = 35;
  EXPECT_EQ(poll(), 0);
  EXPECT_EQ(ctx.common.engine.DragKind, 35);
  machine.mouse().set_buttons(0);
  EXPECT_EQ(poll(), 0);
  EXPECT_EQ(ctx.common.engine.DragKind, 0);
}

TEST_F(PointerEventsTest, BothTabletProtocolsMapTheirCoordinatesAndHold) {
  using platform::io::TabletMode;
  for (auto [mode, device] :
       {std::pair{TabletMode::Text, int16_t(1)}, std::pair{TabletMode::Binary, int16_t(3)}}) {
    SCOPED_TRACE(device);
    machine.tablet().set_mode(mode);
    if (device == 1)
      devices::digitizer_init_ascii(machine);
    else
      devices::digitizer_init_binary(machine);
    ctx.common.pointer.PtrDevice = device;
    struct Place {
      int x, y;
      int16_t px, py;
    } places[] = {{2420, 2420, 0, 349}, {3420, 3420, 639, 0}, {2920, 2920, 320, 174}};
    // The tablet range 2420 to 3420 covers the screen with y reversed. The middle point falls on
    // exact halves, 500 * 639 / 1000 = 319.5 and 349 - 174.5 = 174.5, and pins down the results
    // 320 and 174.
    for (const Place& pl : places) {
      machine.tablet().point(pl.x, pl.y, 0);
      int16_t dx = 0, dy = 0, button = 0;
      // Taken before move_pointer changes it: the tablet reports absolute places, yet dx must be
      // the distance from the old pointer position.
      const int16_t old_x = ctx.common.pointer.PtrX;
      read_mouse_state(ctx, dx, dy, button);
      move_pointer(ctx, dx, dy);
      EXPECT_EQ(ctx.common.pointer.PtrX, pl.px);
      EXPECT_EQ(ctx.common.pointer.PtrY, pl.py);
      EXPECT_EQ(dx, pl.px - old_x);
    }
    // The pen held down on the field picks up; its second button is event 3.
    edit_field_at_row4();
    ctx.field_engine.DragState = 0;
    elapsed = 0;
    // The inverse of the mapping above. Integer division gives tx = 2576 and ty = 3285, which map
    // back to about (99.7, 47.1), still row 4, column 13.
    const int tx = 2420 + 100 * 1000 / 639, ty = 2420 + (349 - kFieldY) * 1000 / 349;
    schedule({{0, [=](platform::Machine& m) { m.tablet().point(tx, ty, 1); }},
              {0.6, [=](platform::Machine& m) { m.tablet().point(tx, ty, 0); }}});
    EXPECT_EQ(poll(), 30);
    run_due();
    // The release is due at 0.6 s, after the pick-up, so this poll carries the drag through to it;
    // otherwise the second button would be tested during a drag.
    poll();
    machine.tablet().point(tx, ty, 2);
    EXPECT_EQ(poll(), 3);
    machine.tablet().point(tx, ty, 0);
    poll();
  }
}

TEST_F(PointerEventsTest, ScrollBarZones) {
  FieldRequest& r = ctx.common.request;
  r.ListCol = 30;
  r.ListWidth = 10;
  r.ListRow = 5;
  r.ItemCount = 6;
  r.EntryCount = 20;
  // With the first entry on top the slider sits at the upper end of the track. The arrows take the
  // first and last list rows, 5 and 5 + 6 - 1 = 10, leaving rows 6 to 9 for the track.
  ctx.common.engine.TopLine = 1;
  struct Case {
    int x, y;
    int16_t zone;
  } cases[] = {
      {300, 4 * 14 + 3, 2},  // the up arrow
      {300, 9 * 14 + 3, 3},  // the down arrow
      {296, 4 * 14 + 3, 0},  // left of the bar
      {311, 7 * 14 + 3, 0},  // right of it
      {300, 5 * 14 + 2, 1},  // the slider at the top of the track
      {300, 8 * 14 + 7, 5},  // below the slider
  };
  for (const Case& c : cases) {
    ctx.common.pointer.PtrX = int16_t(c.x);
    ctx.common.pointer.PtrY = int16_t(c.y);
    // Brings PtrRow and PtrCol into line with the pixels just set. The cell alone does not decide
    // the zone: x = 296 and x = 300 are both in column 38, yet only the second is on the bar.
    pointer_to_cell(ctx);
    int16_t zone = -1;
    scrollbar_zone(ctx, zone);
    EXPECT_EQ(zone, c.zone) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace screenui::testing
