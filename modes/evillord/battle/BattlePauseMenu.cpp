// BattlePauseMenu: the pause-menu levels, item cursor and confirmation answers of the classic battles.
#include "modes/evillord/battle/BattlePauseMenu.h"

#include <cstdio>

#include "modes/dori/DoriKeys.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "world/effect/EffectPool.h"

namespace battlepause {
namespace {

// Pressed this frame, or held long enough to repeat.
bool MenuKeyRepeats(int key) { return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased; }

// Both numbers go to snprintf whatever the format holds; a format with a single %02d ignores b. A
// name too long for kNameSize is cut, and the cut name is looked up.
CBaseUI* MenuNumbered(CBaseUI* root, const char* format, int a, int b = 0) {
  char name[CBaseUI::kNameSize];
  std::snprintf(name, sizeof name, format, a, b);
  return CBaseUI::FindChild(root, name);
}

bool MenuFireNumbered(CBaseUI* root, const char* format, int a, int b = 0) {
  char name[CBaseUI::kNameSize];
  std::snprintf(name, sizeof name, format, a, b);
  return CBaseUI::FireChild(root, name);
}

}  // namespace

void Open(CBaseUI* control, int32_t* depth, int32_t* previousDepth, int32_t* choice) {
  if (MenuFireNumbered(control, "OpenMenu%02d", *depth)) {
    // Both depths move together: with previousDepth left at 0, the next Step would see level 1 as
    // a step back and fire "BackMenu00" on a menu just opened.
    ++*depth;
    *choice = -1;
    *previousDepth = *depth;
  }
  PlaySE(kSoundMenuOpen);
}

void Step(CBaseUI* control, int32_t* depth, int32_t* previousDepth, int32_t* choice) {
  if (dori::Pressed(logical_key::kCancel)) --*depth;
  // Tested after cancel, so with both keys pressed in one frame the depth ends at 0 and not one
  // level back.
  if (dori::Pressed(logical_key::kPause)) {
    *depth = 0;
    PlaySE(kSoundCancel);
  }
  // Comparing with the last frame also catches a "no" from ConfirmedYes: 2 became 1 outside this
  // function. Going from 1 to 2 fires nothing, since the new depth is not the top level.
  if (*depth != *previousDepth && *depth == kTopLevel && CBaseUI::FireChild(control, "BackMenu00")) {
    *choice = -1;
    PlaySE(kSoundCancel);
  }
  *previousDepth = *depth;
}

void StepColumn(CBaseUI* menu, CBaseUI* control, int32_t* column, int32_t* depth, bool listening) {
  if (menu == nullptr) return;
  CBaseUI* at = MenuNumbered(menu, "Column%02d", *column);
  // The cursor is placed before the keys are read, so a move made below shows on the next call. It
  // is placed even when the menu is not listening.
  if (CBaseUI* cursor = CBaseUI::FindChild(menu, "Cursor"); cursor != nullptr && at != nullptr) {
    const Vec3 position = at->GetDrawPosition();
    cursor->SetPosition(position.x, position.y, position.z);
  }
  if (!listening) return;
  // No wrap-around: at column 0, up looks for "Column-1" and stays put if the design has none.
  // With up and down both repeating, the second step starts from the column the first one reached.
  for (const int step : {-1, 1}) {
    if (!MenuKeyRepeats(step < 0 ? logical_key::kUp : logical_key::kDown)) continue;
    if (MenuNumbered(menu, "Column%02d", *column + step) == nullptr) continue;
    *column += step;
    PlaySE(kSoundCursor);
  }
  if (!dori::Pressed(logical_key::kDecide)) return;
  // Looked up again because the loop may have moved the column in this same call; decide acts on
  // the new one. A column without a record counts as item 0.
  at = MenuNumbered(menu, "Column%02d", *column);
  const int32_t item = at != nullptr && at->Record() != nullptr ? at->Record()->workNum : 0;
  *depth += MenuFireNumbered(control, "OpenMenu%02d_%02d", *depth, item) ? 1 : -1;
  PlaySE(kSoundDecide);
}

bool ConfirmedYes(int answer, int32_t* depth) {
  if (answer == 0) {
    PlaySE(kSoundDecide);
    return true;
  }
  // No sound here: Step plays the cancel sound when it notices the return to the top level. An
  // answer of -1 leaves the depth alone.
  if (answer == 1) --*depth;
  return false;
}

void CloseForRetry(CBaseUI* control) {
  constexpr int kRetryFadeFrames = 30;
  CBaseUI::FireChild(control, "CloseMenu");
  scenes::FadeToBlack(kRetryFadeFrames);
}

void LeaveForStageSelect(int scene) {
  RebuildGlyphFont();
  EffectClearAll();
  scenes::RequestSubScene(scene, 0, "");
}

void ClearWorkNum(CBaseUI* design) {
  if (design != nullptr && design->Record() != nullptr) design->Record()->workNum = 0;
}

}  // namespace battlepause
