// The name-entry keyboard: typing, confirming and drawing in the large and the small layout.
#include "runtime/ui/system/CNameEntry.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/NameEntryKeys.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

// Logical keys of the name entry alone.
constexpr int kPreviousTable = 8;
constexpr int kNextTable = 9;
constexpr int kStart = 11;

// Sound effects by number.
constexpr int kConfirmSound = 0;
constexpr int kPageSound = 1;
constexpr int kReturnSound = 2;
constexpr int kRefuseSound = 3;
constexpr int kTypeSound = 4;
constexpr int kMoveSound = 9;

constexpr int kTypingGuide = 56;
constexpr int kConfirmGuide = 57;
constexpr float kGuideDepth = 200.0f;
constexpr int kConfirmText = 250;
constexpr int kFinishText = 270;
constexpr int kGoOnText = 271;

constexpr float kLargeAdvance = 48.0f;
constexpr float kSmallAdvance = 24.0f;
constexpr uint32_t kCursorRed = 0x80F00000u;
constexpr int kNameEntryLayer = 4;
constexpr float kCursorSpin = 0.05f;
constexpr char kFullWidthSpace[] = "\x81\x40";

bool Pressed(int key) { return CWin32Input::Instance().GetButton(key, true, true) == kKeyPressed; }
// States ordered below kKeyReleased all count, so a held key passes again on its repeat ticks,
// while Pressed takes kKeyPressed alone.
bool PressedOrRepeating(int key) { return CWin32Input::Instance().GetButton(key, true, true) < kKeyReleased; }

// Null without a Global or before it has a font device, so callers have to test the result.
CFontDevice* TextDevice() {
  Global* global = Global::Existing();
  return global != nullptr ? global->fontDevice : nullptr;
}

void SetSlotText(int slot, const char* text) { SetTextSlot(0, text, slot, 0, 0.0f, 0); }

// Spaces every glyph of a slot evenly, the name as wide as the keys.
void SetSlotAdvance(int slot, float advance) {
  CFontDevice* device = TextDevice();
  if (device == nullptr) return;
  // The device lays a slot out only when its text changes; the advances are
  // set again after each layout.
  device->SetSlotAdvance(slot, advance);
}

// One key's character as a narrow-mode text, so letters keep their cell.
void SetKeyText(int slot, const char* key) {
  // A key is one two-byte character, so with its bars and the terminator it takes 5 of the 8
  // bytes; a null key leaves the empty "||".
  char text[8] = "||";
  if (key != nullptr) std::snprintf(text, sizeof text, "|%c%c|", key[0], key[1]);
  SetSlotText(slot, text);
}

// Measures the text the slot holds now, so the text must be set before the call.
void DrawCentred(int slot, float centreX, float y, float z) {
  DrawTextSlot(slot, centreX - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f, y, z, 1.0f, colour::kWhite);
}

// A translucent red screen box turned about its centre.
void DrawBox(float x, float y, float width, float height, float z, float rotation) {
  DrawPacket packet{};
  DrawPacket::Setup(&packet, DrawPacket::kScreenSpriteCopy, kNameEntryLayer, DrawPacket::kNoTexture, x, y, z, 0.0f,
                    0.0f, width, height, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, rotation, kCursorRed, kCursorRed,
                    kCursorRed, kCursorRed);
  EntryPacket(&packet);
}

}  // namespace

// Only the choice of layout is made here; Init sets the name, slots, windows and key table and has
// to run before Update or Draw.
CNameEntry::CNameEntry(bool small) : small_(small ? 1 : 0) {}

// The guide goes with its pointer, but the text slots keep their texts; emptying them is left to
// Release.
CNameEntry::~CNameEntry() = default;

