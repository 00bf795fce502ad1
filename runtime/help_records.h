// The two record kinds of a help base: the index file <name>.NUM of 28-byte records and the text
// file <name>.HLP of 78-byte records. Index record n belongs to help number n or to metafile
// number n. Numbers are decimal text, right-aligned and blank-filled; readers take them by
// their value.
//
//   bytes  1-4   first text record of the help text
//          5-8   last text record
//          9-20  metafile name, blank-padded
//         21-22  window column (1..80)
//         23-24  window row (1..24)
//         25-26  window width in columns
//         27-28  window height in rows
//
// Only the layout lives here (no files, no drawing), so the help editor, the mask library's
// help windows and the shell's help viewer share one codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

constexpr size_t kHelpIndexRecordLength = 28;
constexpr size_t kHelpTextRecordLength = 78;
constexpr size_t kHelpMetafileNameLength = 12;

struct HelpIndexRecord {
  int32_t first = 0;
  int32_t last = 0;
  std::string metafile_name;  // as stored: 12 characters, blank-padded
  int32_t column = 0;
  int32_t row = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// A number right-aligned in width characters; one that does not fit is width asterisks.
std::string help_number_field(int32_t value, size_t width);

// The 28 bytes of an index record.
std::string pack_help_index(const HelpIndexRecord& record);

// An index record from its bytes. A number field of blanks alone (or of zero bytes, the bytes
// of a record never written) reads 0. Nothing when the bytes are fewer than 28 or a number
// field holds anything but blanks around an optional sign and digits.
std::optional<HelpIndexRecord> unpack_help_index(std::string_view bytes);

// The value of one number field of an index record under the same rule.
std::optional<int32_t> help_field_value(std::string_view field);

// A line of help text as its 78-byte record: cut or padded with blanks.
std::string pack_help_text(std::string_view line);

}  // namespace runtime
