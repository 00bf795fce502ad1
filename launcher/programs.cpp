/*
 * Binds DOS program names to the C++ entry points that run in their place: PKUNZIP from the
 * platform, the others from the installer, the tools and the setup front end. Names are in upper
 * case without an extension. The launcher lists the registered names when a program file asks for
 * an unknown one, so a new program needs its line here.
 */
#include "launcher/programs.h"

#include "installer/durov.h"
#include "platform/shell/pkunzip.h"
#include "setupfront/setup_front_end.h"
#include "tools/cmdlaunch/cmdlaunch.h"
#include "tools/grafmode/grafmode.h"
#include "tools/memprobe/memprobe.h"
#include "tools/metafile/metafile.h"
#include "tools/pathrecord/pathrecord.h"
#include "tools/textmode/textmode.h"
#include "tools/winsetup/winsetup.h"
#include "tools/workdirclean/workdirclean.h"

namespace launcher {

// The interpreter registers itself as COMMAND when the machine is built.
void register_programs(platform::shell::ProgramRegistry& registry) {
  registry.add("PKUNZIP", platform::shell::pkunzip_main);
  registry.add("CDINSTALL", installer::main);
  registry.add("QUENSAL", tools::memprobe::main);
  registry.add("ZEMBRAL", tools::workdirclean::main);
  registry.add("PALVENT", tools::pathrecord::main);
  registry.add("TEXTMODE", tools::textmode::main);
  registry.add("GRAFMODE", tools::grafmode::main);
  registry.add("PELVO", tools::metafile::main);
  registry.add("TOVRIN", tools::winsetup::main);
  registry.add("CMDLAUNCH", tools::cmdlaunch::main);
  registry.add("TAMBEL", setupfront::setup_main);
}

}  // namespace launcher
