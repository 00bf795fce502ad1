// The shell's scroll lists in a large project against a small one, side by side in one run:
// paging through the position library list (SCROLL 991, 15 lines, half a window a page, the
// list opened untimed) of a project of 1,000 positions against one of 30, per page; and opening the value take-over's
// position list (SCROLL 992) in a project of 1,000 positions with results against one of 10.
// Both go through the scroll-list engine as the field engine calls it (lines drawn, the
// window's pixels moved, the scroll bar); the two sides are measured in turns.
// Usage: bench_projshell_lists WORK_FOLDER (made, removed).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "projshell/scroll_engine.h"
#include "projshell/shell_lists.h"
#include "projshell/tests/fixture/project_fixture.h"
#include "runtime/files.h"
#include "screenui/program_context.h"

namespace fs = std::filesystem;

namespace {

struct Project {
  platform::Machine machine;
  screenui::ProgramContext ctx{machine};
  projshell::ShellLists lists;

  Project(const fs::path& root, int positions) {
    projshell::testing::FixtureProject p;
    p.directory_records = positions / 20 + 1;
    for (int i = 1; i <= positions; ++i)
      p.positions.push_back({i, "POS " + std::to_string(i), "F.078", false});
    projshell::testing::build_fixture_project(root, p);
    with_results(root / "KORVINE/1/D1/PLANN", positions);
    (void)machine.dos().map_drive('C', root);
    machine.dos().select_drive(2);
    runtime::chdir(machine.dos(), projshell::testing::kFixtureCurrentDir);
    machine.set_idle_handler([this] { machine.set_input_ended(true); });
    machine.bios().set_mode(0x10);
    auto& sc = ctx.common;
    sc.ProjectDir = projshell::testing::kFixtureProjectDir;
    sc.FileNumber = 2;
    sc.ProgramId = "F.078";
    sc.PartnerProgramId = "F.082";
    sc.pointer.TextRows = 25;
    sc.pointer.PtrXMax = 639;
    sc.pointer.PtrYMax = 349;
    sc.request.ValueKinds1 = sc.request.ValueKinds2 = -1;
    for (int k = 1; k <= 19; ++k) sc.ColourTable[size_t(k)] = int16_t(k % 16);
  }

  // Every position's plan record says that it has results (status character 7).
  static void with_results(const fs::path& plan_file, int positions) {
    std::string plan;
    {
      std::ifstream in(plan_file, std::ios::binary);
      plan.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (int i = 0; i < positions && size_t(i + 1) * 400 <= plan.size(); ++i)
      plan[size_t(i) * 400 + 6] = '1';
    std::ofstream(plan_file, std::ios::binary) << plan;
  }

  void window(int16_t provider, int16_t lines, int16_t col, int16_t width) {
    screenui::FieldRequest& r = ctx.common.request;
    r.SCROLL = provider;
    r.ListMode = 2;
    r.ItemCount = lines;
    r.ListRow = 5;
    r.ListCol = col;
    r.ListWidth = width;
    for (int i = 1; i <= lines; ++i) {
      ctx.common.keys.KeyRow[size_t(i)] = int16_t(r.ListRow + i - 1);
      ctx.common.keys.KeyCol[size_t(i)] = col;
    }
  }
  void command(const char* text) {
    projshell::scroll_list_command(ctx, lists, ctx.common.engine.TopLine, text);
  }

  // The library list opened at its top (not timed), then paged through to its end; the time
  // of the paging and the pages turned.
  double page_through_library(int& pages) {
    window(991, 15, 50, 20);
    ctx.common.engine.TopLine = 1;
    command("INITALL");
    const auto& r = ctx.common.request;
    pages = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (ctx.common.engine.TopLine + r.ItemCount - 1 < r.EntryCount) {
      command("SCRDP");
      ++pages;
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
  }

  void open_takeover() {
    window(992, 10, 40, 20);
    ctx.common.engine.TopLine = 1;
    command("INITLUNA");
  }
};

double median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// The medians of the two sides, measured in turns so that a change of the machine's load
// falls on both.
std::pair<double, double> side_by_side(const std::function<double()>& many,
                                       const std::function<double()>& few, int runs) {
  std::vector<double> a, b;
  for (int i = 0; i < runs; ++i) {
    a.push_back(many());
    b.push_back(few());
  }
  return {median(a), median(b)};
}

double timed_ms(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void report(const char* name, const char* sizes, double many, double few, double goal) {
  const double ratio = many / few;
  std::printf("%-36s %s %9.4f ms against %9.4f ms  ratio %5.2f  (goal <= %g)%s\n", name, sizes,
              many, few, ratio, goal, ratio <= goal ? "" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_projshell_lists WORK_FOLDER\n");
    return 2;
  }
  const fs::path work = argv[1];
  for (const char* d : {"lib1000", "lib30", "take1000", "take10"})
    fs::create_directories(work / d);
  Project lib_many(work / "lib1000", 1000), lib_few(work / "lib30", 30);
  Project take_many(work / "take1000", 1000), take_few(work / "take10", 10);
  constexpr int kRuns = 21;

  int pages_many = 0, pages_few = 0;
  const auto [page_many, page_few] = side_by_side(
      [&] { return lib_many.page_through_library(pages_many) / pages_many; },
      [&] { return lib_few.page_through_library(pages_few) / pages_few; }, kRuns);
  std::printf("library list: %d pages of 1,000 positions, %d of 30\n", pages_many, pages_few);
  report("library list, per page", "1,000/30", page_many, page_few, 2);
  const auto [open_many, open_few] =
      side_by_side([&] { return timed_ms([&] { take_many.open_takeover(); }); },
                   [&] { return timed_ms([&] { take_few.open_takeover(); }); }, kRuns);
  report("take-over position list open", "1,000/10", open_many, open_few, 20);
  std::printf("take-over list: %d entries of 1,000 positions (positions 1 to 200 count), %d of "
              "10\n",
              take_many.ctx.common.request.EntryCount, take_few.ctx.common.request.EntryCount);
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
