// Writes the seed corpus of every harness: seeds OUTDIR makes OUTDIR/<harness>/<seed> files.
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/windows/group_file.h"
#include "platform/windows/tests/win_fixture.h"

namespace {

namespace fs = std::filesystem;

// One corpus file: harness becomes its folder and name its file name. The bytes are a std::string
// because many seeds contain NULs, at which a C string would end.
struct Seed {
  const char* harness;
  const char* name;
  std::string bytes;
};

// Built by count, because a std::string made from the literal "\0" would be empty. The seeds use
// it as the separator at which split_parts cuts.
std::string nul() {
  return std::string(1, '\0');
}

std::string group_file() {
  platform::windows::Group group;
  group.name = "Korvine";
  platform::windows::GroupItem item;
  item.title = "Installation";
  item.command = "C:\\KORVINE\\SETUP.EXE";
  item.icon_path = "C:\\KORVINE\\SETUP.ICO";
  item.icon = platform::windows::blank_icon();
  group.items.push_back(item);
  // push_back stored a copy, so the item can be changed and used again: the second one keeps
  // command and icon and differs only in title and x.
  item.title = "Hilfe";
  item.x = 80;
  group.items.push_back(item);
  // A group that cannot be encoded gives an empty text, and the seed is still written with its
  // other parts.
  return platform::windows::encode_group(group).value_or("");
}

// A ZIP archive of (name, data, stored) entries, made in memory.
std::string zip_archive(const std::vector<std::tuple<std::string, std::string, bool>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // A null buffer of length 0 is an empty source in memory; libzip writes the finished archive
  // into it.
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Closing the archive gives up its own reference to the source. This second one keeps the bytes
  // readable after zip_close and is returned by zip_source_free below.
  zip_source_keep(out);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  for (const auto& [name, data, stored] : entries) {
    // A trailing slash marks a folder entry; its data and stored flag are ignored. Names must not
    // be empty, or back() is undefined.
    if (name.back() == '/') {
      zip_dir_add(za, name.c_str(), ZIP_FL_ENC_RAW);
      continue;
    }
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so entries
    // has to stay alive and unchanged until then; that is also why the loop binds references and
    // not copies.
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    // With the overwrite flag, a name listed twice gives one entry holding the later data.
    zip_int64_t i = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
    // Both methods are used, so the corpus reaches the unpacker's plain copying as well as its
    // inflating.
    zip_set_file_compression(za, static_cast<zip_uint64_t>(i),
                             stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // Only this call writes the archive, and it frees za as well; before it the buffer holds nothing
  // to read.
  zip_close(za);
  std::string bytes;
  zip_stat_t st;
  // The size is known only now that the archive is complete. If the source cannot be examined or
  // opened, the result stays empty.
  if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
    bytes.resize(st.size);
    zip_source_read(out, bytes.data(), st.size);
    zip_source_close(out);
  }
  zip_source_free(out);
  zip_error_fini(&error);
  return bytes;
}

// Each seed has to follow the way its harness cuts the input. The records seed has six NULs for
// seven files, the installer seeds three for four; profile seeds give section and key in their
// first two lines, and pkunzip and lzexpand take the bytes whole. A part may be empty: the mono
// group seed begins with a NUL, so it has no group file and goes straight to the icon. The first
// records part is laid out in fields of 12, 12, 30 and 4 characters, the widths that harness
// checks.
std::vector<Seed> seeds() {
  return {
      {"key_script", "steps",
       "# a comment\ntype \"C:\\\\KORVINE\" # then keys\nkey Enter\nkey Alt+F4\nkey Ctrl+Shift+x\n"
       "mouse 320 175\nclick left\nclick right 10 20\nwait 1.5\nsnap first-screen\n"
       "expect \"INSTALLATION \\\"1\\\"\"\ntablet 100 200 3\n"},
      {"key_script", "bad", "type\nkey Hyper+Q\nmouse -1\nsnap ../x\nwait x\nexpect \"open\n"},
      {"profile", "value",
       "Korvine\nPfad\n[korvine]\r\nPfad = C:\\KORVINE \r\n[Andere]\r\nPfad=X\r\n"},
      {"profile", "missing", "Fehlt\nNichts\n; comment\r\n[Fehlt\r\nNichts\r\n=leer\r\n"},
      {"lzexpand", "plain", "nur ein Text\r\n"},
      {"lzexpand", "szdd", wintest::szdd_compress("ABCDEFGH")},
      {"lzexpand", "szdd-repeat", wintest::szdd_compress("ABCABCABCABC und ABCABC")},
      {"interpreter", "files",
       "ECHO hallo > A.TXT" + nul() +
           "@ECHO OFF\r\nMD NEU\r\nCOPY SUB\\A.TXT NEU\\B.TXT\r\nCOPY NEU\\B.TXT+SUB\\A.TXT "
           "C.TXT\r\n"
           "XCOPY SUB NEU2 /S /E\r\nREN C.TXT D.TXT\r\nTYPE D.TXT >> E.TXT\r\nDEL NEU\\*.*\r\n"
           "RD NEU\r\nCOPY LINK\\KEEP.TXT X.TXT\r\nECHO x > LINK\\NEW.TXT\r\nCD ..\\..\r\n"},
      {"interpreter", "control",
       "SET X=1" + nul() +
           "@ECHO OFF\r\nIF \"%1\"==\"eins\" GOTO weiter\r\nECHO nie\r\n:weiter\r\n"
           "IF EXIST SUB\\A.TXT ECHO da %2 %X% %PATH%\r\nIF NOT ERRORLEVEL 1 SET Y=%1%1\r\n"
           "SHIFT\r\nCALL FUZZ.BAT %Y%\r\nPAUSE\r\nPKUNZIP -o A.ZIP OUT\\\r\nC:\r\nVER\r\n"},
      {"pkunzip", "tree",
       zip_archive({{"readme.txt", "hallo\r\n", true},
                    {"bin/", "", false},
                    {"bin/Program.exe", std::string(3000, 'p'), false},
                    {"doc/LongFileName.text", "lang", false}})},
      {"pkunzip", "unsafe",
       zip_archive({{"../EVIL.TXT", "x", true},
                    {"LINK/EVIL.TXT", "x", true},
                    {"C:EVIL.TXT", "x", true},
                    {"LongName1.txt", "1", true},
                    {"LongName2.txt", "2", true}})},
      {"installer", "units",
       "@1\r\n0011PROGRAMM EINS\r\n0022PROGRAMM ZWEI\r\n@2\r\n0031DREI\r\n" + nul() +
           "002\\KORVINE\\FEHLT.DAT\r\n" + nul() +
           "@1 \\KORVINE\\NEU\r\n@2 A.TXT \\KORVINE\\\r\n@8 ECHO eins\r\n@9 "
           "\\KORVINE\\A.TXT,1,2\r\n"
           "@5 2\r\n@8 ECHO zwei\r\n@5 1\r\n@7 A.ZIP \\KORVINE\\\r\n@13 3\r\n@53\r\n" +
           nul() + "@2 A.TXT \\KORVINE\\ZWEI\\\r\n@3 A.TXT \\DATEN\\\r\n"},
      {"mask_sections", "kinds",
       "#\r\n1\r\n1\r\n3,5,2\r\nERSTER TEXT\r\n4 10\r\nZWEITER\r\n#\r\n2\r\n2\r\n8,20,1\r\nFELD\r\n"
       "#\r\n3\r\n0\r\n2\r\n1.5\r\nEINS\r\n2.25\r\nZWEI\r\n#\r\n4\r\n3\r\n3\r\n10, 20.5, 30\r\n"
       "#\r\n5\r\n4\r\n15,30,2\r\n MELDUNG \r\n zweite\r\n#\r\n6\r\n3\r\n25\r\n"},
      {"records", "files",
       std::string("A1          B1          ERSTES PROGRAMM               X1  ") +
           "A2          B2          ZWEITES PROGRAMM              X2  " + nul() + "D\r\n 1 \r\n" +
           nul() + "BUERO NORD\r\nZWEITE\r\n" + nul() + "1.0  07.03.1995" + nul() +
           std::string(400, 'P') + nul() + std::string(600, 'E') + nul() +
           "3\r\n0\r\n0\r\n0\r\n7\r\n"},
      {"group_file", "group",
       group_file() + nul() + wintest::make_ico(32, 32, 4, wintest::pattern_rule()) + nul() +
           "[Groups]\r\nGroup1=C:\\WINDOWS\\FUZZ.GRP\r\n"},
      {"group_file", "mono",
       nul() + wintest::make_ico(32, 32, 1, wintest::pattern_rule()) + nul() +
           "[Settings]\r\nWindow=1 2 3 4\r\n"},
  };
}

}  // namespace

// A wrong number of arguments gives exit code 2 before anything is written. Seeds of the same name
// are overwritten; other files in OUTDIR stay.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds OUTDIR\n");
    return 2;
  }
  for (const Seed& s : seeds()) {
    const fs::path dir = fs::path(argv[1]) / s.harness;
    fs::create_directories(dir);
    // Binary mode and an explicit length keep CR LF pairs and NULs exactly as the seed has them.
    std::ofstream(dir / s.name, std::ios::binary)
        .write(s.bytes.data(), static_cast<std::streamsize>(s.bytes.size()));
  }
  return 0;
}
