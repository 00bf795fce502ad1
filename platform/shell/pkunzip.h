// PKUNZIP, the built-in unpacker: a registered program that extracts a ZIP archive on a
// virtual drive into a directory of that machine, all through the machine's DOS.
#pragma once

#include "platform/shell/program.h"

namespace platform::shell {

// PKUNZIP [-o] archive[.ZIP] [target\] [filespecs...]
// Exit codes:
//   0  every selected entry extracted (existing files skipped without -o count as done)
//   1  one or more entries not extracted: unsafe or invalid name, unsupported method or
//      encryption, or no entry matched the file specs
//   2  bad command line
//   3  damaged archive or an entry whose CRC did not match
//   4  a file or directory could not be written (disk full, access denied, ...)
//   9  archive not found
// When several problems occur the highest code wins.
int pkunzip_main(ProgramContext& context);

}  // namespace platform::shell