int CNameEntry::Init(CDrawTex* drawable, const char* initialName) {
  drawable_ = drawable;
  if (drawable_ != nullptr) drawable_->packet.kind = DrawPacket::kScreenSpriteCopy;
  std::memset(name_, 0, sizeof name_);
  // A longer name is cut; the last byte always ends it.
  if (initialName != nullptr) std::strncpy(name_, initialName, kNameSize - 1);
  // The slot numbers come before RefreshName and SetPage, which write into those slots.
  nameSlot_ = kNameSlot;
  // One slot for a visible row of a key group, found later as g * kVisibleRows + r. Clearing the
  // flag stops DrawKeyRow from relying on a spacing it has not set itself.
  for (int i = 0; i < 12; ++i) {
    keySlots_[i] = kFirstKeySlot + i;
    keyRowSpaced_[i] = false;
  }
  confirmSlot_ = kConfirmSlot;
  tableNameSlot_ = kTableNameSlot;
  RefreshName();
  if (small_ != 0) {
    // Width and height are counts of cells here, for DrawWindowCellsAt; the large layout's are
    // screen units for DrawWindow.
    windows_[kNameWindow] = {94.0f, 10.0f, 16, 2};
    windows_[kKeyWindow] = {16.0f, 78.0f, 26, 8};
    windows_[kConfirmWindow] = {128.0f, 134.0f, 12, 2};
    windows_[kTableWindow] = {};
  } else {
    windows_[kNameWindow] = {139.0f, 52.0f, 682, 108};
    windows_[kKeyWindow] = {80.0f, 232.0f, 1120, 336};
    windows_[kConfirmWindow] = {320.0f, 360.0f, 640, 128};
    windows_[kTableWindow] = {928.0f, 96.0f, 192, 64};
    // Only the large layout has a guide; the small one draws its own help line, so later uses test
    // the pointer.
    guide_ = std::make_unique<OperateExpl>(0, kTypingGuide, kGuideDepth);
  }
  // The table must be chosen before SetPage, which reads its keys.
  table_ = nameentry::TableForLanguage(ConfigLanguage());
  firstRow_ = 0;
  SetPage(0);
  rotation_ = 0.0f;
  column_ = 0;
  row_ = 0;
  mode_ = kTyping;
  const auto length = static_cast<int32_t>(std::strlen(name_));
  // The cursor is a byte offset at the end of the name: 3 characters are 6 bytes and put it at 6.
  // A name that reaches kLastPlace holds it there, on the last character.
  cursor_ = length + 2 >= kLastPlace + 2 ? kLastPlace : length;
  return 0;
}

// Has to follow a change of name_ for the slot to show it; the spacing is set second because it
// applies to the text just laid out.
void CNameEntry::RefreshName() {
  SetSlotText(nameSlot_, name_);
  SetSlotAdvance(nameSlot_, small_ != 0 ? kSmallAdvance : kLargeAdvance);
}

void CNameEntry::Release() {
  SetSlotText(nameSlot_, "");
  for (int32_t slot : keySlots_) SetSlotText(slot, "");
  SetSlotText(confirmSlot_, "");
  SetSlotText(tableNameSlot_, "");
  guide_.reset();
}

int CNameEntry::CheckName() const {
  if (name_[0] == '\0') return kNameEmpty;
  // Walks the name by two-byte characters: full-width spaces alone end as kNameBlank, and the
  // first other character makes the name acceptable.
  for (size_t i = 0; name_[i] != '\0'; i += 2) {
    if (std::memcmp(name_ + i, kFullWidthSpace, 2) != 0) return kNameOk;
  }
  return kNameBlank;
}

// Writes at the cursor and ends the name right behind it, so name_ needs room for kLastPlace + 3
// bytes. On the last place the cursor stays, and a further key replaces that character. Resetting
// blink_ shows the caret at once.
void CNameEntry::AddChar(const char* twoBytes) {
  name_[cursor_] = twoBytes[0];
  name_[cursor_ + 1] = twoBytes[1];
  name_[cursor_ + 2] = '\0';
  RefreshName();
  blink_ = 0;
  if (cursor_ < kLastPlace) cursor_ += 2;
}

