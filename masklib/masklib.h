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
//
// Still simple stand-ins until the field editor is there: wait_input_event reads keys and
// pointer presses only (no key-line clicks, copy or paste gestures); read_pointer_once is the
// plain device read without the press states of the editor's pointer handling.
#pragma once

#include "masklib/dos_services.h"
#include "masklib/field_drawing.h"
#include "masklib/input_wait.h"
#include "masklib/key_line.h"
#include "masklib/mask_context.h"
#include "masklib/parameters.h"
#include "masklib/print_header_file.h"
#include "masklib/program_start.h"
#include "masklib/text_routines.h"
#include "masklib/windows.h"
