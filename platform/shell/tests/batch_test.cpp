// Batch files: parameters, IF, GOTO, CALL, chaining, ERRORLEVEL, echo and the nesting limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/shell/tests/shell_fixture.h"

namespace {

// Each file in files and output must still exist when the run ends, because the test removes them
// all and stops at the first removal that fails.
struct BatchCase {
  const char* title;
  std::map<std::string, std::string> files;  // DOS path -> content, in C:\ unless it says
  const char* command;
  const char* console;                        // what the run prints
  std::map<std::string, std::string> output;  // files the run must leave
};

class BatchTest : public shelltest::ShellTest {
 protected:
  BatchTest() {
    // SETEXIT n ends with exit code n.
    stub("C:\\SETEXIT.COM", "KORVINE-PC PROGRAM SETEXIT");
    // The stub file only names SETEXIT; this entry supplies its behaviour. Without an argument it
    // ends with 0.
    m_.programs().add("SETEXIT", [](platform::shell::ProgramContext& ctx) {
      auto args = ctx.args();
      return args.empty() ? 0 : std::atoi(args[0].c_str());
    });
  }
};

TEST_F(BatchTest, ScriptsProduceTheirOutput) {
  // In the ERRORLEVEL case SETEXIT leaves 3: the test for 4 fails, the test for 3 holds and its
  // NOT form fails. "still" shows that ECHO leaves the value alone. In the IF EXIST case the blank
  // in "ECHO no >OUT2.TXT" must not reach the file, since a redirected command is trimmed on the
  // right.
  const BatchCase cases[] = {
      {"parameters and SHIFT",
       {{"P.BAT", "@ECHO OFF\r\nECHO %0 %1 %2 [%3]\r\nSHIFT\r\nECHO %0 %1\r\n"}},
       "P one two",
       "P one two []\r\none two\r\n",
       {}},
      {"IF EXIST and IF NOT EXIST into files",
       {{"A.TXT", "a"},
        {"E.BAT",
         "@ECHO OFF\r\nIF EXIST A.TXT ECHO yes> OUT1.TXT\r\n"
         "IF NOT EXIST B.TXT ECHO no >OUT2.TXT\r\nIF EXIST B.TXT ECHO wrong>OUT3.TXT\r\n"
         "IF EXIST C:\\NUL ECHO dir>>OUT1.TXT\r\n"}},
       "E",
       "",
       {{"OUT1.TXT", "yes\r\ndir\r\n"}, {"OUT2.TXT", "no\r\n"}}},
      {"GOTO compares eight characters, any case",
       {{"G.BAT", "@ECHO OFF\r\nGOTO labelname9\r\nECHO skipped\r\n:LABELNAMx\r\nECHO here\r\n"}},
       "G",
       "here\r\n",
       {}},
      {"GOTO to a missing label ends the batch file",
       {{"G.BAT", "@ECHO OFF\r\nGOTO nowhere\r\nECHO after\r\n"}},
       "G",
       "Label not found\r\n",
       {}},
      {"CALL returns, parameters of each file",
       {{"A.BAT", "@ECHO OFF\r\nCALL B x\r\nECHO back %1\r\n"}, {"B.BAT", "ECHO in b %1\r\n"}},
       "A y",
       "in b x\r\nback y\r\n",
       {}},
      {"a batch file started without CALL replaces the running one",
       {{"A.BAT", "@ECHO OFF\r\nB z\r\nECHO not reached\r\n"}, {"B.BAT", "ECHO in b %1\r\n"}},
       "A",
       "in b z\r\n",
       {}},
      {"ERRORLEVEL is the last program's exit code, compared as at least",
       {{"L.BAT",
         "@ECHO OFF\r\nSETEXIT 3\r\nIF ERRORLEVEL 4 ECHO four\r\nIF ERRORLEVEL 3 ECHO three\r\n"
         "IF NOT ERRORLEVEL 3 ECHO below\r\nECHO done\r\nIF ERRORLEVEL 3 ECHO still\r\n"}},
       "L",
       "three\r\ndone\r\nstill\r\n",
       {}},
      {"environment and percent signs",
       {{"V.BAT", "@ECHO OFF\r\nSET Greeting=hello\r\nECHO %greeting% 100%% %UNSET%!\r\n"}},
       "V",
       "hello 100% !\r\n",
       {}},
      {"string comparison with an empty parameter",
       {{"Q.BAT",
         "@ECHO OFF\r\nIF \"%1\"==\"\" ECHO empty\r\nIF NOT \"%1\"==\"\" ECHO got %1\r\n"}},
       "Q",
       "empty\r\n",
       {}},
      {"string comparison with a parameter",
       {{"Q.BAT",
         "@ECHO OFF\r\nIF \"%1\"==\"\" ECHO empty\r\nIF NOT \"%1\"==\"\" ECHO got %1\r\n"}},
       "Q z",
       "got z\r\n",
       {}},
      {"echo on shows each line after the prompt",
       {{"H.BAT", "ECHO hi\r\n@ECHO quiet\r\n"}},
       "H",
       "\r\nC:\\>ECHO hi\r\nhi\r\nquiet\r\n",
       {}},
      {"LF line ends, Ctrl-Z ends the file",
       {{"Z.BAT", "@ECHO OFF\nECHO one\n\x1a\nECHO two\n"}},
       "Z",
       "one\r\n",
       {}},
      {"EXIT ends every batch file",
       {{"A.BAT", "@ECHO OFF\r\nCALL B\r\nECHO after\r\n"}, {"B.BAT", "EXIT\r\n"}},
       "A",
       "",
       {}},
      {"a batch file found along PATH",
       {{"C:\\BIN\\T.BAT", "@ECHO OFF\r\nECHO tool %1\r\n"}},
       "T 1",
       "tool 1\r\n",
       {}},
  };
  // All cases run on one machine, so drive contents and environment carry over from one to the
  // next unless they are reset here.
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.title);
    for (const auto& [name, content] : c.files) {
      // A name with a colon is a full path, as "C:\BIN\T.BAT"; "A.TXT" becomes "C:\A.TXT".
      write(name.find(':') == std::string::npos ? "C:\\" + name : name, content);
    }
    m_.dos().environment().set("PATH", "C:\\BIN");
    // Drops earlier output, so the comparison below sees only this command's.
    take_console();
    m_.shell().run_line(c.command);
    EXPECT_EQ(take_console(), c.console);
    for (const auto& [name, content] : c.output) {
      EXPECT_EQ(read("C:\\" + name), content) << name;
    }
    // A leftover file could change a later case, for example a B.BAT found by name or a file
    // tested with IF EXIST.
    for (const auto& [name, content] : c.files) {
      std::string p = name.find(':') == std::string::npos ? "C:\\" + name : name;
      ASSERT_TRUE(m_.dos().remove(p).ok());
    }
    for (const auto& [name, content] : c.output) ASSERT_TRUE(m_.dos().remove("C:\\" + name).ok());
  }
}

