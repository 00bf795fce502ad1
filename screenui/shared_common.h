// The menu programs' shared data area: one block of named words that every module of a menu
// program (the program itself, the screen library and the project shell) reads and writes.
//
// Types follow the menu programs: integers int16_t, singles float, texts CP437 byte strings.
// At program start every number is 0 and every text empty; the program's start-up then sets
// the values it needs (a default-constructed SharedCommon is that start state, nothing more).
// Tables keep the indexes the programs use: entry 0 of a table that counts from 1 is unused.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace screenui {

// How the last field input ended.
enum class ExitKeyClass : int16_t { None = 0, PgDn = 1, Up = 2, Esc = 3, Down = 4, PgUp = 5 };

// The service codes of frame_service. A code not listed does nothing.
enum class FrameServiceCode : int16_t {
  ProjectDataInit = 3,
  PositionNameEntry = 6,
  ProjectEntry = 7,
  EditField = 8,
  ChooseItem = 9,
  PromptAndWait = 10,
  ShellStart = 13,
  MainMenu = 14,
  TextInputWindow = 15,
  ModificationDialog = 17,
  InputListing = 18,
  ListFileBlankLine = 19,
  WriteShellStapcom = 21,
  MarkCalculatedAndHandOver = 22,
  HelpViewer1 = 23,
  HelpViewer2 = 24,
  HelpViewer3 = 25,
  ReadKey = 26,
  ShellValues90 = 90,
  ShellValues91 = 91,
  ShellValues92 = 92,
  ShellValues95 = 95,
  ClearPending = 99,
};

// Pointer position and events.
struct PointerState {
  int16_t PtrDevice = 0;  // 0 none, 1 tablet (text protocol), 2 mouse, 3 tablet (binary)
  int16_t PtrX = 0, PtrY = 0;
  int16_t PtrXMin = 0, PtrXMax = 0, PtrYMin = 0, PtrYMax = 0;
  int16_t PtrRow = 0, PtrCol = 0;  // cell under the pointer; 0, 0 = none
  int16_t PtrLastRow = 0, PtrLastCol = 0;
  int16_t TextRows = 0;  // row TextRows is the key line
  int16_t PtrEvent = 0;  // 0 none, 1 first button, 3 other, 30 picked up, 31 dropped, -1 held
  float ClickCol = 0, ClickRow = 0;
  int16_t PtrDX = 0, PtrDY = 0;
  int16_t PtrShownX = 0, PtrShownY = 0;
  float RepeatDelay = 0;  // seconds
};

// A window of text lines; line i is shown on row MsgTop + i - 1.
struct MessageWindow {
  int16_t MsgLeft = 0, MsgTop = 0;
  int16_t MsgWidth = 0;
  int16_t MsgLines = 0;
  std::array<std::string, 25> MsgText{};  // entries 1..24
};

// The request words of a field service (codes 8, 9, 10) with the list words of its field.
struct FieldRequest {
  float FieldRow = 0;
  float FieldCol = 0;
  float FieldLength = 0;
  std::string FieldText;
  float FieldValue = 0;
  float PreviousValue = 0;
  std::string FieldFormat;
  std::string DefaultText;
  std::string HelpFile;
  int16_t ValueKinds1 = 0, ValueKinds2 = 0;  // -1 = no take-over
  int16_t YesNo = 0;
  int16_t FieldWidth = 0;
  // The general text: messages handed to the boxes and the error handler.
  std::string GeneralText;

  // List words.
  int16_t ListMode = 0;  // one-shot
  int16_t ListCol = 0, ListRow = 0;
  int16_t ListWidth = 0;
  int16_t ItemCount = 0;
  int16_t EntryCount = 0;
  int16_t OwnLayout = 0;  // one-shot
  int16_t SCROLL = 0;     // scroll-list provider; one-shot
  int16_t SelectedLine = 0;
  int16_t HotkeyHighlight = 0;
  // The marks of a scroll list's entries, packed: 4 bits an entry, or in the position library
  // list 1 bit a position number. The caller sizes and clears it.
  std::string ListMarks;
  // The code of the position at which the value take-over's position list opens.
  std::string TakeoverCode;
};

// The shared table of keys, items 0..60 (item 0 is the single key of code 26).
struct PulldownKeyTable {
  static constexpr int kItems = 61;
  std::array<int16_t, kItems> KeyLocked{};
  std::array<int16_t, kItems> KeyCol{};
  std::array<int16_t, kItems> KeyRow{};
  std::array<int16_t, kItems> KeyMark{};
  std::array<int16_t, kItems> KeyHotkey{};  // 100 x first highlighted position + count
  std::array<float, kItems> KeyValue{};
  std::array<std::string, kItems> KeyValueText{};
  std::array<std::string, kItems> KeyText{};
};

// Colour numbers, entries 1..19 (entry 0 unused).
using ColourTable = std::array<int16_t, 20>;

