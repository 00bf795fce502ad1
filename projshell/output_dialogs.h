// The dialogs that ask where an output goes before the shell hands a calculation, a result
// output or an input listing over: a row of option keys, for a printer answer the page
// numbering ("Seitenzaehlung") and the first page ("ab Seite"); and the dialog that edits five
// lines of text.
#pragma once

#include <cstdint>

#include "screenui/program_context.h"

namespace projshell {

enum class OutputDialog { Calculation, Results, Listing };

inline constexpr int16_t kNoOptionUnderPointer = 90;

// Draws the option keys (items 1..ItemCount of the key table) at the start of an input: the
// key under the pointer sunken and its item number in choice; without one (and always outside
// the input pass) choice is 90 and the key of the item choice named on entry is drawn sunken.
void output_option_choice(screenui::ProgramContext& ctx, int16_t& choice);

// answer: the option value (calculation 0..4, results 1..4, listing 1 printer / 2 screen);
// printer_options 1 asks the page settings for a printer answer, 0 never (page_numbering then
// 0); result 1 accepted, 2 back (ESC, or PgUp in a field).
void output_dialog(screenui::ProgramContext& ctx, OutputDialog kind, int16_t& answer,
                   int16_t printer_options, int16_t& page_numbering, int16_t& first_page,
                   int16_t& result);

void calculation_output_dialog(screenui::ProgramContext& ctx, int16_t& answer,
                               int16_t printer_options, int16_t& page_numbering,
                               int16_t& first_page, int16_t& result);
void results_output_dialog(screenui::ProgramContext& ctx, int16_t& answer, int16_t printer_options,
                           int16_t& page_numbering, int16_t& first_page, int16_t& result);
void input_listing_dialog(screenui::ProgramContext& ctx, int16_t& answer, int16_t printer_options,
                          int16_t& page_numbering, int16_t& first_page, int16_t& result);

// The dialog "TEXTEINGABE": the five lines TextLines 1..5 of 60 characters edited one after the
// other, then the continue key; result is the exit-key class that ended it.
void text_entry_dialog(screenui::ProgramContext& ctx, int16_t& result);

}  // namespace projshell
