// The stage list: the cursor over the stage table's rows, the start of the chosen stage and the list's text.
#include "modes/dori/naming/CDoriStageSelect.h"

#include <cstdio>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/DoriSounds.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/MapSetting.h"
#include "world/chars/DoriPorts.h"

namespace {

using dori::kSoundDecide;
using dori::kBlack;
constexpr int kStageSelectFadeFrames = 15;

constexpr int kRowSlot = 1;
constexpr int kSelectTitleSlot = 2;
// "ステージセレクト"
constexpr const char* kTitle = "\x83\x58\x83\x65\x81\x5B\x83\x57\x83\x5A\x83\x8C\x83\x4E\x83\x67";
// Positions are laid out for the 480-pixel-wide screen.
using dori::kLayoutScale;
constexpr float kSelectDepth = 10000.0f;
constexpr uint32_t kTitleColour = 0xFF000000u;
constexpr uint32_t kCursorColour = 0xFFFF8080u;
constexpr uint32_t kRowColour = 0xFFFFFFFFu;
constexpr uint32_t kOtherColumnColour = 0xFFA0A0A0u;

using dori::Pressed;

// All rows share one text slot, so each text must be set right before it is drawn. Coordinates are
// given in layout pixels and divided by the scale here.
void DrawRow(const char* text, float x, float y, uint32_t colour) {
  SetTextSlot(0, text, kRowSlot, 0, 0.0f, 0);
  DrawTextSlot(kRowSlot, x / kLayoutScale, y / kLayoutScale, kSelectDepth, 1.0f, colour);
}

}  // namespace

CDoriStageSelect::CDoriStageSelect() : root_(dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find())) {}

int CDoriStageSelect::Init(int, const char*) {
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kStageSelectFadeFrames);
  table_ = root_ != nullptr ? &root_->StageTable() : nullptr;
  return 0;
}

// Places form a grid of full columns: 25 rows make 3 columns and 30 places. Up and down wrap over
// the real rows, left and right over the places. Without rows the cursor is 0.
int32_t CDoriStageSelect::MoveCursor(int32_t cursor, int32_t rows, bool up, bool down, bool left, bool right) {
  if (rows <= 0) return 0;
  const int32_t columns = rows / kRowsPerColumn + 1;
  const int32_t places = columns * kRowsPerColumn;
  if (up) {
    cursor = cursor == 0 ? rows - 1 : cursor - 1;
  } else if (down) {
    // The >= also catches a cursor resting past the last row; down takes it to the first row.
    cursor = cursor >= rows - 1 ? 0 : cursor + 1;
  }
  if (left) {
    // Adding all columns but one, modulo the grid, is one step left without a negative value. With
    // 25 rows, 5 becomes (5 + 20) % 30 = 25, a place without a row.
    cursor = (cursor + rows / kRowsPerColumn * kRowsPerColumn) % places;
  } else if (right) {
    cursor = (cursor + kRowsPerColumn) % places;
  }
  return cursor;
}

// The five special stages map to modes 1 to 5 and leave the map cursor at 0. Stage 12 gives mode
// -1 and cursor 12; an id outside both groups keeps the defaults.
CDoriStageSelect::Choice CDoriStageSelect::ChoiceFor(int32_t stageId) {
  Choice choice;
  switch (stageId) {
    case CDoriZemra::kEvilLordStage: choice.gameMode = 1; break;
    case CDoriZemra::kPrincessStage: choice.gameMode = 2; break;
    case CDoriZemra::kKnightStage: choice.gameMode = 3; break;
    case CDoriZemra::kFirstExtraStage: choice.gameMode = 4; break;
    case CDoriZemra::kSecondExtraStage: choice.gameMode = 5; break;
    default:
      if (stageId >= 0 && stageId <= CDoriZemra::kLastQuestStage) choice.mapCursor = stageId;
      break;
  }
  return choice;
}

int CDoriStageSelect::Update() {
  const auto rows = static_cast<int32_t>(MapSettingCount(table_));
  cursor_ = MoveCursor(cursor_, rows, Pressed(logical_key::kUp), Pressed(logical_key::kDown), Pressed(logical_key::kLeft), Pressed(logical_key::kRight));
  // The cursor may stand on an empty place of the last column, where decide must do nothing.
  if (Pressed(logical_key::kDecide) && cursor_ < rows) Choose();
  return 0;
}

void CDoriStageSelect::Choose() {
  const tagCscvMapSetting* row = MapSettingAt(table_, static_cast<uint32_t>(cursor_));
  if (row == nullptr) return;
  PlaySE(kSoundDecide);
  const Choice choice = ChoiceFor(row->id);
  if (Global* global = Global::Existing()) {
    // Progress and game mode are set before the stage is started, so StartStageById already runs
    // under the chosen mode.
    global->Progress().worldMapCursor = choice.mapCursor;
    if (choice.gameMode >= 0) global->SetGameMode(choice.gameMode);
  }
  if (root_ != nullptr) root_->StartStageById(row->id, 0, 0);
  scenes::RequestSubScene(kFieldSceneId, 0, "");
}

int CDoriStageSelect::Draw() {
  SetTextSlot(0, kTitle, kSelectTitleSlot, 0, 0.0f, 0);
  DrawTextSlot(kSelectTitleSlot, 32.0f / kLayoutScale, 8.0f / kLayoutScale, kSelectDepth, 1.0f, kTitleColour);
  const auto rows = static_cast<int32_t>(MapSettingCount(table_));
  // Only the cursor's column is written out in full; the others shrink to a mark of two bytes per
  // row.
  const int32_t cursorColumn = cursor_ / kRowsPerColumn;
  for (int32_t e = 0; e < rows; ++e) {
    const tagCscvMapSetting* row = MapSettingAt(table_, static_cast<uint32_t>(e));
    const int32_t column = e / kRowsPerColumn;
    // Row 13 stands in column 1, fourth line: y = 3 * 20 + 32 = 92 and x = 40 + 24 = 64.
    const auto y = static_cast<float>(e % kRowsPerColumn * 20 + 32);
    const auto x = static_cast<float>(column * 40 + 24);
    char text[sizeof row->name + 8];
    if (column == cursorColumn) {
      // The precision stops reading at the end of the field, so a name that fills it without a
      // terminator is handled.
      std::snprintf(text, sizeof text, "%3d:%.*s", static_cast<int>(row->id), static_cast<int>(sizeof row->name), row->name);
      DrawRow(text, x, y, e == cursor_ ? kCursorColour : kRowColour);
    } else {
      // One double-byte character of the name marks the other columns' rows.
      std::snprintf(text, sizeof text, "%.2s", row->name);
      // Columns right of the open one move 150 further to make room for its full names.
      DrawRow(text, column < cursorColumn ? x : x + 150.0f, y, kOtherColumnColour);
    }
  }
  return 0;
}
