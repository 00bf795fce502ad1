// The installer's end, reached from every way out: C:\DEST.INI for the Windows program-group
// set-up, in NT mode the NT start files on the program drive, the removal of the work
// directory C:\VORIDAN when its marker is there, and the return to the start drive. The step
// itself (finish) is declared in steps.h.
#pragma once

#include <string>

namespace installer {

// True when `path` is an absolute DOS directory path ("C:\WINNT", "\WINNT"): only such a
// SYSTEMROOT is put into the command line that copies AUTOEXEC.NT.
bool is_dos_directory_path(const std::string& path);

// The NT file copy that SYSTEMROOT cannot be used for: shown in a warning box.
inline constexpr const char* kSystemRootRefused =
    " SYSTEMROOT IST KEIN DOS-PFAD - AUTOEXEC.NT NICHT KOPIERT ";

}  // namespace installer
