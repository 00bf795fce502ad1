// The shell's record readers (the input cut at NULs into PRONAME, ASTAT.TXT, an area's $.NAM,
// VERSV, PLANN, POSITN and STEUERN): each reads or fails with a run-time error; records come
// back as their fields at full width, or empty where the reader says so.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "projshell/config_files.h"
#include "projshell/records.h"
#include "runtime/errors.h"
#include "screenui/program_context.h"

namespace {

// Runs a reader; a run-time error is an answer too.
template <class F>
bool reads(F&& read) {
  try {
    read();
    return true;
  } catch (const runtime::RuntimeError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::split_parts(fuzz::as_text(data, size), 7);
  fuzz::Scratch scratch;
  screenui::ProgramContext ctx(scratch.machine());
  ctx.common.FileNumber = 2;
  ctx.common.ProjectDir = "C:\\PROJ\\";
  scratch.write("KORVINE/PRONAME", parts[0]);
  scratch.write("KORVINE/ASTAT.TXT", parts[1]);
  scratch.write("KORVINE/AREA/D1/$.NAM", parts[2]);
  scratch.write("VERSV", parts[3]);
  scratch.write("PROJ/PLANN", parts[4]);
  scratch.write("PROJ/POSITN", parts[5]);
  scratch.write("PROJ/STEUERN", parts[6]);
  for (int16_t n : {-1, 0, 1, 2, 65, 1200}) {
    std::string a, b, title, d;
    if (reads([&] { projshell::read_program_name(ctx, n, a, b, title, d); }) &&
        !(a.empty() && b.empty() && title.empty() && d.empty()) &&
        (a.size() != 12 || b.size() != 12 || title.size() != 30 || d.size() != 4))
      fuzz::fail("a program name record with fields of the wrong widths");
    std::string version, date;
    reads([&] { projshell::read_version_record(ctx, n, version, date); });
    projshell::PlanTable plan;
    if (n >= 1 && reads([&] { projshell::read_plan_record(ctx, n, plan); }))
      for (size_t f = 1; f < plan.size(); ++f)
        if (plan[f].size() != static_cast<size_t>(projshell::kPlanFieldWidths[f]))
          fuzz::fail("a plan field of the wrong width");
  }
  reads([&] {
    projshell::open_position_file(ctx);
    projshell::EntryTable names, programs, rests;
    int16_t end_flag = 0;
    for (int16_t n = 1; n <= 3 && end_flag == 0; ++n)
      projshell::unpack_position_record(ctx, n, names, programs, rests, end_flag);
  });
  ctx.files.close_all();
  reads([&] {
    int16_t blocks20 = 0, first = 0;
    projshell::read_control_file(ctx, blocks20, first);
  });
  reads([&] { projshell::read_install_status(ctx); });
  reads([&] {
    std::string area, name;
    projshell::read_name_file(ctx, "C:\\KORVINE\\AREA\\D1\\", area, name);
  });
  ctx.files.close_all();
  scratch.check();
  return 0;
}
