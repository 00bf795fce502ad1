/*
 * Keeps project data in fixed-length records whose fields are cut out by offset. Name, version and
 * plan files are opened, used and closed again within one call, and their run-time errors are
 * rethrown as FileError together with the path. The position directory works differently:
 * open_position_file has to run first, and the entry routines then use the open file. The plan
 * routines also mirror the fields into the shared PlanFields, and RecordHooks shields the screens
 * from run-time errors of three readers.
 */
#include "projshell/records.h"

#include <vector>

#include "projshell/config_files.h"
#include "projshell/file_io.h"
#include "projshell/state_files.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "screenui/frame_service.h"

namespace projshell {

namespace {

// File numbers for the opens below. Plans and versions share 7, which works because neither stays
// open after its call; a change that keeps one open must give it a number of its own.
constexpr int kProgramNameNumber = 5;
constexpr int kPlanNumber = 7;
constexpr int kVersionNumber = 7;
constexpr int kPositionNumber = 1;
constexpr int kControlNumber = 2;
constexpr int kCompanionNumber = 5;

// Reads record n of a random file opened here; past_end when the record lies beyond the end.
std::string get_record(screenui::ProgramContext& ctx, int number, const std::string& path,
                       int length, int16_t n, bool& past_end) {
  // Tells the handler whether there is a file to close; after a failed open there is none.
  bool opened = false;
  try {
    ctx.files.open(number, path, runtime::FileMode::Random, length);
    opened = true;
    std::string record = ctx.files.get(number, n);
    // The end-of-file state belongs to the open file number, so it is asked for after the get and
    // before the close.
    past_end = ctx.files.eof(number);
    ctx.files.close(number);
    return record;
  } catch (const runtime::RuntimeError& e) {
    if (opened) ctx.files.close(number);
    throw FileError(e.number(), path);
  }
}

void put_record(screenui::ProgramContext& ctx, int number, const std::string& path, int length,
                int16_t n, const std::string& record) {
  bool opened = false;
  try {
    ctx.files.open(number, path, runtime::FileMode::Random, length);
    opened = true;
    ctx.files.put(number, n, record);
  } catch (const runtime::RuntimeError& e) {
    if (opened) ctx.files.close(number);
    throw FileError(e.number(), path);
  }
  // Stands outside the try so that an error of this close does not enter the handler, which would
  // close the number a second time.
  ctx.files.close(number);
}

// Also leaves the path in the shared ScratchPath, so a caller cannot keep a value of its own there
// across a plan call.
std::string plan_path(screenui::ProgramContext& ctx) {
  ctx.common.ScratchPath = ctx.common.ProjectDir + kPlanFile;
  return ctx.common.ScratchPath;
}

}  // namespace

// "ab  " has its last non-blank at index 1, so erasing starts at 2. For blanks alone the search
// gives npos, and the text is erased from 0.
void rtrim_text(std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
}

// "F.159" gives "159" and so 159; an identifier shorter than three characters is read whole.
int16_t program_number(const std::string& id) {
  return leading_number(id.size() >= 3 ? id.substr(id.size() - 3) : id);
}

void read_program_name(screenui::ProgramContext& ctx, int16_t n, std::string& a, std::string& b,
                       std::string& title, std::string& d) {
  // Emptied before anything can return or throw, so that a caller never sees the texts of an
  // earlier record.
  a.clear();
  b.clear();
  title.clear();
  d.clear();
  if (n <= 0 || !file_found(ctx, kProgramNamePath)) return;
  bool past_end = false;
  const std::string record =
      get_record(ctx, kProgramNameNumber, kProgramNamePath, kProgramNameRecordLength, n, past_end);
  if (past_end) return;
  // The offsets are the running sums of the widths 12, 12, 30 and 4, together 58. They must agree
  // with kProgramNameRecordLength and with the order in write_program_name.
  a = record.substr(0, 12);
  b = record.substr(12, 12);
  title = record.substr(24, 30);
  d = record.substr(54, 4);
}

void write_program_name(screenui::ProgramContext& ctx, int16_t n, const std::string& a,
                        const std::string& b, const std::string& title, const std::string& d) {
  put_record(ctx, kProgramNameNumber, kProgramNamePath, kProgramNameRecordLength, n,
             fitted(a, 12) + fitted(b, 12) + fitted(title, 30) + fitted(d, 4));
}

void write_version_record(screenui::ProgramContext& ctx) {
  const screenui::SharedCommon& sc = ctx.common;
  // 5 characters of version and 10 blanks for the date fill the 15-byte record.
  const std::string record = fitted(sc.VersionText, 5) + std::string(10, ' ');
  const int16_t own = program_number(sc.ProgramId);
  const int16_t partner = program_number(sc.PartnerProgramId);
  bool opened = false;
  try {
    ctx.files.open(kVersionNumber, kVersionFile, runtime::FileMode::Random, kVersionRecordLength);
    opened = true;
    // Program 68 goes to record 4, program 159 to record 95.
    ctx.files.put(kVersionNumber, int16_t(own - 64), record);
    const std::string& p = sc.PartnerProgramId;
    const std::string& o = sc.ProgramId;
    // Compares the last three characters as text, not the numbers, so two identifiers that differ
    // only in front of them share one record, which is then written once.
    const bool partner_differs = (p.size() >= 3 ? p.substr(p.size() - 3) : p) !=
                                 (o.size() >= 3 ? o.substr(o.size() - 3) : o);
    // A partner without a program number (an empty identifier) has no record of its own.
    if (partner_differs && partner > 64)
      ctx.files.put(kVersionNumber, int16_t(partner - 64), record);
  } catch (const runtime::RuntimeError& e) {
    if (opened) ctx.files.close(kVersionNumber);
    throw FileError(e.number(), kVersionFile);
  }
  ctx.files.close(kVersionNumber);
}

void read_version_record(screenui::ProgramContext& ctx, int16_t n, std::string& version,
                         std::string& date) {
  bool past_end = false;
  const std::string record =
      get_record(ctx, kVersionNumber, kVersionFile, kVersionRecordLength, n, past_end);
  version = past_end ? std::string() : record.substr(0, 5);
  date = past_end ? std::string() : record.substr(5, 10);
}

void read_plan_record(screenui::ProgramContext& ctx, int16_t n, PlanTable& table) {
  bool past_end = false;
  const std::string path = plan_path(ctx);
  const std::string record = get_record(ctx, kPlanNumber, path, kPlanRecordLength, n, past_end);
  // A position without its plan record: nothing of it may be handed over.
  if (past_end) throw FileError(runtime::kInputPastEnd, path);
  size_t at = 0;
  for (size_t i = 1; i <= 8; ++i) {
    // The widths 20, 75, 150, 50, 50, 16, 5 and 34 add up to the 400 bytes of the record; field 3
    // starts at 95 and field 7 at 361.
    table[i] = record.substr(at, size_t(kPlanFieldWidths[i]));
    ctx.common.shell.PlanFields[i] = table[i];
    at += size_t(kPlanFieldWidths[i]);
  }
}

void update_plan_record(screenui::ProgramContext& ctx, int16_t n, const PlanTable& table) {
  bool past_end = false;
  const std::string path = plan_path(ctx);
  std::string record = get_record(ctx, kPlanNumber, path, kPlanRecordLength, n, past_end);
  size_t at = 0;
  for (size_t i = 1; i <= 8; ++i) {
    const size_t width = size_t(kPlanFieldWidths[i]);
    // An empty entry means that the field is kept. To blank a field the caller passes a single
    // blank, which fitted pads to the full width.
    if (!table[i].empty()) record.replace(at, width, fitted(table[i], width));
    // Taken from the merged record and not from table, so that PlanFields also holds the fields
    // that were kept.
    ctx.common.shell.PlanFields[i] = record.substr(at, width);
    at += width;
  }
  put_record(ctx, kPlanNumber, path, kPlanRecordLength, n, record);
}

void set_plan_number(screenui::ProgramContext& ctx, int16_t n, int16_t value) {
  PlanTable t;
  // Reading first supplies the rest of field 2, and a record past the end raises FileError here,
  // before anything is written.
  read_plan_record(ctx, n, t);
  std::string number = runtime::str_integer(value);
  // The value 12 becomes "   12"; with the 70 characters kept from the old text it fills the 75 of
  // field 2.
  if (number.size() < 5) number = std::string(5 - number.size(), ' ') + number;
  t[2] = number + t[2].substr(5);
  update_plan_record(ctx, n, t);
}

void request_plan_number(screenui::ProgramContext& ctx, int16_t value) {
  float code = 95, arg = value;
  screenui::frame_service(ctx, code, arg);
}

void open_position_file(screenui::ProgramContext& ctx) {
  // Allows a call while the directory is still open from an earlier one. Errors of the open pass
  // on as they are, without the path that get_record adds.
  ctx.files.close(kPositionNumber);
  ctx.common.ScratchPath = ctx.common.ProjectDir + kPositionFile;
  ctx.files.open(kPositionNumber, ctx.common.ScratchPath, runtime::FileMode::Random,
                 kPositionRecordLength);
}

void unpack_position_record(screenui::ProgramContext& ctx, int16_t n, EntryTable& names,
                            EntryTable& programs, EntryTable& rests, int16_t& end_flag) {
  end_flag = 0;
  const std::string record = ctx.files.get(kPositionNumber, n);
  if (ctx.files.eof(kPositionNumber)) {
    end_flag = 1;
    return;
  }
  // The same 600 characters are also shared as four blocks of 150, five entries to a block.
  for (size_t k = 0; k < 4; ++k)
    ctx.common.shell.PositionBlocks[k + 1] = record.substr(150 * k, 150);
  for (size_t i = 1; i <= 20; ++i) {
    // Entry 3 starts at 60: its name takes 60 to 75, its program identifier 76 to 80 and its rest
    // 81 to 89.
    const size_t at = size_t(kPositionEntryLength) * (i - 1);
    names[i] = record.substr(at, 16);
    programs[i] = record.substr(at + 16, 5);
    rests[i] = record.substr(at + 21, 9);
  }
}

void write_position_entry(screenui::ProgramContext& ctx, int16_t n, int16_t slot,
                          const std::string& entry) {
  // Slot 0 would turn slot - 1 into a huge offset, and slot 21 would start at 600, behind the last
  // entry.
  if (slot < 1 || slot > 20) throw runtime::RuntimeError(runtime::kBadRecordNumber);
  // Random files are transferred by whole records, so the record is read first and the other 19
  // entries go back unchanged.
  std::string record = ctx.files.get(kPositionNumber, n);
  record.replace(size_t(kPositionEntryLength) * size_t(slot - 1), size_t(kPositionEntryLength),
                 fitted(entry, size_t(kPositionEntryLength)));
  ctx.files.put(kPositionNumber, n, record);
}

void read_control_file(screenui::ProgramContext& ctx, int16_t& blocks20, int16_t& first) {
  ctx.common.ScratchPath = ctx.common.ProjectDir + kControlFile;
  // Index 0 relies on read_text_lines returning the one line asked for. A first number of 12 makes
  // blocks20 240.
  first = leading_number(read_text_lines(ctx, kControlNumber, ctx.common.ScratchPath, 1)[0]);
  blocks20 = int16_t(first * 20);
}

void write_control_file(screenui::ProgramContext& ctx, int16_t first, int16_t last) {
  auto field = [](int16_t v) { return fitted(std::to_string(v), 5); };
  write_text_lines(ctx, kControlNumber, ctx.common.ProjectDir + kControlFile,
                   {field(first), field(0), field(0), field(0), field(last)});
}

void select_dgpl_name(screenui::ProgramContext& ctx, const PlanTable& table) {
  screenui::SharedCommon& sc = ctx.common;
  auto& w = sc.shell.WorkList;
  // The plan's field 7 and ProgramId must both carry 068 and MenuChoice must not be 5; otherwise
  // WorkList 19 stays as it is, as it does when the companion file is not found.
  if (program_digits(table[7]) != "068" || program_digits(sc.ProgramId) != "068" ||
      sc.MenuChoice == 5)
    return;
  // The first 8 characters of WorkList 17 keep the stem and the dot: "DAT0012." becomes
  // "DAT0012.090", behind the prefix from WorkList 18.
  const std::string name = w[18] + w[17].substr(0, 8) + "090";
  if (!file_found(ctx, name)) return;
  std::string d = read_text_lines(ctx, kCompanionNumber, name, 1)[0];
  // Output mode 0 resets the companion file itself. The test below overrides the choice for this
  // work list alone and leaves the file's text as it was.
  if (sc.OutputMode == 0) {
    d = "DGPL1";
    write_text_lines(ctx, kCompanionNumber, name, {d});
  }
  if (sc.OutputMode == 2 || sc.shell.HandOverCount != 1) d = "DGPL1";
  w[19] = d;
  save_work_list(ctx);
}

void program_title_of_work_list(screenui::ProgramContext& ctx, std::string& title) {
  const std::vector<std::string> lines =
      read_text_lines(ctx, shell_file_number(ctx), kWorkListFile, 11);
  std::string a, b, d;
  read_program_name(ctx, int16_t(program_number(lines[10]) - 64), a, b, title, d);
}

void RecordHooks::read_program_name(screenui::ProgramContext& ctx, int16_t record,
                                    std::string& field1, std::string& field2, std::string& title,
                                    std::string& field4) {
  try {
    // The qualification is needed: the plain name would find this member and call itself without
    // end. The same holds for the two hooks below.
    projshell::read_program_name(ctx, record, field1, field2, title, field4);
  } catch (const runtime::RuntimeError&) {
    field1.clear();
    field2.clear();
    title.clear();
    field4.clear();
  }
}

std::string RecordHooks::read_install_status(screenui::ProgramContext& ctx) {
  try {
    return projshell::read_install_status(ctx);
  } catch (const runtime::RuntimeError&) {
    return {};
  }
}

void RecordHooks::read_name_file(screenui::ProgramContext& ctx, const std::string& path,
                                 std::string& area, std::string& area_name) {
  try {
    projshell::read_name_file(ctx, path, area, area_name);
  } catch (const runtime::RuntimeError&) {
    // Only the name is emptied; area keeps what it held when the error came.
    area_name.clear();
  }
}

}  // namespace projshell
