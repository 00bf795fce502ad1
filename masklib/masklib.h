// The mask library: the frame of the suite's computation programs. A program builds one
// MaskContext (mask_context.h), starts with program_start and ends with program_end
// (program_start.h); everything else takes the context first:
//
//   field_drawing.h    cells to pixels, raised and pressed fields, buttons, text lines
//   windows.h          filled cells, window frames, cell boxes, the screen border
//   key_line.h         key line, status line, system parameters, the bell
//   input_wait.h       wait_input_event, swap_screen_page
//   dos_services.h     run_dos_command, open_file_checked, fatal_end_chain
//   parameters.h       the numbered parameters in BCONF, run_with_param_file
//   text_routines.h    len_trim and the other small text routines
//   print_header_file.h  the print header file
//   mask_files.h       load_mask, get_mask_value, get_mask_line
//   print_output.h     print_line, print_page
//   table_window.h     show_table_rows, draw_title_box (the selection table's window)
//   table_dialog.h     table_dialog, table_row_input (the selection table and its prompt)
//   field_input.h, input_events.h, field_editor.h, choice_lists.h  the field input
#pragma once

#include "masklib/dos_services.h"
#include "masklib/field_drawing.h"
#include "masklib/input_wait.h"
#include "masklib/key_line.h"
#include "masklib/mask_context.h"
#include "masklib/mask_files.h"
#include "masklib/parameters.h"
#include "masklib/print_header_file.h"
#include "masklib/print_output.h"
#include "masklib/table_dialog.h"
#include "masklib/table_window.h"
#include "masklib/program_start.h"
#include "masklib/text_routines.h"
#include "masklib/windows.h"
