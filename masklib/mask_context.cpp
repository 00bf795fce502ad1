#include "masklib/mask_context.h"

#include "masklib/dos_services.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "platform/shell/program.h"
#include "runtime/formatted.h"

namespace masklib {

std::string DirectoryTable::directory(int32_t n) const {
  if (n < 1 || n > kEntries) return std::string();
  const std::string& p = path[size_t(n)];
  const size_t last = p.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : p.substr(0, last + 1);
}

ParameterTable::ParameterTable() { blank_lines(); }

void ParameterTable::blank_lines() {
  line.fill(std::string(kLineLength, ' '));
  as_read.fill(std::string(kLineLength, ' '));
}

CurrentMask::CurrentMask() { line.fill(std::string(80, ' ')); }

ListDefinitions::ListDefinitions() {
  for (auto& row : text) row.fill(std::string(80, ' '));
}

MaskContext::MaskContext(platform::Machine& m) : machine(m), files(m.dos()) {}

int run_mask_program(platform::shell::ProgramContext& program,
                     const std::function<int(MaskContext&)>& body) {
  MaskContext ctx(program.machine);
  try {
    return body(ctx);
  } catch (const ProgramStopped& stop) {
    return stop.code;
  } catch (const RunStop& stop) {
    // The message goes to the console as the run-time writes its stops; the chain of
    // programs ends so the calling batch file does not run a stale CHAIN.BAT.
    program.machine.console_write(std::string("\r\n") + stop.what() + "\r\n");
    const std::string text = chain_batch_text("ENDE ");
    platform::dos::Dos& dos = program.machine.dos();
    ctx.files.close(31);
    const auto h = dos.create("chain.bat");
    if (h.ok()) {
      dos.write(h.value, text.data(), uint32_t(text.size()));
      dos.close(h.value);
    }
    return 1;
  }
}

}  // namespace masklib