void CNameEntry::DeleteChar() {
  // A full name loses its ninth character first, the cursor staying there.
  if (cursor_ >= 2 && (cursor_ < kLastPlace || name_[cursor_] == '\0')) cursor_ -= 2;
  // With three characters the cursor has just gone from 6 to 4, where the third one is cleared.
  // Both bytes go, so no half character stays behind; an empty name is left as it is.
  name_[cursor_] = '\0';
  name_[cursor_ + 1] = '\0';
  RefreshName();
  blink_ = 0;
}

void CNameEntry::SetPage(int firstRow) {
  // The large layout fills its key slots while drawing, in DrawKeysLarge, so only the small one
  // lays whole groups out here.
  if (small_ == 0) return;
  for (int r = 0; r < kVisibleRows; ++r) {
    for (int g = 0; g < nameentry::kGroups; ++g) {
      char text[nameentry::kKeysPerGroup * 2 + 3] = "||";
      // Key 0 of a group serves as the start of the group's text: strncat takes up to
      // kKeysPerGroup two-byte keys from there, so they have to lie side by side in the table. A
      // null key leaves "||".
      if (const char* keys = nameentry::Key(table_, firstRow + r, g, 0); keys != nullptr) {
        text[1] = '\0';
        std::strncat(text, keys, nameentry::kKeysPerGroup * 2);
        std::strcat(text, "|");
      }
      const int slot = keySlots_[g * kVisibleRows + r];
      SetSlotText(slot, text);
      SetSlotAdvance(slot, kSmallAdvance);
    }
  }
}

bool CNameEntry::ChangePage(int firstRow) {
  // A refused row changes nothing, and UpdateTyping uses the false result to stay silent at either
  // end of the table.
  if (firstRow < 0 || firstRow > nameentry::Table(table_).lastFirstRow) return false;
  firstRow_ = firstRow;
  SetPage(firstRow_);
  return true;
}

// Needed after a change of table, since the old first row may lie beyond the new table's last one;
// table_ must already be set, as SetPage reads it.
void CNameEntry::ResetGrid() {
  firstRow_ = 0;
  column_ = 0;
  row_ = 0;
  SetPage(0);
}

// Runs one mode's handler a frame, so the press that opens the confirmation is not also taken as
// its answer. Once the mode is kFinished nothing more is handled, and the caller learns the state
// from the result.
int CNameEntry::Update() {
  if (mode_ == kTyping) {
    UpdateTyping();
  } else if (mode_ == kConfirming) {
    UpdateConfirming();
  }
  return mode_;
}

// Movement is handled before decide, so a key typed in the same frame is the one the cursor has
// just reached.
void CNameEntry::UpdateTyping() {
  if (PressedOrRepeating(logical_key::kLeft)) {
    PlaySE(kMoveSound);
    // Columns wrap around at both ends, while rows scroll the page instead.
    column_ = column_ == 0 ? kColumns - 1 : column_ - 1;
  } else if (PressedOrRepeating(logical_key::kRight)) {
    PlaySE(kMoveSound);
    column_ = column_ == kColumns - 1 ? 0 : column_ + 1;
  }

  if (PressedOrRepeating(logical_key::kUp)) {
    if (row_ > 0) {
      PlaySE(kMoveSound);
      // Inside the page only the cursor moves; on the edge row it stays where it is and the page
      // moves by one row under it.
      --row_;
    } else if (ChangePage(firstRow_ - 1)) {
      PlaySE(kMoveSound);
    }
  } else if (PressedOrRepeating(logical_key::kDown)) {
    if (row_ < kVisibleRows - 1) {
      PlaySE(kMoveSound);
      ++row_;
    } else if (ChangePage(firstRow_ + 1)) {
      PlaySE(kMoveSound);
    }
  }

  if (small_ == 0) {
    int step = 0;
    if (PressedOrRepeating(kPreviousTable)) {
      // Going back is a step of kTables - 1, which the modulo below brings from table 0 to the
      // last table without a negative value.
      step = nameentry::kTables - 1;
    } else if (PressedOrRepeating(kNextTable)) {
      step = 1;
    }
    if (step != 0) {
      PlaySE(kPageSound);
      table_ = (table_ + step) % nameentry::kTables;
      ResetGrid();
      // The grid was just reset, so decide, cancel and start are not acted on in this frame.
      return;
    }
  }

  if (Pressed(logical_key::kDecide)) {
    // The column counts across all groups: with five keys to a group, column 7 is key 2 of group
    // 1.
    const char* key = nameentry::Key(table_, row_ + firstRow_, column_ / nameentry::kKeysPerGroup,
                                     column_ % nameentry::kKeysPerGroup);
    // A null key is a gap in the table and types nothing.
    if (key != nullptr) AddChar(key);
    PlaySE(kTypeSound);
  } else if (Pressed(logical_key::kCancel)) {
    PlaySE(kPageSound);
    DeleteChar();
  }

  if (Pressed(kStart)) {
    // Tested after the typing above, so a character added or deleted in this frame counts; an
    // empty or all-space name never reaches the confirmation.
    if (CheckName() != kNameOk) {
      PlaySE(kRefuseSound);
      return;
    }
    PlaySE(kConfirmSound);
    mode_ = kConfirming;
    // Choice 0 goes back to typing and 1 finishes, so finishing takes a deliberate move first.
    choice_ = 0;
    if (guide_ != nullptr) guide_->SetKind(kConfirmGuide, 0);
  }
}

