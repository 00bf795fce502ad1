// The cost of opening a file by its DOS name in a folder of 20,000 files against a folder of
// 100 files, through the DOS of a machine. Usage: bench_dos_lookup WORK_FOLDER (made, removed).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace fs = std::filesystem;

namespace {

std::string name_of(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "f%06d.dat", i);
  return buf;
}

void fill(const fs::path& dir, int count) {
  fs::create_directories(dir);
  for (int i = 0; i < count; ++i) std::ofstream(dir / name_of(i)) << i;
}

// Median time of one open + close, over batches of opens of random names of the folder.
double open_cost(platform::dos::Dos& dos, char drive, int count, std::mt19937& rng) {
  constexpr int kBatches = 9, kOpens = 2000;
  std::uniform_int_distribution<int> pick(0, count - 1);
  std::vector<double> per_open;
  for (int b = 0; b < kBatches; ++b) {
    std::vector<std::string> names;
    for (int i = 0; i < kOpens; ++i) {
      std::string n = name_of(pick(rng));
      for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      names.push_back(std::string(1, drive) + ":\\" + n);
    }
    auto t0 = std::chrono::steady_clock::now();
    for (const std::string& n : names) {
      auto h = dos.open(n, platform::dos::OpenMode::Read);
      if (!h.ok()) {
        std::fprintf(stderr, "bench_dos_lookup: cannot open %s (DOS error %u)\n", n.c_str(),
                     static_cast<unsigned>(h.error));
        std::exit(1);
      }
      dos.close(h.value);
    }
    auto t1 = std::chrono::steady_clock::now();
    per_open.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kOpens);
  }
  std::sort(per_open.begin(), per_open.end());
  return per_open[per_open.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_dos_lookup WORK_FOLDER\n");
    return 2;
  }
  fs::path work = argv[1];
  fill(work / "many", 20000);
  fill(work / "few", 100);
  platform::Machine machine;
  auto& dos = machine.dos();
  if (!dos.map_drive('C', work / "many").ok() || !dos.map_drive('D', work / "few").ok()) {
    std::fprintf(stderr, "bench_dos_lookup: cannot map the folders\n");
    return 1;
  }
  std::mt19937 rng(42);
  // The first open of a folder reads it; reported apart from the steady cost.
  auto t0 = std::chrono::steady_clock::now();
  auto h = dos.open("C:\\F000000.DAT", platform::dos::OpenMode::Read);
  auto t1 = std::chrono::steady_clock::now();
  if (h.ok()) dos.close(h.value);
  double first = std::chrono::duration<double, std::milli>(t1 - t0).count();

  double many = open_cost(dos, 'C', 20000, rng);
  double few = open_cost(dos, 'D', 100, rng);
  double ratio = many / few;
  std::printf("%-34s ours %7.2f us  100 files %5.2f us  ratio %5.2f  (goal <= 2)%s\n",
              "open in 20,000 files", many, few, ratio, ratio <= 2 ? "" : "  MISSED");
  std::printf("%-34s %7.2f ms\n", "first open in 20,000 files", first);
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
