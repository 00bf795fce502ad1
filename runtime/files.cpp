/*
 * Implements numbered files on top of DOS handles. open checks its arguments, gets a handle and
 * stores a File under the number; each later call looks that entry up, checks its mode and throws
 * a RuntimeError if it does not fit. Input goes through a read-ahead buffer that fill loads and
 * peek looks into, while the readers advance the position. Sequential output is built as one
 * string and sent through emit, which tracks the column for print zones. Random files bypass both
 * and seek to a computed offset for each record.
 */
#include "runtime/files.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"

namespace runtime {

namespace d = platform::dos;

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr int kZoneWidth = 14;
constexpr uint32_t kReadChunk = 512;

bool is_blank(int c) {
  return c == ' ' || c == '\t';
}

// A name the run-time refuses before DOS sees it.
bool bad_name(std::string_view path) {
  // kill does not use this check, because wildcards are allowed there.
  return path.empty() || path.find_first_of("*?") != std::string_view::npos;
}

// Only for numbers: the callers sort out texts and separators first, as std::get throws for those.
std::string number_text(const PrintItem& item) {
  if (const auto* f = std::get_if<float>(&item.value())) return str_single(*f);
  return str_integer(std::get<int32_t>(item.value()));
}

}  // namespace

// The unread input is buffer from pos on. The DOS file position is already behind the whole
// buffer, so it does not show how far the program has read.
struct FileTable::File {
  uint16_t handle = 0;
  FileMode mode = FileMode::Input;
  int record_length = kDefaultRecordLength;
  // Input: bytes read ahead from DOS and the read position in them.
  std::string buffer;
  size_t pos = 0;
  bool at_end = false;  // DOS has no more bytes, or a Ctrl-Z was met
  // Output: column of the next character, for the print zones.
  int column = 0;
  // Random: the last GET read past the end of the file.
  bool past_end = false;
};

// Only a reference is kept, so dos must outlive the table, whose destructor still closes files
// through it.
FileTable::FileTable(d::Dos& dos) : dos_(dos) {}

FileTable::~FileTable() {
  // Close errors are ignored here because a destructor must not throw; close_all reports them.
  for (auto& [number, f] : files_) dos_.close(f.handle);
}

void FileTable::open(int number, std::string_view path, FileMode mode, int record_length) {
  // All argument checks come before the first DOS call, so a refused open neither creates nor
  // truncates a file.
  if (number < 1 || number > kMaxNumber) throw RuntimeError(kBadFileNumber);
  if (files_.count(number)) throw RuntimeError(kFileAlreadyOpen);
  if (bad_name(path)) throw RuntimeError(kBadFileName);
  if (mode == FileMode::Random && (record_length < 1 || record_length > 32767))
    throw RuntimeError(kIllegalFunctionCall);

  File f;
  f.mode = mode;
  f.record_length = record_length;
  d::Result<uint16_t> opened;
  switch (mode) {
    case FileMode::Input:
      opened = dos_.open(path, d::OpenMode::Read);
      break;
    case FileMode::Output:
      opened = dos_.create(path);
      break;
    case FileMode::Append:
    case FileMode::Random:
      opened = dos_.open(path, d::OpenMode::ReadWrite);
      // create is used only when the file is missing, since it would empty an existing one.
      if (opened.error == d::kFileNotFound) opened = dos_.create(path);
      // A read-only file can still be read as a random file.
      if (mode == FileMode::Random && opened.error == d::kAccessDenied)
        opened = dos_.open(path, d::OpenMode::Read);
      break;
  }
  check_dos(opened.error);
  f.handle = opened.value;

  if (mode == FileMode::Append) {
    // Append after the data: a Ctrl-Z that ends the old text is overwritten.
    auto end = dos_.seek(f.handle, 0, d::SeekFrom::End);
    // An empty file has no last byte, and seeking to -1 from its end would lead before its start.
    if (end.ok() && end.value > 0) {
      char last = 0;
      dos_.seek(f.handle, -1, d::SeekFrom::End);
      auto r = dos_.read(f.handle, &last, 1);
      // Reading the last byte moved the position back to the end. In a 10-byte file ending in
      // Ctrl-Z this seeks to offset 9, so the next write replaces it.
      if (r.ok() && r.value == 1 && last == kCtrlZ) dos_.seek(f.handle, -1, d::SeekFrom::End);
    }
  }
  files_.emplace(number, std::move(f));
}