TEST_F(BatchTest, LinesAreLoggedAfterExpansion) {
  write("C:\\R.BAT", "@ECHO OFF\r\n:top\r\nECHO %1 > NUL\r\n\r\n");
  m_.shell().run_line("R word");
  // The log holds the typed command too. The "@" is gone and %1 is replaced, while the label and
  // the empty line leave no entry.
  EXPECT_THAT(log_, ::testing::ElementsAre("R word", "ECHO OFF", "ECHO word > NUL"));
}

TEST_F(BatchTest, BatchThatCallsItselfStopsAtTheNestingLimit) {
  write("C:\\LOOP.BAT", "@ECHO OFF\r\nCALL LOOP\r\n");
  m_.shell().run_line("LOOP");
  // The message appears once: only the innermost CALL is refused, and the outer levels have no
  // lines left to run.
  EXPECT_EQ(take_console(), "Programs nested too deeply\r\n");

  // The same with a batch stub, where every round is a program start.
  write("C:\\SELF.EXE", "KORVINE-PC BATCH\r\nSELF\r\nECHO unwound\r\n");
  m_.shell().run_line("SELF");
  std::string out = take_console();
  // After the refused start, the batch text goes on to its ECHO, and so does each level above it.
  // Only the start of the output is compared, which keeps the test free of the exact limit.
  EXPECT_THAT(out, ::testing::StartsWith("Programs nested too deeply\r\nunwound\r\n"));
  EXPECT_EQ(m_.exec_depth(), 0);
}

