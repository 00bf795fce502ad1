// ZEMBRAL: removes the set-up work directory C:\VORIDAN when its marker file CDROM.TXT is
// there.
#pragma once

#include "platform/shell/program.h"

namespace tools::workdirclean {

int main(platform::shell::ProgramContext& context);

}  // namespace tools::workdirclean
