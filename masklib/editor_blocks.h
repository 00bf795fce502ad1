// The blocks the field input fills before every edit: the editor's state, the per-field
// request with its choice list, and the choice texts. The start-up and the drawing routines
// read and reset a few of their words; the field editor owns the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace masklib {

struct EditorState {
  int32_t start_column = 0;  // 3
  int32_t end_column = 0;    // 4
  int32_t cursor = 0;        // 5
  int32_t row = 0;           // 6
  int32_t key = 0;           // 7
  int32_t exit_class = 0;    // 8
  int32_t fresh = 0;         // 9
  int32_t small_text = 0;    // 10: 1 while write_text_at draws with a mode above 1
  int32_t arrow_mode = 0;    // 11: the value read_bconf is given
  uint8_t text_field = 0;    // 1 for a text field
  uint8_t integer_field = 0; // 1 when no decimal point can be typed
};

struct MaskFieldRequest {
  static constexpr int32_t kEntries = 25;
  std::array<float, kEntries + 1> entry_value{};
  int32_t requested_list_kind = 0;
  int32_t list_kind = 0;
  int32_t yes_no = 0;
  int32_t geometry = 0;
  int32_t entry_width = 0;
  int32_t entry_count = 0;
  int32_t list_column = 0;
  int32_t list_row = 0;
  std::array<int32_t, kEntries + 1> entry_column{};
  std::array<int32_t, kEntries + 1> entry_row{};
  std::array<int32_t, kEntries + 1> entry_disabled{};
  std::array<int32_t, kEntries + 1> entry_mark{};
  int32_t total = 0;
  int32_t scroll = 0;
  int32_t list_action = 0;
  int32_t first_visible = 0;
  int32_t drag_mode = 0;
  int32_t hover = 0;
  int32_t selected = 0;
  int32_t current = 0;
  std::array<int32_t, 2> help_number{};
  int32_t picker = 0;
  std::array<int32_t, 2> picker_state{};  // the two words of the value take-over picker
};

struct ChoiceTexts {
  static constexpr int32_t kEntries = 25;
  std::array<std::string, kEntries + 1> entry{};   // 50 characters each
  std::array<std::string, kEntries + 1> second{};  // 50 characters each
  std::string marks = std::string(125, ' ');
  std::string help_base_name = std::string(10, ' ');
  std::string value_kinds = std::string(3, ' ');
  std::string key_letters = std::string(3, ' ');
  std::string path = std::string(80, ' ');
  ChoiceTexts() {
    entry.fill(std::string(50, ' '));
    second.fill(std::string(50, ' '));
  }
};

}  // namespace masklib