void CNameEntry::UpdateConfirming() {
  if (PressedOrRepeating(logical_key::kLeft) || PressedOrRepeating(logical_key::kRight)) {
    // With two answers, left and right both mean the other one.
    choice_ = choice_ == 0 ? 1 : 0;
    PlaySE(kPageSound);
  }
  const bool back = Pressed(logical_key::kCancel);
  // Cancel counts as the answer 0 whatever was selected; the kept flag then picks the sound.
  if (back) choice_ = 0;
  if (!back && !Pressed(logical_key::kDecide) && !Pressed(kStart)) return;
  if (choice_ == 1) {
    mode_ = kFinished;
    PlaySE(kConfirmSound);
    return;
  }
  mode_ = kTyping;
  PlaySE(back ? kReturnSound : kConfirmSound);
  if (guide_ != nullptr) guide_->SetKind(kTypingGuide, 0);
}

// Hidden only while layer 1 runs the title control scene; without a Global or a scene manager the
// drawable is shown.
bool CNameEntry::ShowsDrawable() const {
  if (drawable_ == nullptr) return false;
  Global* global = Global::Existing();
  return global == nullptr || global->seqManager == nullptr ||
         global->seqManager->Layer(1).currentSceneId != kSceneTitleControl;
}

void CNameEntry::Draw() {
  // Fills the small layout's key slots before DrawSmall draws them; it returns at once in the
  // large layout.
  SetPage(firstRow_);
  if (small_ != 0) {
    DrawSmall();
  } else {
    DrawLarge();
  }
}

void CNameEntry::DrawConfirmTexts(const Vec2& question, const Vec2& finish, const Vec2& goOn) {
  const std::pair<int, Vec2> texts[] = {{kConfirmText, question}, {kFinishText, finish}, {kGoOnText, goOn}};
  // One slot serves all three texts, so each is set, measured and drawn before the next replaces
  // it.
  for (const auto& [text, centre] : texts) {
    SetSlotText(confirmSlot_, GetTextById(text));
    DrawCentred(confirmSlot_, centre.x, centre.y, 400.0f);
  }
}

void CNameEntry::DrawKeyCursor(float x, float y, float size) {
  DrawBox(x, y, size, size, 100.0f, rotation_);
  // The turn is made while drawing, so the cursor spins by 0.05 a drawn frame and stands still
  // during the confirmation, when it is not drawn.
  rotation_ -= kCursorSpin;
}

