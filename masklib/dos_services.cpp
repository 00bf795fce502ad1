/*
 * Runs DOS commands, opens library files on units and replaces whole text files, talking to DOS
 * through ctx.machine. A failed open runs one way: open_file_checked hands the path and error
 * number to a message window, the user acknowledges it, and fatal_end_chain writes CHAIN.BAT and
 * throws ProgramStopped. Code after such a call is therefore not reached. CHAIN.BAT and the
 * replaced files are written through DOS handles, not through the units of ctx.files.
 */
#include "masklib/dos_services.h"

#include <algorithm>

#include "masklib/field_drawing.h"
#include "masklib/input_wait.h"
#include "masklib/key_line.h"
#include "masklib/windows.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "runtime/fixed_text.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

// Counts the closing NUL, so the longest command has 59 characters.
constexpr size_t kCommandBuffer = 60;
constexpr int32_t kChainUnit = 31;

// Only trailing blanks go; leading ones stay, and an all-blank text gives an empty string.
std::string trimmed(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

// The run-time error number that a path too long for the library's path field reports.
constexpr int32_t kPathTooLong = 3;

// The literal is split after \x99 (the capital O umlaut in the DOS code page) because the
// following "ff" would otherwise be read as more hex digits. The cut at 78 matches the widest
// message window.
[[noreturn]] void open_error_window(MaskContext& ctx, const std::string& path, int32_t number) {
  const std::string message = " Fehler beim \x99" "ffnen von  " + path + "  - ERROR= " +
                              runtime::write_integer(number, 5);
  show_message_window(ctx, message.substr(0, 78));
  fatal_end_chain(ctx, "ENDE ");
}

}  // namespace

// The window is one column wider than the text without its trailing blanks, within 1 to 78. A
// 20-character message gives width 21 and, when centred, column 40 - 10 = 30. The page swap with 0
// must come before any drawing, since the swap with 1 brings that screen back after the wait.
void show_message_window(MaskContext& ctx, std::string_view message, int32_t column) {
  if (!ctx.screen.screen_known()) ctx.screen.use_default_screen();
  const int32_t width = std::clamp(runtime::len_trim(message) + 1, 1, 78);
  if (column <= 0) column = 40 - width / 2;
  swap_screen_page(ctx, 0);
  draw_window_frame(ctx, 15, column, 1, width, 0);
  write_text_at(ctx, 17, 18, column, 15, width, runtime::fixed_text(message, size_t(width)), 1);
  draw_window_frame(ctx, 15, column, 1, width, 1);
  wait_input_event(ctx);
  swap_screen_page(ctx, 1);
}

void run_dos_command(MaskContext& ctx, std::string_view command, int32_t length, int32_t n) {
  std::string buffer = n != 0 ? "PELVO " : "";
  buffer += trimmed(command.substr(0, size_t(std::max(length, 0))));
  if (n > 0) {
    // Checked before entry(n) is read, so a number beyond the table stops the run instead of
    // indexing past it.
    if (n > ScreenSettings::kEntries)
      throw RunStop("*F*DOSCOM: N>" + std::to_string(ScreenSettings::kEntries));
    buffer += " " + runtime::write_integer(ctx.screen.entry(n), 2, 2);
  }
  // The command and its closing NUL must fit the buffer; a longer one is not cut.
  if (buffer.size() + 1 > kCommandBuffer) {
    beep(ctx, 1);
    return;
  }
  platform::Machine& m = ctx.machine;
  const std::string comspec = m.dos().environment().get("COMSPEC").value_or("C:\\COMMAND.COM");
  const auto result = m.exec(comspec, " /c " + buffer);
  if (!result.ok() || result.value != 0) beep(ctx, 1);
}

std::string library_path(const MaskContext& ctx, int32_t directory_number,
                         std::string_view name, int32_t name_length) {
  return ctx.directories.directory(directory_number) +
         trimmed(name.substr(0, size_t(std::max(name_length, 0))));
}

