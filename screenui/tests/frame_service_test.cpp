#include "screenui/frame_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "screenui/tests/program_fixture.h"

namespace screenui {
namespace {

// A shell that records what frame_service asked of it and answers as configured.
struct RecordingShell : ShellHooks {
  std::vector<int> services, values;
  std::vector<float> reentries;
  ShellOutcome answer;
  ShellOutcome shell_service(ProgramContext&, int16_t code) override {
    services.push_back(code);
    return answer;
  }
  ShellOutcome shell_reentry(ProgramContext&, float arg) override {
    reentries.push_back(arg);
    return answer;
  }
  void shell_values(ProgramContext&, int16_t code) override { values.push_back(code); }
};

class FrameServiceTest : public testing::ProgramTest {
 public:
  // Sets every one-shot word and the words that a call must not touch.
  void arm() {
    SharedCommon& sc = ctx.common;
    sc.request.OwnLayout = 1;
    sc.HelpNumber = 12;
    sc.MetafileNumber = 7;
    sc.request.ListMode = -3;
    sc.request.SCROLL = 991;
    ctx.frame.HelpSelector = -2;
    ctx.frame.PendingHotkey = std::string("\0\x20", 2);
    ctx.frame.SavedText = "work";
    sc.ExitKeyClass = ExitKeyClass::Esc;
    sc.MK = 2;
    sc.LibraryVersion.clear();
    sc.LibraryNumber.clear();
  }
  bool one_shots_cleared() {
    const SharedCommon& sc = ctx.common;
    return sc.request.OwnLayout == 0 && sc.HelpNumber == 0 && sc.MetafileNumber == 0 &&
           sc.request.ListMode == 0 && sc.request.SCROLL == 0 && ctx.frame.HelpSelector == 0;
  }
  bool one_shots_kept() {
    const SharedCommon& sc = ctx.common;
    return sc.request.OwnLayout == 1 && sc.HelpNumber == 12 && sc.MetafileNumber == 7 &&
           sc.request.ListMode == -3 && sc.request.SCROLL == 991 && ctx.frame.HelpSelector == -2;
  }
};

enum class OneShots { Cleared, Kept };
enum class Pending { Cleared, Kept };

struct DispatchCase {
  float code, arg;
  bool with_shell;  // a shell whose dialogs end with return code 4
  float code_out;
  OneShots one_shots;
  Pending pending;
  ExitKeyClass exit_class;
  std::vector<int> services, values;
  std::vector<float> reentries;
};

TEST_F(FrameServiceTest, DispatchTable) {
  const ExitKeyClass esc = ExitKeyClass::Esc, none = ExitKeyClass::None;
  const OneShots C = OneShots::Cleared, K = OneShots::Kept;
  const Pending PC = Pending::Cleared, PK = Pending::Kept;
  const std::vector<DispatchCase> cases = {
      // Codes outside the table and the do-nothing codes.
      {0, 0, true, 0, C, PK, esc, {}, {}, {}},
      {27, 0, true, 0, C, PK, esc, {}, {}, {}},
      {98, 0, true, 0, C, PK, esc, {}, {}, {}},
      {-5, 0, true, 0, C, PK, esc, {}, {}, {}},
      {1e9f, 0, true, 0, C, PK, esc, {}, {}, {}},
      {1, 0, true, 0, C, PK, esc, {}, {}, {}},
      {20, 0, true, 0, C, PK, esc, {}, {}, {}},
      // 99 clears the pending hotkey and the work text, and nothing else.
      {99, 0, true, 99, K, PC, esc, {}, {}, {}},
      // Shell value services keep their code and the one-shot words.
      {90, 0, true, 90, K, PK, esc, {}, {90}, {}},
      {91, 0, false, 91, K, PK, esc, {}, {}, {}},
      {92, 0, true, 92, K, PK, esc, {}, {92}, {}},
      {95, 0, true, 95, K, PK, esc, {}, {95}, {}},
      // Field services in the input pass with no key to come end as ESC ends them; code 26
      // (the single key) ends with class 0.
      {8, 0, true, 0, C, PK, esc, {}, {}, {}},
      {9, 0, true, 0, C, PK, esc, {}, {}, {}},
      {10, 0, true, 0, C, PK, esc, {}, {}, {}},
      {26, 0, true, 0, C, PK, none, {}, {}, {}},
      {8.4f, 0, true, 0, C, PK, esc, {}, {}, {}},
      // Shell dialogs: with no shell, nothing there (done, one-shots cleared); a dialog that ends
      // with a return code leaves with it and the one-shot words stay.
      {13, 0, false, 0, C, PK, esc, {}, {}, {}},
      {25, 0, false, 0, C, PK, esc, {}, {}, {}},
      {14, 0, true, 4, K, PK, esc, {14}, {}, {}},
      {22.6f, 0, true, 4, K, PK, esc, {23}, {}, {}},
      // Re-entry: a non-zero arg continues the shell dialog, whatever the code.
      {14, 5, true, 4, K, PK, esc, {}, {}, {5}},
      // A re-entry that names no dialog returns normally: the one-shot words are cleared.
      {8, 2, false, 0, C, PK, esc, {}, {}, {}},
      {14, 3, false, 0, C, PK, esc, {}, {}, {}},
      // 99 is served before the re-entry test.
      {99, 3, true, 99, K, PC, esc, {}, {}, {}},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " arg " << c.arg
                                      << (c.with_shell ? " with shell" : " without shell"));
    RecordingShell shell;
    shell.answer = {true, true, 4};
    ctx.install_shell(c.with_shell ? &shell : nullptr);
    arm();
    float code = c.code, arg = c.arg;
    frame_service(ctx, code, arg);

    EXPECT_EQ(code, c.code_out);
    EXPECT_EQ(arg, c.arg);
    EXPECT_EQ(ctx.common.LibraryVersion, "3.50");
    EXPECT_EQ(ctx.common.LibraryNumber, "001");
    if (c.one_shots == OneShots::Cleared)
      EXPECT_TRUE(one_shots_cleared());
    else
      EXPECT_TRUE(one_shots_kept());
    const bool pending_kept = ctx.frame.PendingHotkey.size() == 2 && ctx.frame.SavedText == "work";
    const bool pending_cleared = ctx.frame.PendingHotkey.empty() && ctx.frame.SavedText.empty();
    EXPECT_TRUE(c.pending == Pending::Kept ? pending_kept : pending_cleared);
    EXPECT_EQ(ctx.common.ExitKeyClass, c.exit_class);
    EXPECT_EQ(shell.services, c.services);
    EXPECT_EQ(shell.values, c.values);
    EXPECT_EQ(shell.reentries, c.reentries);
  }
}

TEST_F(FrameServiceTest, ShellDialogThatEndsWithoutCodeClearsTheOneShotWords) {
  RecordingShell shell;
  shell.answer = {true, false, 0};
  ctx.install_shell(&shell);
  arm();
  float code = 17, arg = 0;
  frame_service(ctx, code, arg);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(one_shots_cleared());
  EXPECT_EQ(shell.services, std::vector<int>{17});
}

TEST_F(FrameServiceTest, DrawPassOfTheFieldServicesAsksNothing) {
  // The draw pass of a dialog: every field ends at once, with no key waiting, class 0 (code 10:
  // class 5, the caller repeats its screen in the input pass); a field of no row draws nothing.
  machine.vga().fill_planes(0, 28000, 2);
  for (float service : {8.0f, 9.0f, 10.0f, 26.0f}) {
    ctx.common.MK = 1;
    ctx.common.ExitKeyClass = ExitKeyClass::Esc;
    float code = service, arg = 0;
    frame_service(ctx, code, arg);
    EXPECT_EQ(ctx.common.ExitKeyClass,
              service == 10.0f ? ExitKeyClass::PgUp : ExitKeyClass::None);
    EXPECT_EQ(code, 0);
  }
  EXPECT_EQ(pixel(320, 175), 2);
  EXPECT_EQ(ctx.common.request.HotkeyHighlight, 0);
}

}  // namespace
}  // namespace screenui
