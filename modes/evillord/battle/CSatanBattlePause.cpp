// The evil-lord battle's pause menu: back to play, retry, or leave for the stage select.
#include <cstdio>

#include "modes/dori/DoriKeys.h"
#include "modes/evillord/battle/CSatanBattle.h"

#include "modes/evillord/events/YesNoCursor.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "world/effect/EffectPool.h"

namespace {

constexpr const char* kPauseControlDesign = "SatanPauseMenu_Control";
constexpr const char* kPauseMenuDesign = "SatanPauseMenu";
constexpr const char* kPauseRetryDesign = "SatanPauseMenu_Retri";
constexpr const char* kPauseTitleDesign = "SatanPauseMenu_Title";
constexpr int kPauseStageSelectScene = 55;
constexpr int kPauseRetryState = 16;
constexpr int kPauseMenuState = 5;
constexpr int kPauseTopLevel = 1;
constexpr int kPauseConfirmLevel = 2;
constexpr int kPauseRetryFadeFrames = 30;
constexpr int kPauseSoundDecide = 0;
constexpr int kPauseSoundCursor = 1;
constexpr int kPauseSoundCancel = 2;
constexpr int kPauseSoundMenuOpen = 4;
constexpr int kPauseMessageOpen = 1;

// Pressed this frame, or held long enough to repeat.
bool PauseRepeats(int key) { return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased; }

CBaseUI* PauseNumbered(CBaseUI* root, const char* format, int a, int b = 0) {
  char name[CBaseUI::kNameSize];
  std::snprintf(name, sizeof name, format, a, b);
  return CBaseUI::FindChild(root, name);
}

bool PauseFireNumbered(CBaseUI* root, const char* format, int a, int b = 0) {
  char name[CBaseUI::kNameSize];
  std::snprintf(name, sizeof name, format, a, b);
  return CBaseUI::FireChild(root, name);
}

CSatanBattle* PauseBattleOf(CSeqSkeleton* owner) { return dynamic_cast<CSatanBattle*>(owner); }

}  // namespace

void CSatanBattle::SetupPauseMenu() {
  menuDepth = 0;
  previousDepth = 0;
  choice = -1;
  pauseRoot = OpenUIWindow(kPauseControlDesign, true);
  if (pauseRoot == nullptr) return;
  CBaseUI::FireChild(pauseRoot, "OpenWindow");
  SetUIWindowHandler(kPauseMenuDesign, &CSatanBattle::OnPauseMenu, 0, this);
  SetUIWindowHandler(kPauseRetryDesign, &CSatanBattle::OnRetryConfirm, 0, this);
  SetUIWindowHandler(kPauseTitleDesign, &CSatanBattle::OnTitleConfirm, 0, this);
}

void CSatanBattle::OpenPauseMenu() {
  if (PauseFireNumbered(pauseRoot, "OpenMenu%02d", menuDepth)) {
    ++menuDepth;
    choice = -1;
    previousDepth = menuDepth;
  }
  PlaySE(kPauseSoundMenuOpen);
}

void CSatanBattle::UpdatePauseMenu() {
  if (dori::Pressed(logical_key::kCancel)) --menuDepth;
  if (dori::Pressed(logical_key::kPause)) {
    menuDepth = 0;
    PlaySE(kPauseSoundCancel);
  }
  // Depth 0 or less ends the menu: the state machine closes it.
  if (menuDepth != previousDepth && menuDepth == kPauseTopLevel && CBaseUI::FireChild(pauseRoot, "BackMenu00")) {
    choice = -1;
    PlaySE(kPauseSoundCancel);
  }
  previousDepth = menuDepth;
}

void CSatanBattle::StartRetryFade() {
  CBaseUI::FireChild(pauseRoot, "CloseMenu");
  const Global* global = Global::Existing();
  if (global != nullptr && global->seqManager != nullptr) {
    CPostSeq::SetFade(colour::kBlack, CPostSeq::kFadeOut, CPostSeq::Of(*global->seqManager), kPauseRetryFadeFrames);
  }
}

void CSatanBattle::ClearChoice() { menuColumn = 0; }

void CSatanBattle::UpdateMenuColumn() {
  CBaseUI* menu = FindUIWindow(kPauseMenuDesign);
  if (menu == nullptr) return;
  CBaseUI* at = PauseNumbered(menu, "Column%02d", menuColumn);
  if (CBaseUI* cursor = CBaseUI::FindChild(menu, "Cursor"); cursor != nullptr && at != nullptr) {
    const Vec3 position = at->GetDrawPosition();
    cursor->SetPosition(position.x, position.y, position.z);
  }
  // Only the top level listens: a confirmation above it has the keys.
  if (state != kPauseMenuState || menuDepth != kPauseTopLevel) return;
  for (const int step : {-1, 1}) {
    if (!PauseRepeats(step < 0 ? logical_key::kUp : logical_key::kDown)) continue;
    if (PauseNumbered(menu, "Column%02d", menuColumn + step) == nullptr) continue;
    menuColumn += step;
    PlaySE(kPauseSoundCursor);
  }
  if (!dori::Pressed(logical_key::kDecide)) return;
  at = PauseNumbered(menu, "Column%02d", menuColumn);
  const int32_t item = at != nullptr && at->Record() != nullptr ? at->Record()->workNum : 0;
  menuDepth += PauseFireNumbered(pauseRoot, "OpenMenu%02d_%02d", menuDepth, item) ? 1 : -1;
  PlaySE(kPauseSoundDecide);
}

// The confirmations share the event script's two-answer cursor.
int CSatanBattle::UpdateYesNo(CBaseUI* design) { return YesNoCursor::Step(design, &choice); }

int CSatanBattle::OnPauseMenu(int message, int32_t, CSeqSkeleton* owner, CBaseUI*) {
  CSatanBattle* battle = PauseBattleOf(owner);
  if (battle == nullptr) return 0;
  if (message == kPauseMessageOpen) battle->ClearChoice();
  battle->UpdateMenuColumn();
  return 0;
}

namespace {

// A confirmation's answer at the second level: yes runs `onYes`, no goes back to the top level.
template <class OnYes>
int PauseConfirm(int message, CSeqSkeleton* owner, CBaseUI* node, OnYes onYes) {
  CSatanBattle* battle = PauseBattleOf(owner);
  if (battle == nullptr) return 0;
  if (message == kPauseMessageOpen) {
    if (node != nullptr && node->Record() != nullptr) node->Record()->workNum = 0;
    return 0;
  }
  if (battle->state != kPauseMenuState || battle->menuDepth != kPauseConfirmLevel) return 0;
  const int answer = battle->UpdateYesNo(node);
  if (answer == 0) {
    PlaySE(kPauseSoundDecide);
    onYes(*battle);
  } else if (answer == 1) {
    --battle->menuDepth;
  }
  return 0;
}

}  // namespace

int CSatanBattle::OnRetryConfirm(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  return PauseConfirm(message, owner, node, [](CSatanBattle& battle) { battle.state = kPauseRetryState; });
}

int CSatanBattle::OnTitleConfirm(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  return PauseConfirm(message, owner, node, [](CSatanBattle&) {
    RebuildGlyphFont();
    EffectClearAll();
    scenes::RequestSubScene(kPauseStageSelectScene, 0, "");
  });
}
