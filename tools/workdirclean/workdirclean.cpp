#include "tools/workdirclean/workdirclean.h"

#include "platform/machine.h"
#include "runtime/errors.h"
#include "runtime/files.h"

namespace tools::workdirclean {

namespace {

// The program's error handler: these errors resume at the next statement, any other one ends
// the program without a message.
bool resumes(int number) {
  switch (number) {
    case runtime::kBadFileNumber:
    case runtime::kFileNotFound:
    case runtime::kFileAlreadyOpen:
    case runtime::kDeviceUnavailable:
    case runtime::kPathNotFound:
      return true;
    default:
      return false;
  }
}

struct EndProgram {};

class Statements {
 public:
  // Runs one statement; gives the error number it resumed after, 0 when it succeeded.
  template <class F>
  int run(F&& statement) {
    try {
      statement();
      return 0;
    } catch (const runtime::RuntimeError& e) {
      if (!resumes(e.number())) throw EndProgram{};
      return e.number();
    }
  }
};

}  // namespace

int main(platform::shell::ProgramContext& context) {
  auto& dos = context.machine.dos();
  runtime::FileTable files(dos);
  Statements s;
  try {
    const int error =
        s.run([&] { files.open(9, "C:\\VORIDAN\\CDROM.TXT", runtime::FileMode::Input); });
    if (error != 0) return 0;
    s.run([&] { files.close(9); });
    s.run([&] { runtime::kill(dos, "C:\\VORIDAN\\*.*"); });
    s.run([&] { runtime::rmdir(dos, "C:\\VORIDAN"); });
  } catch (const EndProgram&) {
  }
  return 0;
}

}  // namespace tools::workdirclean
