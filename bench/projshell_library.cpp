// The position library in a project of 1,000 positions against one of 10, side by side in one
// run: the directory search for a name that is not there with the free count (both read every
// record), and a whole new position (its screen, the free count, the search, the entry).
// Usage: bench_projshell_library WORK_FOLDER (made, removed).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/host/bios_keys.h"
#include "platform/machine.h"
#include "projshell/position_library.h"
#include "projshell/shell.h"
#include "projshell/tests/fixture/project_fixture.h"
#include "runtime/files.h"
#include "screenui/program_context.h"

namespace fs = std::filesystem;

namespace {

// The using declaration makes new_position public, so that the bench can call it without going
// through the rest of the shell.
class BenchShell : public projshell::Shell {
 public:
  using Shell::new_position;
};

// One project with its own machine. The machine is declared before ctx because ctx is constructed
// from it, and a Project must stay at its address because the idle handler keeps this.
struct Project {
  platform::Machine machine;
  screenui::ProgramContext ctx{machine};
  BenchShell shell;

  Project(const fs::path& root, int positions) {
    projshell::testing::FixtureProject p;
    // 51 records for 1,000 positions and 1 for 10; the added one keeps a small project from having
    // none.
    p.directory_records = positions / 20 + 1;
    for (int i = 1; i <= positions; ++i)
      p.positions.push_back({i, "POS " + std::to_string(i), "F.078", false});
    projshell::testing::build_fixture_project(root, p);
    (void)machine.dos().map_drive('C', root);
    // DOS counts drives from 0 for A, so 2 is C, the drive mapped just above; the change of
    // directory then applies to it.
    machine.dos().select_drive(2);
    runtime::chdir(machine.dos(), projshell::testing::kFixtureCurrentDir);
    // Once the queued keys are used up and the machine goes idle, the input is marked as ended, as
    // nobody is there to type more.
    machine.set_idle_handler([this] { machine.set_input_ended(true); });
    ctx.install_shell(&shell);
    auto& sc = ctx.common;
    sc.ProjectDir = projshell::testing::kFixtureProjectDir;
    sc.FileNumber = 2;
    sc.ProgramId = sc.PartnerProgramId = "F.082";
    sc.ClockMode = -1;
    sc.pointer.TextRows = 25;
    sc.pointer.PtrLastRow = sc.pointer.PtrLastCol = 1;
    sc.request.ValueKinds1 = sc.request.ValueKinds2 = -1;
    sc.MenuChoice = 1;
    shell.statics.LibraryRecords = int16_t(p.directory_records);
  }
};

// Sorts the times and takes the middle one, the eighth of 15, so a single slow run does not shift
// the result. runs must be at least 1, as an empty list has no middle element.
double median_ms(const std::function<void()>& f, int runs) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    t.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// A ratio over the goal is only marked in the output; the exit code stays 0.
void report(const char* name, double many, double few, double goal) {
  const double ratio = many / few;
  std::printf("%-34s 1,000 %8.3f ms  10 %8.3f ms  ratio %5.2f  (goal <= %g)%s\n", name, many, few,
              ratio, goal, ratio <= goal ? "" : "  MISSED");
}

// The fixture names its positions POS and a number, so this name matches none of them and the
// search cannot stop early at a hit.
void search_and_count(Project& p) {
  const int16_t records = p.shell.statics.LibraryRecords;
  (void)projshell::search_directory(p.ctx, "NICHT DA", projshell::SearchRule::AllPrograms, false,
                                    records);
  (void)projshell::count_free_entries(p.ctx, records);
}

void new_position(Project& p) {
  // The whole input is queued before the call: the name, then four times Enter (scan code 1Ch,
  // character 0Dh).
  for (char c : std::string("NEU 1"))
    p.machine.keyboard().push(platform::host::key_for_char(uint8_t(c)));
  for (int i = 0; i < 4; ++i) p.machine.keyboard().push({0x1C, 0x0D});
  // Takes back what the idle handler set in an earlier run; without this the next run would start
  // with its input already ended.
  p.machine.set_input_ended(false);
  p.ctx.common.MK = 2;
  (void)p.shell.new_position(p.ctx);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_projshell_library WORK_FOLDER\n");
    return 2;
  }
  const fs::path work = argv[1];
  fs::create_directories(work / "many");
  fs::create_directories(work / "few");
  // Both projects are built in full before the first measurement, so their construction is in no
  // time.
  Project many(work / "many", 1000), few(work / "few", 10);
  constexpr int kRuns = 15;
  // Each side is measured in one block of 15 runs. The two blocks are arguments of one call, so
  // C++ leaves open which of them goes first.
  report("position search + free count", median_ms([&] { search_and_count(many); }, kRuns),
         median_ms([&] { search_and_count(few); }, kRuns), 20);
  report("new position", median_ms([&] { new_position(many); }, kRuns),
         median_ms([&] { new_position(few); }, kRuns), 3);
  std::error_code ec;
  // With the error code passed in, a folder that cannot be removed neither throws nor changes the
  // exit code.
  fs::remove_all(work, ec);
  return 0;
}
