// The princess battle scene: its lookup, and the object sets, HUD and scripts it hosts.
#include "modes/princess/battle/CPrincessBattle.h"

#include "modes/princess/hud/CPrincessHUD.h"
#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneRequests.h"

namespace {
constexpr int kBattleLayer = 2;

// The trip's progress counts only on frames the princess could be steered.
bool PrincessSteerable() {
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr && IsPrincessControllable(root->registry);
}

void SetupTemplate(DrawPacket* packet, int kind) {
  DrawPacket::Setup(packet, kind, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u, ~0u, ~0u);
}
}  // namespace

CPrincessBattle::CPrincessBattle() {
  SetupTemplate(&worldPacket_, DrawPacket::kWorldSprite);
  SetupTemplate(&shadowPacket_, DrawPacket::kWorldSprite);
  SetupTemplate(&hudPacket_, DrawPacket::kDrawTexSprite);
}

CPrincessBattle::~CPrincessBattle() { Release(); }

CPrincessBattle* CPrincessBattle::GetCurrent() {
  return dynamic_cast<CPrincessBattle*>(scenes::SceneOn(kBattleLayer, kSceneId));
}

int CPrincessBattle::Init(int, const char*) {
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root != nullptr && root->currentStage != nullptr) {
    map_ = std::make_unique<CPrincessMapCtr>();
    map_->idleTest = &PrincessSteerable;
    map_->LoadStage();
  }
  scripts_ = std::make_unique<PrincessScriptStage>();
  treasures_ = std::make_unique<CPrincessTreasureSet>();
  groups_ = std::make_unique<CPrincessGroupSet>();
  hud_ = std::make_unique<CPrincessHUD>();
  scripts_->Begin(kStartLabel);
  return 0;
}

int CPrincessBattle::Exit() {
  Release();
  return 0;
}

void CPrincessBattle::Release() {
  hud_.reset();
  groups_.reset();
  treasures_.reset();
  scripts_.reset();
  map_.reset();
}

int CPrincessBattle::Update() {
  if (scripts_ == nullptr) return 0;
  if (map_ != nullptr) map_->UpdateScroll();
  scripts_->Step();
  treasures_->Update();
  groups_->Update();
  hud_->Update();
  return 0;
}

int CPrincessBattle::Draw() {
  CDrawMgr* manager = Global::Existing() != nullptr ? Global::Existing()->drawMgr : nullptr;
  if (scripts_ == nullptr || manager == nullptr) return 0;
  if (map_ != nullptr) {
    const CPrincessZemra* root = CPrincessZemra::GetCurrent();
    map_->Submit(root != nullptr ? root->timer : nullptr);
  }
  scripts_->Draw(manager);
  treasures_->Draw(manager, &worldPacket_, &shadowPacket_);
  hud_->Draw(manager, &hudPacket_);
  return 0;
}
