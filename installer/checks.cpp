/*
 * Measures memory through a child program and disk space through the DOS figures, and reports both
 * in boxes of sunken keys. The memory check does everything itself: it runs the probe, reads its
 * report, and either returns or shows a box and leaves by an exception. The space check is split
 * up: drive_free_bytes measures, show_space only displays and space_enough only decides, so the
 * caller passes the same two figures to both of the latter.
 */
#include "installer/checks.h"

#include <cmath>
#include <vector>

#include "devices/graphics.h"
#include "installer/boxes.h"
#include "screenui/boxes.h"
#include "screenui/drive_services.h"
#include "screenui/input_routines.h"
#include "screenui/pulldown_keys.h"
#include "screenui/screen_header.h"

namespace installer {

namespace {

constexpr int kReportFile = 2;

// Row comes before column here, while draw_box takes column first. Both are absolute text cells,
// not offsets inside the box.
struct Line {
  int16_t row, column;
  std::string text;
};

// A box of cells (column, row, width x height) filled in colour 18 with its lines drawn as
// sunken keys without a hotkey, then the 3-D frame.
void draw_box(Installer& in, int16_t column, int16_t row, int16_t width, int16_t height,
              std::vector<Line> lines) {
  // A text cell is 8 x 14 pixels and cells count from 1. The memory box (13, 7, 58 x 11) runs from
  // x 96 to 561 and from y 84 to 239.
  const int16_t x1 = static_cast<int16_t>(8 * (column - 1));
  const int16_t y1 = static_cast<int16_t>(14 * (row - 1));
  const int16_t x2 = static_cast<int16_t>(8 * width + x1 + 1);
  const int16_t y2 = static_cast<int16_t>(14 * height + y1 + 1);
  {
    // The inner block ends the guard's life after the fill; the keys and the frame are drawn
    // without it.
    screenui::PointerGuard guard(in.ui, x1, y1, x2, y2);
    devices::fill_rect(in.ui.gfx(), x1, y1, x2, y2, screenui::colour_entry(in.ui, 18));
  }
  for (Line& line : lines) {
    int16_t mode = -4;
    screenui::draw_key_sunken(in.ui, 0, mode, line.row, line.column, line.text);
  }
  screenui::draw_3d_box(in.ui, x1, y2, x2, y1, screenui::colour_entry(in.ui, 2),
                        screenui::colour_entry(in.ui, 10), screenui::colour_entry(in.ui, 9));
}

// A megabyte is a million bytes here, matching the round needs in checks.h: 80000000 gives 80.0.
std::string mb(double bytes) {
  return screenui::number_text("##########.#", static_cast<float>(bytes * 0.000001));
}

}  // namespace

// With a need of 540 KB the probe must report at least 241744 bytes: 241744 / 1024 = 236.078125,
// plus 303.921875 gives exactly 540, which still passes.
float free_memory_kb(float reported_bytes) {
  return reported_bytes / 1024 + kResidentKb;
}

void check_memory(Installer& in) {
  shell_command(in, "quensal.exe");
  runtime::FileTable& files = in.ui.files;
  files.open(kReportFile, "c:\\memtest.tmp", runtime::FileMode::Input);
  float second = 0;
  try {
    // The first number is read only to step past it. If either read fails, the file number is
    // released before the error travels on to the step loop.
    files.input_number(kReportFile);
    second = static_cast<float>(files.input_number(kReportFile));
  } catch (...) {
    files.close(kReportFile);
    throw;
  }
  files.close(kReportFile);
  const float free = free_memory_kb(second);
  if (free >= kMemoryNeedKb) return;

  draw_box(in, 13, 7, 58, 11,
           {{8, 15, "                 A C H T U N G !       "},
            {10, 15, "  Es ist nicht gen\x81gend Arbeitsspeicher vorhanden !"},
            {11, 15, "    Ihre Installation mu\xE1 leider beendet werden.  "},
            {12, 15, "Stellen Sie bitte den ben\x94tigten Arbeitsspeicher zur "},
            {13, 15, "Verf\x81gung, indem Sie Ihre Systemkonfigurationsdateien "},
            {14, 15, "         CONFIG.SYS und AUTOEXEC.BAT ver\x84ndern. "},
            {15, 26, "    Frei     :" + screenui::number_text("#######.#", free) + " KBytes"},
            {16, 26,
             "    Ben\x94tigt :" + screenui::number_text("#######.#", kMemoryNeedKb) + " KBytes"}});
  in.ui.common.MK = 2;
  screenui::wait_key_prompt(in.ui);
  // The step loop turns this into the finish step, so the menu is never reached.
  throw ToFinish{};
}

// Drives count from A = 1 here, so "C" gives 67 - 64 = 3, whereas drives.cpp counts from A = 0.
// The letter must be a capital; an empty string gives 0.
double drive_free_bytes(Installer& in, const std::string& letter) {
  const int16_t drive =
      letter.empty() ? 0 : static_cast<int16_t>(static_cast<unsigned char>(letter[0]) - 64);
  int16_t free_clusters = 0, total = 0, bytes_per_sector = 0, sectors_per_cluster = 0;
  screenui::get_free_space(in.ui, drive, free_clusters, total, bytes_per_sector,
                           sectors_per_cluster);
  // A count above 32767 arrives negative in 16 bits: 40000 clusters come as -25536, and adding
  // 65536 restores them.
  auto unsigned_count = [](int16_t v) { return v < 0 ? v + 65536.0 : static_cast<double>(v); };
  return static_cast<double>(sectors_per_cluster) * unsigned_count(free_clusters) *
         static_cast<double>(bytes_per_sector);
}

void show_space(Installer& in, double program_free, double data_free) {
  const InstallerState& st = in.state;
  // On a shared drive data_free is not read, here or in space_enough.
  if (st.DataDrive == st.ProgramDrive) {
    draw_box(
        in, 4, 9, 73, 6,
        {{11, 4,
          "  Festplattenspeicher Gesamtinstallation    vorhanden : " + mb(program_free) + " MB"},
         {12, 4,
          "  Festplattenspeicher Gesamtinstallation     ben\x94tigt : " + mb(kProgramDriveNeed) +
              " MB"}});
  } else {
    draw_box(
        in, 6, 6, 67, 7,
        {{7, 6, "  Festplattenspeicher f\x81r Programme    vorhanden: " + mb(program_free) + " MB"},
         {8, 6,
          "  Festplattenspeicher f\x81r Programme    ben\x94tigt : " + mb(kProgramDriveNeed) +
              " MB"},
         {10, 6, "  Festplattenspeicher f\x81r Daten        vorhanden: " + mb(data_free) + " MB"},
         {11, 6,
          "  Festplattenspeicher f\x81r Daten        ben\x94tigt : " + mb(kDataDriveNeed) +
              " MB"}});
  }
}

bool space_enough(const InstallerState& st, double program_free, double data_free) {
  // The comparison is strict: exactly 80000000 free bytes are refused.
  if (!(program_free > kProgramDriveNeed)) return false;
  if (st.DataDrive != st.ProgramDrive && !(data_free > kDataDriveNeed)) return false;
  return true;
}

}  // namespace installer
