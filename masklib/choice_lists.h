// A mask field's choice list: up to 25 raised entries shown next to or under the field while
// it is edited. The user picks an entry with the pointer, with the arrow keys and Enter, by
// typing the beginning of its text or its number, or marks several entries of a
// multi-choice list. The caller describes the list in MaskFieldRequest and ChoiceTexts.
//
// List kinds: 1 single choice; 2 single choice without typing; 3 numbered (a digit picks);
// 4 multi-choice; 5 entries the program drew itself (only their cells count).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "masklib/mask_context.h"

namespace masklib {

// mode 1 shows the list from its first item, 2 keeping the first visible item; 0 or less
// closes it.
void show_choice_list(MaskContext& ctx, int32_t mode);
// The highlighted characters of an entry (its highlight code 100 x start + length) in the
// entry's raised (raised = 1) or pressed look.
void draw_entry_highlight(MaskContext& ctx, int32_t entry, int32_t raised);
// The next enabled entry from current in the direction of step (+1, -1); 0 when there is
// none.
void next_choice_entry(MaskContext& ctx, int32_t step, int32_t current, int32_t& result);
// Highlights the entry under the pointer while the list is shown.
void highlight_choice_entry(MaskContext& ctx);
// Hit test of the pointer cell against entries index .. count: hit 1 and index the entry,
// or hit 0 and index 0.
void find_choice_entry_at(MaskContext& ctx, int32_t& hit, int32_t& index);
// Selects the entry whose value equals the number typed so far.
void match_number_in_list(MaskContext& ctx, const std::string& text, int32_t length);
// Selects the first entry whose text matches the typed text (entry 0: all entries are
// tested; found = 1 when the one entry given matched).
void match_text_in_list(MaskContext& ctx, const std::string& text, int32_t length, int32_t entry,
                        int32_t& found);

// The list follows the field's text: match_text_in_list over all entries in a text field,
// match_number_in_list in a number field.
void follow_field_text(MaskContext& ctx, const std::string& text, int32_t length);

using EntryMarks = std::array<int32_t, MaskFieldRequest::kEntries + 1>;  // marks from 1
// kind must be 2: mode 1 clears the packed marks and packs marks 1..count into them, other
// modes unpack them; only while no list action runs.
void pack_choice_marks(MaskContext& ctx, int32_t mode, int32_t kind, EntryMarks& marks,
                       int32_t count);
// mode 1 writes marks 1..count into the bits of entries first .., other modes read them;
// only for a multi-choice list.
void copy_choice_marks(MaskContext& ctx, int32_t mode, int32_t first, EntryMarks& marks,
                       int32_t count);
// The packed mark bit of entry k (from 1) of a text of marks.
bool packed_mark(const std::string& marks, int32_t k);

// Up (step -1) or Down (+1) in a field with a list: the list cursor moves to the next entry.
// True when the field is to be left instead.
bool move_choice_cursor(MaskContext& ctx, int32_t step, std::string& text, int32_t length);

// What a click or an Enter did to the list (the event wait's list handling).
enum class ListEvent { None, Picked, EndWait, GoOn };
// A new press (button code), a held button or Enter (enter = true) on the list.
ListEvent list_pointer_event(MaskContext& ctx, int32_t button, bool new_press, bool enter);

// Moves the pointer onto the cell (row, column): its top-left pixel, or with bottom_right its
// bottom-right one; sets the tablet snap there.
void move_pointer_to_cell(MaskContext& ctx, int32_t row, int32_t column, bool bottom_right,
                          bool snap);

}  // namespace masklib
