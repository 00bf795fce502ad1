// The shell's access to the position library: the directory search by name (which also finds
// the first free entry and a full library), the count of free entries, and the choice of
// positions from the library list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "projshell/scroll_engine.h"
#include "screenui/program_context.h"

namespace projshell {

// Which entries a name matches in the directory search.
enum class SearchRule {
  OwnProgram,         // the name, and the program number of ProgramId or PartnerProgramId
  AllPrograms,        // the name alone
  AllButTextPositions,  // the name alone; a text position of that name only sets a flag
};

struct SearchResult {
  // The position number of the match; 0 not found; 999 the library is full.
  int16_t found = 0;
  // The first free entry: its position number and its record and slot (0 when none was met).
  int16_t first_free = 0;
  int16_t free_record = 0, free_slot = 0;
  // Record and slot of the match, and its 30 characters.
  int16_t found_record = 0, found_slot = 0;
  std::string entry;
  // A text position of the name was passed over (AllButTextPositions).
  bool text_position = false;
  // The directory ended before its capacity.
  bool short_directory = false;
};

// Position numbers are written into 8-character file stems ("DAT" + at least four digits), so
// the library never hands out a number from here on.
inline constexpr int16_t kFirstPositionBeyondStems = 10000;
inline constexpr int16_t kLibraryFull = 999;
inline constexpr const char* kTextPositionId = "F.159";

// Searches ProjectDir + POSITN (records 1..records) for name (16 characters). free_only finds
// the first free entry alone. The progress bar shows the records read; the clock key comes back
// afterwards. The directory is closed again.
SearchResult search_directory(screenui::ProgramContext& ctx, const std::string& name,
                              SearchRule rule, bool free_only, int16_t records);

// The free entries of records 1..records; records beyond the end of the file hold none.
int16_t count_free_entries(screenui::ProgramContext& ctx, int16_t records);

// Whether a name is a pattern: "*" first, or a "?" anywhere.
bool has_wildcard(const std::string& name);

// One position of the library.
struct LibraryEntry {
  int16_t number = 0;
  std::string name;     // 16 characters
  std::string program;  // 5 characters
};

// The list kind words of the choice.
enum class ListKind { OwnPrograms /* INITFPG */, AllButText /* INITLVX */, All /* INITALL */ };

// The position choice "Positions-Auswahl" under the name field at (6, field_col): the library
// list of kind (SCROLL 991) filtered by name (16 characters; a pattern with "*" or "?").
// Single choice: the name chosen, also line 0 of MsgText; empty when the list was left without
// one (ExitKeyClass tells how it ended).
std::string choose_position(screenui::ProgramContext& ctx, ListProviders& lists, ListKind kind,
                            const std::string& name, int16_t field_col);
// Whether the choice just run was left beside its list with the pointer (a click off its
// lines, or an Alt hotkey): ExitKeyClass 4 from InputSource above 1. The dialog then takes the
// name it keeps in MsgText line 0 (set when the dialog starts and by every line chosen) and
// draws its fields again.
bool choice_left_by_pointer(const screenui::ProgramContext& ctx);
// The name kept in MsgText line 0 (16 characters), taken after a choice left by the pointer.
// The click is used up by then: input goes on from the keyboard (InputSource 1), so that the
// field drawn again shows the name.
std::string kept_name(screenui::ProgramContext& ctx);
// Multiple choice: the positions marked in the list, in position order (none when the list had
// no entries or nothing was marked).
std::vector<LibraryEntry> choose_positions(screenui::ProgramContext& ctx, ListProviders& lists,
                                           int16_t records, ListKind kind,
                                           const std::string& name, int16_t field_col);

}  // namespace projshell
