/*
 * Writes two records of RECHNEN, one from the first line of NAMPR.TXT and one from a fixed path.
 * The text file is read before RECHNEN is opened, so a failure there leaves RECHNEN alone.
 */
#include "tools/pathrecord/pathrecord.h"

#include <algorithm>

#include "platform/machine.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/fixed_text.h"

namespace tools::pathrecord {

std::string path_record(std::string_view text) {
  // Capped before the cast; 40000 would otherwise turn into -25536.
  const auto length = static_cast<int16_t>(std::min<size_t>(text.size(), INT16_MAX));
  std::string record;
  record += static_cast<char>(static_cast<uint16_t>(length) & 0xFF);
  record += static_cast<char>(static_cast<uint16_t>(length) >> 8);
  // Two length bytes and 50 characters fill the 52-byte record.
  record += runtime::fixed_text(text, kTextLength);
  return record;
}

int main(platform::shell::ProgramContext& context) {
  runtime::FileTable files(context.machine.dos());
  try {
    files.open(1, "NAMPR.TXT", runtime::FileMode::Input);
    const std::string project = files.line_input(1);
    files.close(1);

    files.open(2, "RECHNEN", runtime::FileMode::Random, kRecordLength);
    files.put(2, 6, path_record(project));
    files.put(2, 10, path_record("\\KORVINE\\P2\\"));
    files.close_all();
  } catch (const runtime::RuntimeError& e) {
    return runtime::end_with_error(context.machine, e);
  }
  return 0;
}

}  // namespace tools::pathrecord