void CNameEntry::DrawKeysLarge() {
  const float shift = LookFlag() ? -14.0f : 0.0f;
  for (int r = 0; r < kVisibleRows; ++r) {
    for (int g = 0; g < nameentry::kGroups; ++g) {
      const int index = g * kVisibleRows + r;
      // Groups start at 128, 512 and 896, where their first key is centred; key 2 of group 1
      // stands at 512 + 2 * 64 = 640.
      const float left = 128.0f + 384.0f * static_cast<float>(g) + shift;
      const float y = 266.67f + 85.33f * static_cast<float>(r);
      // Only a row that could not be drawn as a whole goes on to the key-by-key drawing, which
      // reuses the row's slot for one key after another.
      if (DrawKeyRow(index, firstRow_ + r, g, left, y)) continue;
      const int slot = keySlots_[index];
      for (int i = 0; i < nameentry::kKeysPerGroup; ++i) {
        SetKeyText(slot, nameentry::Key(table_, firstRow_ + r, g, i));
        DrawCentred(slot, left + 64.0f * static_cast<float>(i), y, 200.0f);
      }
    }
  }
}

// Each key stands centred on its place, 64 pixels apart. The row's keys are
// laid out together in the slot, once, and each glyph's advance is set to
// reach the next key's place, so the row draws as its keys drawn one by one
// would, without laying five texts out every frame.
bool CNameEntry::DrawKeyRow(int slotIndex, int row, int group, float left, float y) {
  CFontDevice* device = TextDevice();
  if (device == nullptr) return false;
  const int slot = keySlots_[slotIndex];
  char text[nameentry::kKeysPerGroup * 2 + 3] = "|";
  float places[nameentry::kKeysPerGroup] = {};
  int keys = 0;
  for (int i = 0; i < nameentry::kKeysPerGroup; ++i) {
    const char* key = nameentry::Key(table_, row, group, i);
    // Gaps are left out of the text, but places keeps the real position: keys at 0 and 2 become
    // neighbours in the text with places 128 apart.
    if (key == nullptr) continue;
    text[1 + 2 * keys] = key[0];
    text[2 + 2 * keys] = key[1];
    places[keys++] = left + 64.0f * static_cast<float>(i);
  }
  // With five keys the bar lands at index 11 and the terminator at 12, the last of the 13 bytes.
  text[1 + 2 * keys] = '|';
  text[2 + 2 * keys] = '\0';
  const int laidOut = SetTextSlot(0, text, slot, 0, 0.0f, 0);
  if (laidOut == -1 && !keyRowSpaced_[slotIndex]) {
    // The slot holds the text, but as a single key laid out one by one.
    SetSlotText(slot, "");
    return false;
  }
  if (laidOut != -1) {
    // Cleared before the count is checked, so a row given up below is not taken for a spaced one
    // in the next frame.
    keyRowSpaced_[slotIndex] = false;
    // The cells are matched to the places by index, which holds only if there is one for each key.
    if (laidOut != keys) return false;
    const GlyphCell* cells = device->Slot(slot).cells;
    // Where each key's own text would start: its place less half its width.
    float starts[nameentry::kKeysPerGroup] = {};
    // The advance is cut to a whole number, as DrawCentred works from a whole width. A key 30 wide
    // at place 128 starts at 113, the next one 20 wide at 192 starts at 182, and the first key's
    // advance becomes 69.
    for (int k = 0; k < keys; ++k) starts[k] = places[k] - static_cast<float>(static_cast<int>(cells[k].advance)) / 2.0f;
    // The last key keeps its own advance, as no key follows it.
    for (int k = 0; k + 1 < keys; ++k) device->SetCellAdvanceAt(slot, k, starts[k + 1] - starts[k]);
    keyRowX_[slotIndex] = keys > 0 ? starts[0] : left;  // an empty row draws nothing
    keyRowSpaced_[slotIndex] = true;
  }
  // For an unchanged text this uses the start and spacing kept from the frame that laid it out.
  DrawTextSlot(slot, keyRowX_[slotIndex], y, 200.0f, 1.0f, colour::kWhite);
  return true;
}