void FileTable::close(int number) {
  auto it = files_.find(number);
  if (it == files_.end()) return;
  const uint16_t handle = it->second.handle;
  // Removed before the close is checked, so the number is free again even when DOS reports an
  // error.
  files_.erase(it);
  check_dos(dos_.close(handle).error);
}

void FileTable::close_all() {
  // The first error is remembered and thrown only after every handle was closed and the table
  // emptied.
  uint16_t error = d::kOk;
  for (auto& [number, f] : files_) {
    const auto s = dos_.close(f.handle);
    if (!s.ok() && error == d::kOk) error = s.error;
  }
  files_.clear();
  check_dos(error);
}

bool FileTable::is_open(int number) const {
  return files_.count(number) != 0;
}

FileTable::File& FileTable::file(int number) {
  if (number < 1 || number > kMaxNumber) throw RuntimeError(kBadFileNumber);
  auto it = files_.find(number);
  if (it == files_.end()) throw RuntimeError(kBadFileNumber);
  return it->second;
}

FileTable::File& FileTable::file(int number, FileMode mode) {
  File& f = file(number);
  if (f.mode != mode) throw RuntimeError(kBadFileMode);
  return f;
}

FileTable::File& FileTable::file_for_output(int number) {
  File& f = file(number);
  if (f.mode != FileMode::Output && f.mode != FileMode::Append) throw RuntimeError(kBadFileMode);
  return f;
}

// Makes at least one unread byte available; false at the end of the data.
bool FileTable::fill(File& f) {
  if (f.pos < f.buffer.size()) return true;
  if (f.at_end) return false;
  // This replaces the old buffer, which is why fill returns early while unread bytes remain.
  f.buffer.assign(kReadChunk, '\0');
  f.pos = 0;
  const auto r = dos_.read(f.handle, f.buffer.data(), kReadChunk);
  if (!r.ok()) {
    // Without this the 512 zero bytes put in above would be read as data after a failed read.
    f.buffer.clear();
    check_dos(r.error);
  }
  f.buffer.resize(r.value);
  // A Ctrl-Z at offset 100 leaves 100 bytes to read; at_end keeps the bytes behind it from ever
  // being loaded.
  const size_t z = f.buffer.find(kCtrlZ);
  if (z != std::string::npos) {
    f.buffer.resize(z);
    f.at_end = true;
  }
  // A short read is not yet the end; only a read of 0 bytes is.
  if (r.value == 0) f.at_end = true;
  return f.pos < f.buffer.size();
}

int FileTable::peek(File& f) {
  if (!fill(f)) return -1;
  // The cast keeps bytes from 80h up positive (81h gives 129), so none of them can be mistaken for
  // the -1 that marks the end.
  return static_cast<uint8_t>(f.buffer[f.pos]);
}

std::string FileTable::line_input(int number) {
  File& f = file(number, FileMode::Input);
  // Checked before the loop to tell an empty line, which returns "", from the end of the data,
  // which is error 62.
  if (peek(f) < 0) throw RuntimeError(kInputPastEnd);
  std::string line;
  for (int c = peek(f); c >= 0; c = peek(f)) {
    ++f.pos;
    if (c == '\n') break;
    if (c == '\r') {
      // A CR alone ends the line as well. The LF may lie in the next chunk, which peek then loads.
      if (peek(f) == '\n') ++f.pos;
      break;
    }
    line += static_cast<char>(c);
  }
  return line;
}

// After an INPUT # item: skips blanks, then one comma or one line end.
void FileTable::skip_separator(File& f) {
  while (is_blank(peek(f))) ++f.pos;
  // Only one separator is taken, so in "A,,B" the second comma is left and the next input_text
  // returns an empty text.
  const int c = peek(f);
  if (c == ',' || c == '\n') {
    ++f.pos;
  } else if (c == '\r') {
    ++f.pos;
    if (peek(f) == '\n') ++f.pos;
  }
}