// Words of the field engine that the list and scroll routines read.
struct FieldEngineState {
  int16_t FieldFirstCol = 0;
  int16_t FieldLine = 0;
  int16_t CursorCol = 0;  // never above 80
  float FieldKind = 0;    // 1 text field, 2 number field
  std::string FieldBuffer;
  int16_t CurrentItem = 0, PreviousItem = 0, ChosenItem = 0;
  int16_t KeyUnderPointer = 0, OnKey = 0, OnKeyBefore = 0;
  int16_t ListOpen = 0;  // 0 closed, 1 open, 2 the pointer rests on a selectable key
  int16_t ItemLit = 0;
  int16_t TopLine = 0;
  std::string ItemValueText;
  std::string ItemText;
  int16_t DragKind = 0;  // 0 none, 1 text, 2 number, 35 a yes/no key
  std::string DragText;
};

// The texts of the keys the field input compares against (filled by set_key_texts).
struct KeyTexts {
  std::string KeyHome, KeyBackspace, KeyPgUp, KeyPgDn, KeyUp, KeyDown, KeyLeft, KeyRight, KeyEsc,
      KeyDel, KeyIns, KeyF1, KeyEnd, KeyCtrlRight, KeyCtrlLeft, KeyEnter, KeyPlus, KeyTab;
};

// The project shell's words in the shared area.
struct ShellState {
  int16_t PositionNumber = 0;
  int16_t PlanRecordNumber = 0;
  std::string PositionName;      // 16 characters
  std::string PositionNameCopy;  // 16 characters
  std::string ProjectText, ProjectText2;
  std::string DataFileName, PositionFileName;
  float UsePartnerId = 0;
  int16_t CalcCount = 0, CalcIndex = 0;
  int16_t HandOverCount = 0;
  int16_t HandOverMark = 0;
  std::string OfficeLine1, OfficeLine2;
  std::array<int16_t, 14> EnvironmentNumbers{};  // entries 1..13
  std::array<std::string, 21> WorkList{};        // lines 1..20 of ARBI
  std::array<std::string, 21> LastPositionLines{};
  std::array<std::string, 9> PlanFields{};      // fields 1..8 of the open PLANN record
  std::array<std::string, 5> PositionBlocks{};  // blocks 1..4 of the open POSITN record
  std::string BatchNameCopy;                    // line 3 of the project's STAPCOM
  int16_t HandOverValue = 0;                    // set by the caller before the hand-over
  // The lines of STAPCOM in the current directory, entries 1..50.
  static constexpr int kEnvironmentLines = 50;
  std::array<std::string, kEnvironmentLines + 1> EnvironmentLines{};
  int16_t EnvironmentLineCount = 0;
  // The lines of BCONF, entries 1..40, and the copies of lines 1..20 other code edits.
  static constexpr int kConfigLines = 40;
  std::array<std::string, kConfigLines + 1> ConfigLines{};
  int16_t ConfigLineCount = 0;
  std::array<std::string, 21> ConfigLineCopies{};
  int16_t ConfigValue10 = 0;
};

struct SharedCommon {
  // --- program and project texts ---
  std::string ProjectDir;
  std::string SecondPath;
  std::string ProgramId;         // 5 characters
  std::string PartnerProgramId;  // 5 characters
  std::string ProgramTitle;      // first character: the title marker
  std::string StartBatchName;
  std::string VersionText;
  std::string ReleaseText;
  std::string LibraryVersion;  // "3.50" after every frame_service call
  std::string LibraryNumber;   // "001" after every frame_service call
  int16_t OutputMode = 0;      // 0 printer, 1 screen, 2 compute only
  int16_t CurrentPlanRecord = 0;
  std::string ScratchPath;  // work text for the file names of the shell's files
  float FileNumber = 0;     // file number of the shell's work list
  ShellState shell;

  PointerState pointer;
  MessageWindow message;

  // --- input state ---
  screenui::ExitKeyClass ExitKeyClass = screenui::ExitKeyClass::None;
  int16_t InputSource = 0;  // 1 keyboard, 2 hotkey or click elsewhere, 3 drag, 4 drag ended
  int16_t PointerTaken = 0;
  int16_t HelpNumber = 0;      // one-shot
  int16_t MetafileNumber = 0;  // one-shot
  int16_t MK = 0;              // 1 draw pass, 2 input pass
  int16_t ClockMode = 0;       // 0 time, 1 date, -1 none
  int16_t MenuChoice = 0;

  FieldRequest request;
  PulldownKeyTable keys;
  screenui::ColourTable ColourTable{};
  // Colour number 2 as read at start, before the exchange of colour 0 and the background.
  int16_t SavedBackground = 0;

  FieldEngineState engine;
  KeyTexts key_texts;

  // The text of the text input window (code 15), lines 1..25.
  std::array<std::string, 26> TextLines{};

  // --- mask-section tables, entries 0..24 ---
  std::array<std::string, 25> MaskTexts{};
  std::array<float, 25> MaskValues{};
  std::array<float, 25> MaskNumbers{};
};

// Words of frame_service that the field services keep across calls.
struct FrameServiceStatics {
  std::string PendingHotkey;  // the Alt key that ended the last field
  std::string SavedText;      // work text of the field services
  int16_t HelpSelector = 0;   // one-shot
};

}  // namespace screenui