void CNameEntry::DrawLarge() {
  CSystemUI* ui = CSystemUI::Current();
  const bool classic = LookFlag();
  if (CWin32Graphics* graphics = CWin32Graphics::Instance(); graphics != nullptr) {
    const int quad = graphics->AddColorQuad(graphics->ClassicGraphics(), 0xFF808080u, 0.0f, 0.0f, 1280.0f, 720.0f,
                                            false);
    if (quad >= 0) graphics->SetQuadColors(quad, 0xFF808080u, 0xFF808080u, 0xFF000000u, 0xFF000000u);
  }
  const auto window = [&](Window w) {
    const WindowRect& rect = windows_[w];
    if (ui != nullptr) {
      ui->DrawWindow(CSystemUI::kSwitchable, CSystemUI::kStyleFirstPart[0], rect.x, rect.y, 0.0f,
                     static_cast<float>(rect.width), static_cast<float>(rect.height), colour::kWhite);
    }
  };
  window(kNameWindow);
  RefreshName();
  DrawTextSlotAt(nameSlot_, classic ? 320.0f : 326.0f, 96.0f);
  if (ShowsDrawable()) drawable_->DrawAt(136.0f, classic ? 8.0f : 12.0f, 500.0f);

  window(kKeyWindow);
  DrawKeysLarge();

  window(kTableWindow);
  const WindowRect& table = windows_[kTableWindow];
  SetSlotText(tableNameSlot_, GetTextById(nameentry::Table(table_).nameText));
  DrawCentred(tableNameSlot_, table.x + static_cast<float>(table.width) / 2.0f,
              table.y + static_cast<float>(table.height) / 2.0f - 16.0f, 10000.0f);

  if (mode_ == kTyping) {
    // The caret shows for 30 frames out of 60, and only while typing, as blink_ is counted in this
    // branch.
    if (blink_ % 60 < 30) {
      // The cursor counts bytes, so 24 a byte makes the 48 of a character: offset 6 puts the caret
      // at 320 + 144 = 464.
      DrawRect(kNameEntryLayer, 320.0f + 24.0f * static_cast<float>(cursor_), 132.0f, 32.0f, 4.0f, 100.0f,
               DrawPacket::kScreenSpriteCopy, colour::kWhite);
    }
    ++blink_;
    const int group = column_ / nameentry::kKeysPerGroup;
    // Adding the group skips the empty place between groups: column 5 gives 64 * 6 + 110 = 494,
    // and a box 36 wide from there is centred on 512, that key's place.
    DrawKeyCursor(64.0f * static_cast<float>(column_ + group) + 110.0f, 264.67f + 85.33f * static_cast<float>(row_),
                  36.0f);
  } else if (mode_ == kConfirming) {
    const WindowRect& confirm = windows_[kConfirmWindow];
    if (ui != nullptr) {
      ui->DrawWindowRect(classic ? 0 : 2, confirm.x, confirm.y, 300.0f, static_cast<float>(confirm.width),
                         static_cast<float>(confirm.height), colour::kWhite);
    }
    // Choice 0 spans 656 to 752, centred on 704 where the go-on text stands; choice 1 spans 528 to
    // 624, centred on the finish text at 576.
    DrawBox(656.0f - 128.0f * static_cast<float>(choice_), 437.33f, 96.0f, 40.0f, 350.0f, 0.0f);
    DrawConfirmTexts({640.0f, 378.0f}, {576.0f, 442.0f}, {704.0f, 442.0f});
  }
  if (guide_ != nullptr) guide_->Activate();
}

