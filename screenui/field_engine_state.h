// The static words of the field engine (the field services of codes 8, 9, 10 and 26 and their
// key and pointer reader), kept between calls for the whole program run.
#pragma once

#include <cstdint>
#include <string>

namespace screenui {

struct FieldEngineStatics {
  // --- the field input loop ---
  int16_t FieldLastCol = 0;
  // 1: the set-up draws the field; 0: the field lies under its own list (draw pass).
  int16_t DrawAtSetup = 1;
  std::string Key;       // the key being handled
  int16_t KeysRead = 0;  // keys read in this field; 1 = the key being handled is the first
  int16_t OverwriteLast = 0;
  // The key has drawn its change itself: the full field redraw is skipped for this key.
  int16_t KeyDrewItself = 0;
  // The reader wants the field's item list open (set on every key read, cleared when the field
  // ends). Kept apart from KeyDrewItself so that a key that changes the whole field (a number
  // field shifting its digits) is still redrawn.
  int16_t ListWanted = 0;
  int16_t Finished = 0;
  int16_t PointerHidden = 0;
  int16_t ListSign = 0;    // sign of the caller's ListMode: -1 wrap-around, list kept on screen
  std::string SearchText;  // letters typed so far in a multiple choice (kept between fields)
  int16_t YesNoActive = 0;
  // Colours of the next full field redraw.
  int16_t FieldFg = 0, FieldBg = 0, FieldFrame = 0, FieldFrameColour = 0;
  // 1 while code 10 waits at the continue key.
  int16_t WaitField = 0;
  // 1 while the outline of the field being edited is on the screen, in EditOutlineColour. It is
  // drawn with exclusive-or, so it is drawn once per field and taken away once.
  int16_t EditOutline = 0, EditOutlineColour = 0;
  // 1 when code 10 left the continue key sunken: the next field entered from the pointer
  // draws it raised again (and sets this to 0).
  int16_t ContinueKeySunken = 0;

  // --- the key and pointer reader ---
  std::string ReadKey;
  int16_t HeldButton = 0;
  int16_t HeldInList = 0;
  int16_t ScrollHold = 0;
  int16_t BarZone = 0, BarZoneBefore = 0;
  int16_t ContinueState = 0;  // 0 idle, 2 code 10 waits, -2 a click on it must reach the next
  int16_t ListSaved = 0;      // 1 while the screen under the open list is on the second page
  int16_t DroppedHere = 0;
  int16_t LeaveAfterDrop = 0;
  float DraggedValue = 0;
  std::string DraggedText;
  std::string LastClock;

  // --- the pointer events ---
  int16_t DragState = 0;  // 0 idle, 1 a value was picked up (event 30 reported), 2 dragging
  float PressTime = 0;    // time of day (seconds) when the first button went down
  // The poll that shows its state in the top row: its count of polls with the button held.
  int16_t MarkedCount = 0;
};

}  // namespace screenui