std::string FileTable::input_text(int number) {
  File& f = file(number, FileMode::Input);
  int c = peek(f);
  while (is_blank(c) || c == '\r' || c == '\n') {
    ++f.pos;
    c = peek(f);
  }
  if (c < 0) throw RuntimeError(kInputPastEnd);
  std::string text;
  if (c == '"') {
    ++f.pos;
    // Commas and line ends inside the quotes belong to the text. Without a closing quote the item
    // runs to the end of the data.
    for (c = peek(f); c >= 0 && c != '"'; c = peek(f)) {
      text += static_cast<char>(c);
      ++f.pos;
    }
    if (c == '"') ++f.pos;
    // Whatever stands between the closing quote and the separator is dropped.
    for (c = peek(f); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek(f)) ++f.pos;
  } else {
    for (; c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek(f)) {
      text += static_cast<char>(c);
      ++f.pos;
    }
    // Gives npos for an empty or all-blank item, which then becomes empty.
    const size_t last = text.find_last_not_of(" \t");
    text.resize(last == std::string::npos ? 0 : last + 1);
  }
  skip_separator(f);
  return text;
}

double FileTable::input_number(int number) {
  File& f = file(number, FileMode::Input);
  int c = peek(f);
  while (is_blank(c) || c == '\r' || c == '\n') {
    ++f.pos;
    c = peek(f);
  }
  if (c < 0) throw RuntimeError(kInputPastEnd);
  std::string item;
  // A blank ends a number too: "12 34" is read as two items, and in "12 ,34" skip_separator takes
  // the blank and the comma together.
  for (; c >= 0 && !is_blank(c) && c != ',' && c != '\r' && c != '\n'; c = peek(f)) {
    item += static_cast<char>(c);
    ++f.pos;
  }
  skip_separator(f);
  return val(item);
}

bool FileTable::eof(int number) {
  File& f = file(number);
  switch (f.mode) {
    case FileMode::Input:
      // peek may have to load the next chunk, so asking for EOF can itself throw a read error.
      return peek(f) < 0;
    case FileMode::Random:
      return f.past_end;
    default:
      throw RuntimeError(kBadFileMode);
  }
}

uint32_t FileTable::size_of(File& f) {
  const auto here = dos_.seek(f.handle, 0, d::SeekFrom::Current);
  check_dos(here.error);
  const auto end = dos_.seek(f.handle, 0, d::SeekFrom::End);
  check_dos(end.error);
  // The position is put back because sequential reads and writes carry on from it.
  check_dos(dos_.seek(f.handle, static_cast<int32_t>(here.value), d::SeekFrom::Start).error);
  return end.value;
}

int32_t FileTable::lof(int number) {
  return static_cast<int32_t>(size_of(file(number)));
}

void FileTable::emit(File& f, std::string_view bytes) {
  if (bytes.empty()) return;
  const auto r = dos_.write(f.handle, bytes.data(), static_cast<uint32_t>(bytes.size()));
  check_dos(r.error);
  // DOS reports a full disk as a short count without an error code.
  if (r.value < bytes.size()) throw RuntimeError(kDiskFull);
  // The column counts from the last line end: "AB\r\nXYZ" has 7 bytes with the LF at index 3, so
  // the column is 7 - 3 - 1 = 3.
  const size_t nl = bytes.find_last_of("\r\n");
  f.column = static_cast<int>(nl == std::string_view::npos ? f.column + bytes.size()
                                                           : bytes.size() - nl - 1);
}

void FileTable::print(int number, std::initializer_list<PrintItem> items) {
  File& f = file_for_output(number);
  std::string out;
  int column = f.column;
  // The last item decides: a separator at the end suppresses CR LF, while an empty list prints
  // just CR LF.
  bool newline = true;
  for (const PrintItem& item : items) {
    newline = true;
    std::string piece;
    if (const auto* sep = std::get_if<Sep>(&item.value())) {
      newline = false;
      // From column 5 this adds 9 blanks to reach 14; at exactly 14 it adds a full 14 to reach 28.
      if (*sep == Sep::Comma) piece.assign(kZoneWidth - column % kZoneWidth, ' ');
    } else if (const auto* text = std::get_if<std::string>(&item.value())) {
      piece = *text;
    } else {
      piece = number_text(item) + " ";
    }
    out += piece;
    const size_t nl = piece.find_last_of("\r\n");
    column =
        static_cast<int>(nl == std::string::npos ? column + piece.size() : piece.size() - nl - 1);
  }
  if (newline) out += "\r\n";
  emit(f, out);
}

