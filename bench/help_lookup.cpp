// The cost of one help window (index record read, text records read and drawn) from a help
// index of 2,000 entries against one of 20, on a machine in graphics mode. Usage:
// bench_help_lookup WORK_FOLDER (made, removed).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "masklib/help_windows.h"
#include "masklib/mask_context.h"
#include "platform/machine.h"
#include "runtime/help_records.h"

namespace fs = std::filesystem;

namespace {

// Index and text files of count help texts of three lines each.
void write_help_files(const fs::path& dir, int count) {
  fs::create_directories(dir);
  std::string num, hlp;
  for (int n = 1; n <= count; ++n) {
    runtime::HelpIndexRecord r;
    r.first = 3 * (n - 1) + 1;
    r.last = r.first + 2;
    r.metafile_name = std::string(12, ' ');
    num += runtime::pack_help_index(r);
    for (int k = 0; k < 3; ++k)
      hlp += runtime::pack_help_text("Hilfetext " + std::to_string(n) + " Zeile " +
                                     std::to_string(k + 1));
  }
  std::ofstream(dir / "HILFE.NUM", std::ios::binary) << num;
  std::ofstream(dir / "HILFE.HLP", std::ios::binary) << hlp;
}

// Median time of one help window over batches of random help numbers.
double lookup_cost(const fs::path& dir, int count, std::mt19937& rng) {
  platform::Machine machine;
  machine.bios().set_mode(0x10);
  machine.dos().map_drive('C', dir);
  machine.dos().select_drive(2);
  masklib::MaskContext ctx(machine);
  ctx.screen.use_default_screen();
  ctx.choices.help_base_name = "HILFE     ";
  constexpr int kBatches = 9, kLookups = 200;
  std::uniform_int_distribution<int> pick(1, count);
  std::vector<double> per_lookup;
  for (int b = 0; b < kBatches; ++b) {
    std::vector<int> numbers;
    for (int i = 0; i < kLookups; ++i) numbers.push_back(pick(rng));
    const auto t0 = std::chrono::steady_clock::now();
    for (int n : numbers) {
      ctx.request.help_number = {n, 0};
      masklib::show_field_help(ctx, 1);
    }
    const auto t1 = std::chrono::steady_clock::now();
    per_lookup.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kLookups);
  }
  std::sort(per_lookup.begin(), per_lookup.end());
  return per_lookup[per_lookup.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_help_lookup WORK_FOLDER\n");
    return 2;
  }
  const fs::path work = argv[1];
  write_help_files(work / "many", 2000);
  write_help_files(work / "few", 20);
  std::mt19937 rng(42);
  const double many = lookup_cost(work / "many", 2000, rng);
  const double few = lookup_cost(work / "few", 20, rng);
  fs::remove_all(work);
  const double ratio = many / few;
  std::printf("%-34s 2,000 %7.1f us  20 %7.1f us  ratio %5.2f  (goal <= 2)%s\n",
              "help window, index of 2,000 vs 20", many, few, ratio,
              ratio <= 2 ? "" : "  MISSED");
  return 0;
}