TEST_F(BatchTest, LinesLongerThanDosTakesAreRefused) {
  // A parameter that doubles on each CALL stops at the first line that would be too long.
  write("C:\\D.BAT", "@ECHO OFF\r\nECHO %1>>LEN.TXT\r\nCALL D %1%1\r\n");
  // The parameter has 8, 16, 32 and then 64 characters, each written to LEN.TXT. The next line
  // would be "CALL D " plus 128, 135 characters in all, and is refused.
  m_.shell().run_line("D xxxxxxxx");
  EXPECT_EQ(take_console(), "Line too long\r\n");
  EXPECT_EQ(read("C:\\LEN.TXT"), "xxxxxxxx\r\n" + std::string(16, 'x') + "\r\n" +
                                     std::string(32, 'x') + "\r\n" + std::string(64, 'x') + "\r\n");

  // 127 characters are run, 128 are not: typed, written in a batch file, or expanded.
  const std::string fits = "ECHO " + std::string(122, 'a');
  const std::string over = fits + "b";
  m_.shell().run_line(fits);
  EXPECT_EQ(take_console(), std::string(122, 'a') + "\r\n");
  m_.shell().run_line(over);
  EXPECT_EQ(take_console(), "Line too long\r\n");
  write("C:\\L.BAT", "@ECHO OFF\r\n" + over + "\r\nECHO %1%1\r\nECHO next\r\n");
  // With 64 characters, "ECHO %1%1" expands to 5 + 128 = 133 and is refused like the line before
  // it. "next" shows that a refused line does not end the batch file.
  m_.shell().run_line("L " + std::string(64, 'p'));
  EXPECT_EQ(take_console(), "Line too long\r\nLine too long\r\nnext\r\n");
  // With 50 characters the expanded line has 105 and runs; only the line written too long is still
  // refused.
  m_.shell().run_line("L " + std::string(50, 'p'));
  EXPECT_EQ(take_console(), "Line too long\r\n" + std::string(100, 'p') + "\r\nnext\r\n");
}

TEST_F(BatchTest, ChainingBatchReReadsItselfEachRound) {
  // The hand-over pattern: the batch file runs what CHAIN.BAT names and then itself again,
  // until a program leaves a CHAIN.BAT that names nothing.
  write("C:\\START.BAT", "@ECHO OFF\r\nCALL CHAIN\r\nIF EXIST GO.TXT START\r\nECHO end\r\n");
  write("C:\\GO.TXT", "");
  stub("C:\\STEP.COM", "KORVINE-PC PROGRAM STEP");
  int rounds = 0;
  // The entry holds rounds by reference, so STEP must not be run after this test body has
  // returned.
  m_.programs().add("STEP", [&](platform::shell::ProgramContext& ctx) {
    // The third round removes GO.TXT, so the IF EXIST that follows fails and START.BAT reaches
    // "end". R.TXT then has three lines.
    if (++rounds == 3) ctx.machine.dos().remove("C:\\GO.TXT");
    return 0;
  });
  write("C:\\CHAIN.BAT", "ECHO round>>R.TXT\r\nSTEP\r\n");
  m_.shell().run_line("START");
  EXPECT_EQ(read("C:\\R.TXT"), "round\r\nround\r\nround\r\n");
  EXPECT_EQ(take_console(), "end\r\n");
}

TEST_F(BatchTest, PauseWaitsForAKeyAndContinuesAtEndOfInput) {
  write("C:\\W.BAT", "@ECHO OFF\r\nPAUSE\r\nECHO after\r\n");
  keys_ = "x";
  m_.shell().run_line("W");
  EXPECT_EQ(take_console(), "Press any key to continue . . .\r\nafter\r\n");
  // PAUSE took exactly one key, so the second run below starts with the input used up and must go
  // on without waiting.
  EXPECT_EQ(keys_pos_, 1u);
  m_.shell().run_line("W");  // no key left
  EXPECT_EQ(take_console(), "Press any key to continue . . .\r\nafter\r\n");
}

TEST_F(BatchTest, InterpreterReadsCommandsFromStandardInputUntilExit) {
  write("C:\\COMMAND.COM", "KORVINE-PC PROGRAM COMMAND\r\n");
  write("C:\\CMDS.TXT", "ECHO a>OUT.TXT\r\nCD D:\r\nEXIT\r\nECHO b>>OUT.TXT\r\n");
  m_.shell().run_line("COMMAND < CMDS.TXT");
  // EXIT stops the reading, so the last line of CMDS.TXT never appends its "b".
  EXPECT_EQ(read("C:\\OUT.TXT"), "a\r\n");
  // Three lines are read, so three prompts appear, each followed by a line end instead of the
  // command's text. "CD D:" prints that drive's directory and leaves C: current, as the third
  // prompt shows.
  EXPECT_EQ(take_console(), "C:\\>\r\nC:\\>\r\nD:\\\r\nC:\\>\r\n");

  // At the keyboard the typed line is shown, and the end of input ends the interpreter.
  keys_ = "ECHO k\bx\r";
  EXPECT_TRUE(m_.exec("C:\\COMMAND.COM", "").ok());
  // The erased character shows as backspace, blank, backspace. The last prompt has no line end
  // after it because the input ended there.
  EXPECT_EQ(take_console(), "C:\\>ECHO k\b \bx\r\nx\r\nC:\\>");
}

}  // namespace