void CNameEntry::DrawSmall() {
  CSystemUI* ui = CSystemUI::Current();
  const auto cells = [&](Window w, float z) {
    const WindowRect& rect = windows_[w];
    if (ui != nullptr) ui->DrawWindowCellsAt(0, rect.x, rect.y, z, rect.width, rect.height);
  };
  cells(kNameWindow, 0.0f);
  RefreshName();
  DrawTextSlotAt(nameSlot_, 120.0f, 36.0f);
  if (ShowsDrawable()) drawable_->DrawAt(48.0f, 12.0f, 500.0f);

  cells(kKeyWindow, 0.0f);
  constexpr float kGroupX[nameentry::kGroups] = {40.0f, 184.0f, 328.0f};
  for (int r = 0; r < kVisibleRows; ++r) {
    for (int g = 0; g < nameentry::kGroups; ++g) {
      // Draws the groups as SetPage laid them out, a whole group to a slot, so no single key is
      // placed here.
      DrawTextSlot(keySlots_[g * kVisibleRows + r], kGroupX[g], 100.0f + 32.0f * static_cast<float>(r), 200.0f, 1.0f,
                   colour::kWhite);
    }
  }

  if (mode_ == kTyping) {
    if (blink_ % 60 < 30) {
      // Half the large layout's pace: 12 a byte, 24 a character, so offset 6 stands at 192.
      DrawRect(kNameEntryLayer, 120.0f + 12.0f * static_cast<float>(cursor_), 50.0f, 16.0f, 2.0f, 100.0f,
               DrawPacket::kScreenSpriteCopy, colour::kWhite);
    }
    ++blink_;
    constexpr float kCursorX[nameentry::kGroups] = {38.0f, 182.0f, 326.0f};
    const int group = column_ / nameentry::kKeysPerGroup;
    // Column 7 is key 2 of group 1 and gives 182 + 48 = 230, just left of that key's cell at 232.
    DrawKeyCursor(kCursorX[group] + 24.0f * static_cast<float>(column_ % nameentry::kKeysPerGroup),
                  111.0f + 32.0f * static_cast<float>(row_), 18.0f);
  } else if (mode_ == kConfirming) {
    cells(kConfirmWindow, 300.0f);
    // Choice 0 covers 240 to 288 around the go-on text at 264, choice 1 covers 192 to 240 around
    // the finish text at 216.
    DrawBox(240.0f - 48.0f * static_cast<float>(choice_), 164.0f, 48.0f, 20.0f, 350.0f, 0.0f);
    DrawConfirmTexts({240.0f, 142.0f}, {216.0f, 166.0f}, {264.0f, 166.0f});
  }
  DrawSmallHelp();
}

void CNameEntry::DrawSmallHelp() {
  // Right-aligned from x 472: each text preceded by its buttons, cut from the
  // small sheet and shown at twice their size.
  struct HelpItem {
    int text;
    int parts[1];  // a system UI part, or -1 for the direction glyph
  };
  constexpr HelpItem kHelp[] = {{266, {48}}, {179, {36}}, {148, {37}}, {204, {-1}}};
  constexpr float kGap = 8.0f;
  CSystemUI* ui = CSystemUI::Current();
  float cursor = 472.0f;
  for (const HelpItem& item : kHelp) {
    // The first item is left out while confirming, and the others move right to fill its space.
    if (item.text == 266 && mode_ == kConfirming) continue;
    // The confirmation's slot is borrowed for the help, which works because DrawConfirmTexts has
    // finished with it by now.
    SetSlotText(confirmSlot_, GetTextById(item.text));
    // The line is built from right to left: a text 60 wide starts at 472 - 60 = 412, its button at
    // 380, and the next item ends at 372.
    cursor -= static_cast<float>(GetTextSlotWidth(confirmSlot_));
    DrawTextSlot(confirmSlot_, cursor, 240.0f, 200.0f, 1.0f, colour::kWhite);
    for (int part : item.parts) {
      cursor -= 32.0f;
      TexRect src{128.0f, 160.0f, 16.0f, 16.0f};  // the direction glyph's place on the small sheet
      // A part that cannot be found, or a missing system UI, keeps the direction glyph's
      // rectangle.
      if (part >= 0 && ui != nullptr && ui->Part(CSystemUI::kSwitchable, part) != nullptr) {
        const DrawPacket& p = ui->Part(CSystemUI::kSwitchable, part)->packet;
        src = {p.srcU, p.srcV, p.srcW, p.srcH};
      }
      DrawSprite(kNameEntryLayer, CSystemUI::kSheetSlot, cursor, 234.0f, 200.0f, 0.0f, 0.0f, 32.0f, 32.0f, src.x, src.y,
                 src.width, src.height, colour::kWhite, DrawPacket::kScreenSpriteCopy);
    }
    cursor -= kGap;
  }
}
