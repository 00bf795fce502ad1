// The menu programs' numbered files (1-255) on the machine's DOS: sequential input, output and
// append files, random-access files with fixed records, and the file and directory statements
// KILL, MKDIR, RMDIR and CHDIR. Every failure throws RuntimeError with the number the
// programs' handlers test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform::dos {
class Dos;
}

namespace runtime {

enum class FileMode { Input, Output, Append, Random };

// The separators of a PRINT # list: ';' joins, ',' moves on to the next 14-column zone.
enum class Sep { Semicolon, Comma };

// One item of a PRINT # or WRITE # list: a text, a single, an integer or a separator. A double
// is printed as the single it rounds to.
class PrintItem {
 public:
  PrintItem(std::string_view text) : value_(std::string(text)) {}
  PrintItem(const char* text) : value_(std::string(text)) {}
  PrintItem(const std::string& text) : value_(text) {}
  PrintItem(float number) : value_(number) {}
  PrintItem(double number) : value_(static_cast<float>(number)) {}
  PrintItem(int number) : value_(static_cast<int32_t>(number)) {}
  PrintItem(Sep separator) : value_(separator) {}
  const std::variant<std::string, float, int32_t, Sep>& value() const { return value_; }

 private:
  std::variant<std::string, float, int32_t, Sep> value_;
};

class FileTable {
 public:
  static constexpr int kMaxNumber = 255;
  static constexpr int kDefaultRecordLength = 128;

  explicit FileTable(platform::dos::Dos& dos);
  ~FileTable();  // closes what is still open
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // OPEN path FOR mode AS #number [LEN = record_length]. Input needs the file (53 when
  // missing); Output creates or truncates it; Append and Random create it when missing.
  // 52 for a number outside 1-255, 55 when the number is in use, 64 for a name with
  // wildcards or an empty name.
  void open(int number, std::string_view path, FileMode mode,
            int record_length = kDefaultRecordLength);
  // CLOSE #number (a number that is not open is ignored) and CLOSE.
  void close(int number);
  void close_all();
  bool is_open(int number) const;

  // LINE INPUT #: the bytes up to CR LF, LF or the end; 62 at the end of the file.
  std::string line_input(int number);
  // INPUT # of a text: quoted ("a, b") or unquoted up to a comma or the line end, trailing
  // blanks removed; leading blanks and line ends are skipped; 62 at the end of the file.
  std::string input_text(int number);
  // INPUT # of a number: the item up to a blank, comma or line end, read as VAL reads it.
  double input_number(int number);
  // EOF: input files at the end of the data or at a Ctrl-Z; random files after a GET that
  // read past the end; 54 for output and append files.
  bool eof(int number);
  // LOF: the file's length in bytes.
  int32_t lof(int number);

  // PRINT #number, items: texts as they are, numbers as STR$ gives them followed by a blank,
  // Comma to the next 14-column zone; CR LF at the end unless the list ends with a separator.
  void print(int number, std::initializer_list<PrintItem> items);
  // WRITE #number, items: texts in quotes, numbers without blanks, commas between them, CR LF.
  // Separators in the list are ignored.
  void write(int number, std::initializer_list<PrintItem> items);

  // PUT and GET of record `record` (1-based) of a random file. A shorter record is padded with
  // zero bytes; a longer one is 50 (field overflow); record numbers below 1 are 63. Bytes of
  // the file in front of a new record are zeros. GET past the end gives zeros for the missing
  // bytes and sets EOF.
  void put(int number, int32_t record, std::string_view bytes);
  std::string get(int number, int32_t record);

 private:
  struct File;
  File& file(int number);
  File& file(int number, FileMode mode);
  File& file_for_output(int number);
  bool fill(File& f);
  int peek(File& f);
  void skip_separator(File& f);
  void emit(File& f, std::string_view bytes);
  uint32_t size_of(File& f);

  platform::dos::Dos& dos_;
  std::map<int, File> files_;
};

// KILL: deletes the files matching path (wildcards in the name); 53 when nothing matches.
void kill(platform::dos::Dos& dos, std::string_view path);
// MKDIR, RMDIR, CHDIR: 76 when the path does not lead anywhere, 75 for an existing
// directory, a directory that is not empty or is a current directory.
void mkdir(platform::dos::Dos& dos, std::string_view path);
void rmdir(platform::dos::Dos& dos, std::string_view path);
void chdir(platform::dos::Dos& dos, std::string_view path);

}  // namespace runtime