void open_file_checked(MaskContext& ctx, int32_t unit, int32_t& status, int32_t name_length,
                       std::string_view name, int32_t status_code, int32_t form_code,
                       int32_t access_code, int32_t record_length, int32_t directory_number) {
  const std::string path = library_path(ctx, directory_number, name, name_length);
  // A path cut to the field's length could name another file: it is refused.
  if (path.size() > kMaxPathLength) open_error_window(ctx, path, kPathTooLong);
  const auto resolved = ctx.machine.dos().resolve(path);
  const bool exists = resolved.ok() && resolved.value.exists && !resolved.value.is_directory;
  // Answered before the missing-file branch, so a missing file is a plain 0 here and no error. A
  // directory of that name also counts as not existing.
  if (status_code == kOpenTest) {
    status = exists ? 1 : 0;
    return;
  }
  // New and Unknown may create the file, so only the other codes need it to exist.
  if (!exists && status_code != kOpenNew && status_code != kOpenUnknown) {
    // status is both input and output: the caller's -1 must be read before the 1 overwrites it.
    const bool quiet = status == -1;
    status = 1;
    if (quiet) return;
    // A path that DOS could not resolve reports its own error; one that resolved to nothing or to
    // a directory reports file not found.
    open_error_window(ctx, path, resolved.ok() ? int32_t(platform::dos::kFileNotFound) : int32_t(resolved.error));
  }
  runtime::UnitOpen how;
  how.path = path;
  // kOpenDelete falls to Old like kOpenOld, as the file must exist before it can be removed.
  how.status = status_code == kOpenNew       ? runtime::UnitStatus::New
               : status_code == kOpenUnknown ? runtime::UnitStatus::Unknown
                                             : runtime::UnitStatus::Old;
  how.formatted = form_code == kFormFormatted;
  how.access = access_code == kAccessDirect ? runtime::UnitAccess::Direct
                                            : runtime::UnitAccess::Sequential;
  how.record_length = record_length;
  // The quiet -1 covers only a missing file; an open that fails here shows the window and ends the
  // program.
  const int32_t result = ctx.files.open(unit, how);
  if (result != 0) {
    status = result;
    open_error_window(ctx, path, result);
  }
  if (status_code == kOpenDelete) ctx.files.close(unit, true);
  status = 0;
}

void close_unit(MaskContext& ctx, int32_t unit, int32_t& status) {
  ctx.files.close(unit);
  status = 0;
}

void close_unit_keep(MaskContext& ctx, int32_t unit, int32_t& status) {
  close_unit(ctx, unit, status);
}

// The comparison includes the trailing blank: "ENDE" without it would be written as a program
// name. The end text is 2 x (30 + 2) = 64 bytes.
std::string chain_batch_text(std::string_view word) {
  if (word == "ENDE ") return std::string(30, ' ') + "\r\n" + std::string(30, ' ') + "\r\n";
  return runtime::fixed_text(word, 30) + "\r\n" + runtime::fixed_text("CHAIN.BAT", 30) + "\r\n";
}

int32_t write_chain_batch(MaskContext& ctx, std::string_view word) {
  platform::dos::Dos& dos = ctx.machine.dos();
  ctx.files.close(kChainUnit);
  const std::string text = chain_batch_text(word);
  const auto h = dos.create("chain.bat");
  if (!h.ok()) return h.error;
  const auto n = dos.write(h.value, text.data(), uint32_t(text.size()));
  // Closed before the write result is looked at, so a failed write does not keep the handle open.
  dos.close(h.value);
  if (!n.ok()) return n.error;
  // DOS reports a full disk as a short count without an error, hence the comparison with the size.
  return n.value == text.size() ? 0 : int32_t(platform::dos::kDiskFull);
}

void fatal_end_chain(MaskContext& ctx, std::string_view word) {
  int32_t activity = 2;
  sys_param(ctx, 1, 5, activity);
  const int32_t error = write_chain_batch(ctx, word);
  if (error != 0) {
    const std::string message = "  fehler beim \x99" "ffnen von \"chain.bat\"    - error= " +
                                runtime::write_integer(error, 5) + "  ";
    show_message_window(ctx, message, 13);
    // The calling batch file must not run a stale CHAIN.BAT again: one more try, with the
    // old file's read-only bit cleared and the file removed, writing the end of the chain.
    platform::dos::Dos& dos = ctx.machine.dos();
    dos.set_attributes("chain.bat", 0);
    dos.remove("chain.bat");
    write_chain_batch(ctx, "ENDE ");
  }
  // Thrown whether or not the batch file could be written; this is what keeps the function from
  // returning.
  throw ProgramStopped{0};
}

}  // namespace masklib

namespace masklib {

int32_t replace_file_lines(MaskContext& ctx, const std::string& path,
                           const std::vector<std::string>& lines) {
  platform::dos::Dos& dos = ctx.machine.dos();
  // The separator stays in the directory part: "C:\DATA\A.CFG" gives "C:\DATA\" and "A:X.CFG"
  // gives "A:". A bare name gives an empty part, meaning the current directory. The temporary file
  // thus lies on the same drive, which the rename needs.
  const size_t slash = path.find_last_of("\\:");
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string temp = dir + "BCONF.$$$";
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  const auto h = dos.create(temp);
  if (!h.ok()) return h.error;
  const auto n = dos.write(h.value, text.data(), uint32_t(text.size()));
  const auto c = dos.close(h.value);
  // All three results must be good before the old file is touched. A short write or a failed close
  // is reported as disk full.
  if (!n.ok() || n.value != text.size() || !c.ok()) {
    dos.remove(temp);
    return !n.ok() ? n.error : uint16_t(platform::dos::kDiskFull);
  }
  // DOS does not rename onto an existing name, so the old file goes first. A file that was not
  // there is accepted, which lets the function also create a new one.
  const auto r = dos.remove(path);
  if (!r.ok() && r.error != platform::dos::kFileNotFound) {
    dos.remove(temp);
    return r.error;
  }
  const auto m = dos.rename(temp, path);
  return m.ok() ? 0 : m.error;
}

}  // namespace masklib
