#include "masklib/program_info.h"

#include <cctype>

#include "devices/graphics.h"
#include "devices/pointer.h"
#include "devices/text.h"
#include "devices/video.h"
#include "masklib/field_drawing.h"
#include "masklib/input_wait.h"
#include "masklib/print_header_file.h"
#include "masklib/text_routines.h"
#include "masklib/windows.h"

namespace masklib {
namespace {

constexpr int32_t kAreaNameUnit = 31;
constexpr int16_t kSaveFile = 9;

int16_t s16(int32_t v) { return int16_t(v); }

void label(MaskContext& ctx, int32_t row, int32_t column, int32_t length,
           const std::string& text) {
  // write_text_at takes the column before the row, the reverse of label's own order. padded also
  // cuts, so text longer than length cannot run over its neighbour.
  write_text_at(ctx, 17, 18, column, row, length, padded(text, length), 3);
}

// The first line of the area's name file, or blanks when there is none.
std::string area_name(MaskContext& ctx, const std::string& station, const std::string& area) {
  const std::string path = std::string(1, station.empty() ? ' ' : station[0]) + ":\\KORVINE\\" +
                           area + "\\$.NAM";
  runtime::UnitOpen how;
  how.path = path;
  how.status = runtime::UnitStatus::Old;
  if (ctx.files.open(kAreaNameUnit, how) != 0) return std::string(50, ' ');
  std::string line;
  if (ctx.files.read_line(kAreaNameUnit, line) != 0) line.clear();
  ctx.files.close(kAreaNameUnit);
  return padded(line, 50);
}

}  // namespace

void station_and_area(const std::string& path, std::string& station, std::string& area) {
  const std::string l = padded(path, 50);
  bool station_taken = false;
  for (size_t k = 1; k <= 50; ++k) {
    if (l[k - 1] != '\\') continue;
    if (!station_taken) {
      station = padded(l.substr(0, k - 1), 5);
      station_taken = true;
    }
    if (k >= 5) {
      // k counts from 1, so l[k + 1] is the second character after the backslash; another
      // backslash there marks a one-character area, as in \5\.
      const char next2 = k + 2 <= 50 ? l[k + 1] : ' ';
      area = next2 == '\\' ? l.substr(k, 1) : l.substr(k, 2);
      return;
    }
  }
}

void release_text(MaskContext& ctx, std::string& text, int32_t mode) {
  if (mode == 1) {
    ctx.identity.release = padded(text, 5);
  } else {
    text = ctx.identity.release;
  }
}

void get_release_text(MaskContext& ctx, std::string& text) { release_text(ctx, text, 0); }

void draw_prefix_logo_cell(MaskContext& ctx, int32_t row, int32_t column) {
  const devices::GraphicsContext g = ctx.gfx();
  int32_t x = (column - 1) * 8;
  const int32_t y = (row - 1) * 14;
  devices::draw_text_bios14(g, s16(y), s16(x), "KOR", 3, 0);
  // Three letters in 8-pixel cells take 24 pixels, so the mark starts 6 pixels behind them.
  x += 30;
  devices::fill_rect(g, s16(x), s16(y), s16(x + 16), s16(y + 12), s16(ctx.screen.real_colour(14)));
  devices::draw_logo_mark(g, s16(x), s16(y - 2));
}

void show_program_information(MaskContext& ctx, const std::string& library_number) {
  const std::string r = ctx.identity.release;
  if (r.empty() || !std::isalnum(static_cast<unsigned char>(r[0]))) return;
  // Both request fields are 0 while the window waits and get the caller's values back at the end.
  const int32_t kind = ctx.request.list_kind, yes_no = ctx.request.yes_no;
  ctx.request.list_kind = 0;
  ctx.request.yes_no = 0;
  const devices::GraphicsContext g = ctx.gfx();
  // The pointer has to be off the picture before it is saved, or its image would come back with
  // the saved rows.
  devices::restore_under_pointer(g, ctx.soft_pointer);
  devices::save_screen_file(g, kSaveFile, 1, 1, 75, 23);

  draw_window_frame(ctx, 8, 10, 13, 60, 0);
  label(ctx, 9, 30, 19, "Programminformation");
  label(ctx, 11, 12, 9, "Programm:");
  label(ctx, 11, 51, 8, "Version:");
  label(ctx, 12, 12, 20, "Library:  VORTIK.LIB");
  label(ctx, 12, 51, 8, "Version:");
  label(ctx, 14, 12, 8, "Station:");
  label(ctx, 15, 12, 7, "Bereich");
  label(ctx, 17, 12, 9, "Position:");
  label(ctx, 18, 12, 8, "Projekt:");

  int32_t attribute = 0;
  std::string header;
  get_header_line(ctx, 2, attribute, header);
  station_and_area(header.substr(0, 50), ctx.identity.info_station, ctx.identity.info_area);
  const std::string& station = ctx.identity.info_station;
  const std::string& area = ctx.identity.info_area;
  const std::string name = area_name(ctx, station, area);

  draw_prefix_logo_cell(ctx, 9, 58);
  label(ctx, 11, 22, 28, ctx.identity.info_name);
  label(ctx, 17, 22, 16, ctx.position.text2);
  label(ctx, 18, 22, 37, ctx.position.text1);
  label(ctx, 19, 22, 37, ctx.position.text4);
  label(ctx, 14, 22, 2, padded(station, 2));
  // The field holds 46 characters, so behind a two-character area and ": " the first 42 of the
  // name's 50 are shown.
  label(ctx, 15, 20, 46, area + ": " + name);
  label(ctx, 11, 59, 9, padded(ctx.identity.info_version, 5) + "/" + r.substr(0, 3));
  label(ctx, 12, 59, 9, " 2.1 /" + padded(library_number, 3));

  wait_input_event(ctx);
  devices::restore_under_pointer(g, ctx.soft_pointer);
  devices::load_screen_file(g, kSaveFile, 1, 1, 75, 23);
  devices::init_pointer(g, ctx.soft_pointer, s16(ctx.screen.entry(14)), s16(ctx.screen.entry(20)));
  ctx.request.list_kind = kind;
  ctx.request.yes_no = yes_no;
}

}  // namespace masklib
