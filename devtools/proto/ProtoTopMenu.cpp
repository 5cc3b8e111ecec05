// The prototype mode menu: cursor without wrap-around, decide rules by item, texts by language.
#include "devtools/proto/ProtoTopMenu.h"

#include "devtools/proto/DlcFile.h"
#include "devtools/proto/PrototypeTexts.h"
#include "devtools/DevToolKeys.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "steam/LiveStrageData.h"
#include "world/effect/EffectPool.h"

namespace prototopmenu {

using prototypetexts::Text;

// Runs a cursor menu whose decide key requests the main scene that SceneOfItem gives, or only
// sounds where it gives 0. The first Update does no more for the menu than move the state from
// kStarting to kRunning; keys and drawing wait for that. Update moves the cursor and Draw colours
// its row. Texts are stored in Pick's order, the Japanese one second.
constexpr Text kTitle = {"MODE SELECT", "\x83\x82\x81\x5B\x83\x68\x83\x5A\x83\x8C\x83\x4E\x83\x67"};
constexpr Text kItems[ProtoTopMenu::kItems] = {
    // "勇者モード"
    {"HEROZEMRA", "\x97\x45\x8E\xD2\x83\x82\x81\x5B\x83\x68"},
    // "勇者通信"
    {"DORI ADHOC", "\x97\x45\x8E\xD2\x92\xCA\x90\x4D"},
    // "ランキング"
    {"Leaderboards", "\x83\x89\x83\x93\x83\x4C\x83\x93\x83\x4F"},
    // "実績"
    {"Achievements", "\x8E\xC0\x90\xD1"},
    // "DLCファイル インストール"
    {"DLC INSTALL",
     "\x44\x4C\x43\x83\x74\x83\x40\x83\x43\x83\x8B\x20\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x8B"},
    // "DLCファイル　アンインストール"
    {"DLC UNINSTALL", "\x44\x4C\x43\x83\x74\x83\x40\x83\x43\x83\x8B\x81\x40\x83\x41\x83\x93\x83\x43\x83\x93\x83\x58"
                      "\x83\x67\x81\x5B\x83\x8B"},
};

}  // namespace prototopmenu

ProtoTopMenu::ProtoTopMenu() { EffectClearAll(); }

ProtoTopMenu::~ProtoTopMenu() {
  if (Global* global = Global::Existing()) global->StopBgm();
  EffectClearAll();
}

// Items 1 to 3 fall to the default, and Update takes the 0 as no scene to request.
int ProtoTopMenu::SceneOfItem(int item) {
  switch (item) {
    case kHeroMode: return kSceneDoriZemra;
    case kInstall: return Install::kSceneId;
    case kUnInstall: return UnInstall::kSceneId;
    default: return 0;
  }
}

const char* ProtoTopMenu::ItemText(int item) {
  return item >= 0 && item < kItems ? prototypetexts::Pick(prototopmenu::kItems[item]) : "";
}

int ProtoTopMenu::Init(int, const char*) {
  if (Global* global = Global::Existing()) global->Progress().doriPlayed = 1;
  return 0;
}

int ProtoTopMenu::Exit() {
  // Slots 0 to 14 cover the title's slot 1 and the items' slots 2 to 7, so none of the menu's
  // texts stays behind.
  for (int slot = 0; slot < kClearedSlots; ++slot) SetTextSlotF("", 0, slot, 0.0f, 0);
  return 0;
}

int ProtoTopMenu::Update() {
  using namespace devtoolkeys;
  UpdateLiveStrageData();
  if (state_ == kStarting) {
    state_ = kRunning;
    return 0;
  }
  if (state_ != kRunning) return 0;
  // Both read every frame: reading arms the key repeat.
  const bool up = PushedRepeated(kUp);
  const bool down = PushedRepeated(kDown);
  prototypetexts::StepCursor(cursor_, kItems, up, down);
  if (Pressed(kDecide)) {
    // The cursor has already moved in this frame, so a decide pressed together with a direction
    // acts on the new row.
    if (const int scene = SceneOfItem(cursor_); scene != 0) {
      scenes::RequestMainScene(scene);
    }
    PlaySE(prototypetexts::kDecideSound);
  }
  return 0;
}

int ProtoTopMenu::Draw() {
  using namespace prototypetexts;
  if (state_ != kRunning) return 0;
  DrawCentred(kTitleSlot, Pick(prototopmenu::kTitle), kTitleY, kTitleColour);
  for (int item = 0; item < kItems; ++item) {
    // Item 5, for example, goes into slot 7 at y 280 + 32 x 5 = 440.
    DrawCentred(kFirstItemSlot + item, ItemText(item), kFirstItemY + kItemStep * item,
                item == cursor_ ? kCursorColour : kItemColour);
  }
  return 0;
}
