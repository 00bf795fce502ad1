#include "runtime/text_file.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/dos/dos.h"

namespace runtime {

namespace d = platform::dos;

namespace {
constexpr size_t kBufferSize = 4096;
}

std::unique_ptr<TextFile> TextFile::open(d::Dos& dos, std::string_view path,
                                         std::string_view mode) {
  if (mode.empty() || (mode[0] != 'w' && mode[0] != 'a')) return nullptr;
  const std::string_view kind = mode.substr(1);
  if (kind != "" && kind != "t" && kind != "b") return nullptr;
  const bool text = kind != "b";

  d::Result<uint16_t> opened;
  int64_t appended_from = -1;
  if (mode[0] == 'w') {
    opened = dos.create(path);
  } else {
    opened = dos.open(path, d::OpenMode::Write);
    if (opened.error == d::kFileNotFound) {
      opened = dos.create(path);
    } else if (opened.ok()) {
      const auto end = dos.seek(opened.value, 0, d::SeekFrom::End);
      if (!end.ok()) {
        dos.close(opened.value);
        return nullptr;
      }
      appended_from = end.value;
    }
  }
  if (!opened.ok()) return nullptr;
  return std::unique_ptr<TextFile>(new TextFile(dos, opened.value, text, appended_from));
}

TextFile::TextFile(d::Dos& dos, uint16_t handle, bool text, int64_t appended_from)
    : dos_(dos), handle_(handle), text_(text), appended_from_(appended_from) {}

TextFile::~TextFile() {
  // Never throws: no interrupt cuts the close short (one that comes meanwhile stops the run
  // at its next DOS call). After an interrupt what is buffered is dropped and a file that was
  // appended to is cut back to where the append began; a file that the open made is gone
  // already, as every file an interrupted run was writing is.
  if (!open_) return;
  const d::Dos::InterruptHold hold(dos_);
  try {
    if (!dos_.writing_abandoned()) {
      close();
      return;
    }
    open_ = false;
    pending_.clear();
    if (appended_from_ >= 0 &&
        dos_.seek(handle_, int32_t(appended_from_), d::SeekFrom::Start).ok())
      dos_.write(handle_, nullptr, 0);  // a write of nothing ends the file there
    dos_.close(handle_);
  } catch (...) {
  }
}

void TextFile::add(std::string_view bytes) {
  for (char c : bytes) {
    if (text_ && c == '\n') pending_ += '\r';
    pending_ += c;
  }
  if (pending_.size() >= kBufferSize) flush();
}

bool TextFile::flush() {
  if (pending_.empty() || failed_) {
    pending_.clear();
    return !failed_;
  }
  const auto r = dos_.write(handle_, pending_.data(), static_cast<uint32_t>(pending_.size()));
  if (!r.ok() || r.value < pending_.size()) failed_ = true;
  pending_.clear();
  return !failed_;
}

int TextFile::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return -1;
  }
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, again);
  va_end(again);
  add(std::string_view(buf.data(), static_cast<size_t>(n)));
  return failed_ ? -1 : n;
}

int TextFile::puts(std::string_view text) {
  add(text);
  return failed_ ? -1 : 0;
}

int TextFile::close() {
  if (!open_) return -1;
  open_ = false;
  const bool written = flush();
  const bool closed = dos_.close(handle_).ok();
  return written && closed ? 0 : -1;
}

}  // namespace runtime