void FileTable::write(int number, std::initializer_list<PrintItem> items) {
  File& f = file_for_output(number);
  std::string out;
  bool first = true;
  for (const PrintItem& item : items) {
    // Skipped before the comma logic, so the items "A", Sep::Comma, 5 give "A",5 with a single
    // comma.
    if (std::holds_alternative<Sep>(item.value())) continue;
    if (!first) out += ',';
    first = false;
    if (const auto* text = std::get_if<std::string>(&item.value())) {
      out += '"' + *text + '"';
    } else {
      std::string n = number_text(item);
      // Drops the leading blank that stands in the place of a minus sign.
      if (!n.empty() && n.front() == ' ') n.erase(0, 1);
      out += n;
    }
  }
  out += "\r\n";
  emit(f, out);
}

void FileTable::put(int number, int32_t record, std::string_view bytes) {
  File& f = file(number, FileMode::Random);
  if (record < 1) throw RuntimeError(kBadRecordNumber);
  if (bytes.size() > static_cast<size_t>(f.record_length)) throw RuntimeError(kFieldOverflow);
  const uint64_t offset = static_cast<uint64_t>(record - 1) * f.record_length;
  // Seek offsets are passed as signed 32-bit values, so the whole record must end within
  // 7FFFFFFFh. With 128-byte records the last valid number is 16777215. The 64-bit product keeps
  // the test itself from overflowing.
  if (offset + f.record_length > 0x7FFFFFFF) throw RuntimeError(kBadRecordNumber);

  // Fill a gap in front of the record with zeros ourselves rather than rely on what the host
  // file system puts there.
  const uint32_t size = size_of(f);
  // In a 100-byte file with 128-byte records, record 3 starts at 256, so 156 zeros are written
  // from offset 100 first.
  if (offset > size) {
    check_dos(dos_.seek(f.handle, static_cast<int32_t>(size), d::SeekFrom::Start).error);
    const std::string zeros(offset - size, '\0');
    const auto w = dos_.write(f.handle, zeros.data(), static_cast<uint32_t>(zeros.size()));
    check_dos(w.error);
    if (w.value < zeros.size()) throw RuntimeError(kDiskFull);
  }
  std::string rec(bytes);
  // Records are written at full length, so a short text also clears what an older, longer one left
  // in the record.
  rec.resize(f.record_length, '\0');
  check_dos(dos_.seek(f.handle, static_cast<int32_t>(offset), d::SeekFrom::Start).error);
  const auto w = dos_.write(f.handle, rec.data(), static_cast<uint32_t>(rec.size()));
  check_dos(w.error);
  if (w.value < rec.size()) throw RuntimeError(kDiskFull);
}

std::string FileTable::get(int number, int32_t record) {
  File& f = file(number, FileMode::Random);
  if (record < 1) throw RuntimeError(kBadRecordNumber);
  const uint64_t offset = static_cast<uint64_t>(record - 1) * f.record_length;
  if (offset + f.record_length > 0x7FFFFFFF) throw RuntimeError(kBadRecordNumber);
  std::string rec(f.record_length, '\0');
  check_dos(dos_.seek(f.handle, static_cast<int32_t>(offset), d::SeekFrom::Start).error);
  const auto r = dos_.read(f.handle, rec.data(), static_cast<uint32_t>(rec.size()));
  check_dos(r.error);
  // Set anew by each GET. In a 300-byte file, record 3 of 128 bytes starts at 256 and yields only
  // 44, so EOF becomes true; a later complete GET makes it false again.
  f.past_end = r.value < rec.size();
  std::fill(rec.begin() + r.value, rec.end(), '\0');
  return rec;
}

namespace {

// Directory statements report a missing entry as a missing path.
void check_directory(uint16_t error) {
  // Turns error 53 into 76 for the directory statements.
  if (error == d::kFileNotFound) error = d::kPathNotFound;
  check_dos(error);
}

}  // namespace

void kill(d::Dos& dos, std::string_view path) {
  // Only an empty name is refused, since KILL accepts wildcards.
  if (path.empty()) throw RuntimeError(kBadFileName);
  check_dos(dos.remove(path).error);
}

void mkdir(d::Dos& dos, std::string_view path) {
  if (bad_name(path)) throw RuntimeError(kBadFileName);
  check_directory(dos.make_directory(path).error);
}

void rmdir(d::Dos& dos, std::string_view path) {
  if (bad_name(path)) throw RuntimeError(kBadFileName);
  check_directory(dos.remove_directory(path).error);
}

void chdir(d::Dos& dos, std::string_view path) {
  if (bad_name(path)) throw RuntimeError(kBadFileName);
  check_directory(dos.change_directory(path).error);
}

}  // namespace runtime
