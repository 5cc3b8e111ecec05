// The princess battle scene: its parts made and joined, the stage's start, the frame's order with the clock and the pause dialogs, the draw order and the stage's ends.
#include "modes/princess/battle/CPrincessBattle.h"

#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/battle/PrincessBattleLinks.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/control/PrincessCommands.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/features/CPrincessFeature_Blaze.h"
#include "modes/princess/features/CPrincessFeature_Dragon.h"
#include "modes/princess/features/CPrincessFeature_Frog.h"
#include "modes/princess/features/CPrincessFeature_Infinite.h"
#include "modes/princess/features/CPrincessFeature_Slime.h"
#include "modes/princess/gate/CPrincessGate.h"
#include "modes/princess/goddess/CPrincessGoddess.h"
#include "modes/princess/hud/CPrincessHUD.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "modes/princess/ui/CPrincessUIWindow.h"
#include "modes/princess/units/PrincessSpawnHooks.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureService.h"
#include "world/action/CToviActionEngine.h"

namespace {
// Builds one stage's objects and runs them frame by frame. The constructor makes the adapters
// first and then the parts that ask through them; Init loads the stage into those parts and picks
// its feature. Update lets an open dialog hold the frame, then handles a win or a pause press,
// runs the input and the clock, and steps the objects in a fixed order. Leaving a stage is a scene
// request: the battle stays up until the scene system replaces it. The root may be null, so code
// that reaches it tests first.
constexpr int kBattleLayer = 2;
// Stages drawn without any shadow.
constexpr int32_t kShadowlessStages[] = {20, 24, 28, 29};

// The sink is returned by reference, so SetSoundSink assigns to the same static slot that
// PlaySound reads. It belongs to no single battle and outlives them.
CPrincessBattle::SoundSink& BattleSoundSink() {
  static CPrincessBattle::SoundSink sink = nullptr;
  return sink;
}

bool BattleFeatureBlocks(const CPrincessFeature& feature) { return feature.IsMoving(); }

// Shadows are the default: with no root or no stage the answer is true. The stage number is
// compared as stored, so 24 draws none and 25 does.
bool BattleStageDrawsShadows(const CPrincessZemra* root) {
  if (root == nullptr || root->currentStage == nullptr) return true;
  for (int32_t stage : kShadowlessStages) {
    if (root->currentStage->stage == stage) return false;
  }
  return true;
}
}  // namespace

// The adapters are made before the parts because each part is handed a pointer into them. They
// look the parts up through the battle when asked, so an adapter must not be asked about a part
// that is still to be made.
CPrincessBattle::CPrincessBattle() : root_(CPrincessZemra::GetCurrent()) {
  links_ = std::make_unique<PrincessBattleLinks>(*this);
  timer_ = std::make_unique<CGameTimer>();
  // The root gets a bare pointer while the battle keeps ownership, so the destructor has to take
  // it back.
  if (root_ != nullptr) root_->timer = timer_.get();
  hud_ = std::make_unique<CPrincessHUD>(&links_->hud);
  scripts_ = std::make_unique<PrincessScriptStage>();
  scripts_->Effects().SetWorld(&links_->effects);
  map_ = std::make_unique<CPrincessMapCtr>();
  map_->idleTest = &PrincessPlayerSteerable;
  map_->categoryHandlers = PrincessSpawnHooks();
  player_ = std::make_unique<CPrincessPlayer>(&links_->player);
  goddess_ = std::make_unique<CPrincessGoddess>(&links_->goddess);
  gate_ = std::make_unique<CPrincessGate>(&links_->gate);
  arrows_ = std::make_unique<CPrincessArrowSet>(&links_->arrows);
  enemies_ = std::make_unique<CPrincessEnemySet>(&links_->enemies);
  groups_ = std::make_unique<CPrincessGroupSet>(&links_->groups);
  knights_ = std::make_unique<CPrincessKnightSet>(&links_->knights);
  treasures_ = std::make_unique<CPrincessTreasureSet>(&links_->treasures);
  // These registrations are global. The clock and the actors point into this battle and are
  // withdrawn in the destructor.
  SetPrincessIdlePeers({&PrincessPlayerAutoMoving, &BattleFeatureBlocks});
  SetPrincessScriptActors(&links_->actors);
  SetPrincessBattleClock(this);
  scenes::FadeFromBlack(kFadeFrames);
}

CPrincessBattle::~CPrincessBattle() {
  ClearPrincessBattleClock(this);
  // Withdrawn only while they are still this battle's, so actors registered since by another
  // battle stay in place.
  if (GetPrincessScriptActors() == &links_->actors) SetPrincessScriptActors(nullptr);
  // The root is compared with the current one before its timer is read, so a root that has been
  // replaced is not touched. A timer put there by someone else is left alone.
  if (root_ != nullptr && root_ == CPrincessZemra::GetCurrent() && root_->timer == timer_.get()) {
    root_->timer = nullptr;
  }
  // The parts go in reverse order of their making, before the links they use.
  feature_.reset();
  treasures_.reset();
  knights_.reset();
  groups_.reset();
  enemies_.reset();
  arrows_.reset();
  gate_.reset();
  goddess_.reset();
  player_.reset();
  map_.reset();
  scripts_.reset();
  // links_ and timer_ are left to the member destruction after this body, so the adapters outlive
  // the parts that hold pointers to them.
  hud_.reset();
}

CPrincessBattle* CPrincessBattle::GetCurrent() {
  // The cast gives null both for an empty layer and for a scene of another type.
  return dynamic_cast<CPrincessBattle*>(scenes::SceneOn(kBattleLayer, kSceneId));
}

int CPrincessBattle::Init(int, const char*) {
  ClearPrincessFlags(false);
  const PRINCESS_MAPSETTING* stage = root_ != nullptr ? root_->currentStage : nullptr;
  // Dictionaries are numbered one above the stage, so stage 0 loads number 1. It is loaded before
  // the scripts begin at their start label.
  if (stage != nullptr) LoadStageCscv(stage->stage + 1);
  scripts_->Begin(kStartLabel);
  CToviActionEngine* engine = root_ != nullptr ? root_->engine.get() : nullptr;
  if (stage != nullptr) map_->LoadStage();
  if (engine != nullptr) {
    // The engine is given the address of the map inside map_, so Exit releases the engine while
    // the map still exists.
    engine->Setup(kEngineOwner, &map_->Map());
    engine->textureBase = 0;
  }
  winRequest = false;
  score = playFrames = frameCounter = groupBonus = cycleTokens = 0;
  coolDowns.fill(0);
  timeUp = knightsGone = false;
  // The stage starts with the saved gold and changes its own copy; GoResult hands that copy on in
  // the result record.
  gold = GetPrincessSave()->gold;
  displayValue = kDisplayValue;
  if (root_ != nullptr) map_->SpawnLayer(root_->unitTable.get(), CPrincessMapCtr::kStartLayer);
  gate_->Init();
  player_->Init();
  goddess_->Reset();
  arrows_->Init();
  knights_->LoadParam();
  enemies_->LoadParam();
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->SetCameraOffset(0.0f, 0.0f);
    graphics->SetZoom(0.0f, 0.0f, 1.0f);
  }
  MakeFeature(stage != nullptr ? stage->featureKind : 0);
  return 0;
}

// Kinds 1 to 4 and 6 to 7 come in pairs sharing a class, the second of each passing true: 3 makes
// a Frog with false, 4 one with true. Kind 0 or an unknown kind leaves feature_ null, which its
// users test for.
void CPrincessBattle::MakeFeature(int32_t kind) {
  feature_.reset();
  PrincessFeatureLinks* links = &links_->feature;
  switch (kind) {
    case 1: case 2: feature_ = std::make_unique<CPrincessFeature_Slime>(kind == 2, links); break;
    case 3: case 4: feature_ = std::make_unique<CPrincessFeature_Frog>(kind == 4, links); break;
    case 5: feature_ = std::make_unique<CPrincessFeature_Blaze>(links); break;
    case 6: case 7: feature_ = std::make_unique<CPrincessFeature_Dragon>(kind == 7, links); break;
    case 8: feature_ = std::make_unique<CPrincessFeature_Infinite>(links); break;
    default: break;
  }
}

int CPrincessBattle::Exit() {
  if (Global* global = Global::Existing()) global->StopBgm();
  feature_.reset();
  if (root_ != nullptr && root_->engine != nullptr) root_->engine->Release();
  Textures().ReleaseSlot(CPrincessMapCtr::kGroundSheet, true);
  Textures().ReleaseSlot(CPrincessMapCtr::kObjectSheet, true);
  return 0;
}

int CPrincessBattle::PreUpdate() {
  map_->Submit(timer_.get());
  return 0;
}

uint32_t CPrincessBattle::ShownRemainingMs() const {
  // An overrun clock is shown as 0. Without the test, -16 would turn into a huge unsigned number.
  const int remain = timer_->GetRemain();
  return remain > 0 ? static_cast<uint32_t>(remain) : 0u;
}

void CPrincessBattle::SetRemainingMs(int32_t ms) { timer_->SetRemain(ms); }

int CPrincessBattle::Update() {
  // Counted before the dialog test, so this counter runs on during a pause, while playFrames does
  // not.
  ++frameCounter;
  CToviActionEngine* engine = root_ != nullptr ? root_->engine.get() : nullptr;
  // A pause dialog holds everything but the engine.
  if (Window() != nullptr && Window()->IsOpen()) {
    if (engine != nullptr) engine->Step(1);
    return 0;
  }
  CPrincessCtrlSet& control = scripts_->Control();
  if (winRequest) {
    // This only asks for the result scene. The rest of the frame still runs, and the request stays
    // set, so it is repeated if another Update comes first.
    GoResult();
  } else if (player_->IsControllable() && (control.pressed & CPrincessCtrlSet::kPause) != 0) {
    // The press is used up here because this path returns before control.Update, and so do the
    // frames under the dialog. Left set, it would open the pause again as soon as the dialog
    // closed.
    control.pressed &= ~CPrincessCtrlSet::kPause;
    OpenPause(0);
    PlaySound(kSoundPause);
    return 0;
  }
  control.Update();

  const int32_t shownBefore = static_cast<int32_t>(ShownRemainingMs());
  // Decided once, so the clock and playFrames agree for this frame even if an object sets the
  // stage-end flag further down.
  const bool counting = player_->IsControllable() && !TestPrincessFlag(kStageEndFlag);
  if (counting) timer_->Advance(1, false);
  // While the clock is held the engine still steps, so scripted scenes go on. Once a counting
  // clock reaches 0 the engine gets no step and timeUp is set; it stays set until the next Init.
  if (!counting || timer_->GetRemain() > 0) {
    if (engine != nullptr) engine->Step(1);
  } else {
    timeUp = true;
  }
  if (timeUp && player_->TimeUpStep()) GoGameOver();
  const int32_t shownNow = static_cast<int32_t>(ShownRemainingMs());
  // Beeps when the whole second drops: 3010 to 2994 goes from 3 to 2 and beeps, 4010 to 3994 does
  // not because it began at 4000 or more. The last beep comes on falling below 1000.
  if (shownBefore < kCountdownFromMs && shownNow / 1000 < shownBefore / 1000) PlaySound(kSoundCountdown);

  // Counted down before the effects update, so a cool-down granted there keeps its full length
  // until the next frame.
  CountDownCoolDowns();
  if (feature_ != nullptr) feature_->Update();
  // The princess moves before the sets that ask for her position and scroll step. Arrows fly
  // before the enemies update, since the enemies test themselves against the arrows.
  player_->Update();
  goddess_->Update();
  gate_->Update();
  knights_->Update();
  arrows_->Update();
  enemies_->Update();
  groups_->Update();
  treasures_->Update();
  scripts_->Effects().Update();
  hud_->Update();
  if (counting) ++playFrames;
  CheckKnights();
  return 0;
}

void CPrincessBattle::CountDownCoolDowns() {
  // Cool-downs wait while the princess cannot be controlled, so a scripted scene does not use them
  // up.
  if (!player_->IsControllable()) return;
  for (int32_t& left : coolDowns) {
    if (left > 0) --left;
  }
}

void CPrincessBattle::CheckKnights() {
  // Losing the last knight takes two stages. The first such frame starts her fall and sets the
  // stage-end flag, which stops the clock; later frames wait until endCounter passes 100.
  if (knights_->FormationCount() != 0) return;
  if (!knightsGone) {
    knightsGone = true;
    player_->StartFall();
    SetPrincessFlag(kStageEndFlag, true);
  } else if (player_->endCounter > kFallenWait) {
    GoGameOver();
  }
}

void CPrincessBattle::OpenPause(int32_t cursor) {
  SetWindow(std::make_unique<CPrincessUIDialog>(
      kPauseDesign, cursor, this, [this](CPrincessUIDialog&, int32_t value) { return OnPauseDialog(value); },
      [this](CPrincessUIDialog&) { return CloseWindow(), true; },
      [this](CPrincessUIDialog&) { return CloseWindow(), true; }));
}

bool CPrincessBattle::OnPauseDialog(int32_t value) {
  // Each confirmation goes back to the entry that led to it.
  const auto confirm = [this](const char* design, int32_t back, bool (CPrincessBattle::*decide)(int32_t)) {
    // The dialog calls these functions after this one has returned, so decide and back are
    // captured by value.
    SetWindow(std::make_unique<CPrincessUIDialog>(
        design, -1, this, [this, decide](CPrincessUIDialog&, int32_t value) { return (this->*decide)(value); },
        [this, back](CPrincessUIDialog&) { return OpenPause(back), true; }));
  };
  switch (value) {
    case 1: CloseWindow(); return true;
    // Answers count from 1 and cursor entries from 0, so answer 2 comes back to entry 1 and answer
    // 3 to entry 2.
    case 2: confirm(kRetryDesign, 1, &CPrincessBattle::OnRetryDialog); return true;
    case 3: confirm(kRetireDesign, 2, &CPrincessBattle::OnRetireDialog); return true;
    default: return false;
  }
}

bool CPrincessBattle::OnConfirmDialog(int32_t value, void (CPrincessBattle::*leave)(), int32_t back) {
  if (value == 1) {
    (this->*leave)();
    CloseWindow();
    return true;
  }
  if (value == 2) {
    CloseWindow();
    OpenPause(back);
    return true;
  }
  return false;
}

bool CPrincessBattle::OnRetryDialog(int32_t value) { return OnConfirmDialog(value, &CPrincessBattle::GoRetry, 1); }
bool CPrincessBattle::OnRetireDialog(int32_t value) { return OnConfirmDialog(value, &CPrincessBattle::GoRetire, 2); }

void CPrincessBattle::SetSoundSink(SoundSink sink) { BattleSoundSink() = sink; }

void CPrincessBattle::PlaySound(int number) {
  if (BattleSoundSink() != nullptr) BattleSoundSink()(number);
  else PlaySE(number);
}

void CPrincessBattle::Leave(int sceneId) { scenes::RequestSubScene(sceneId); }
void CPrincessBattle::GoGameOver() { Leave(kGameOverSceneId); }
void CPrincessBattle::GoRetire() { Leave(kStageSelectSceneId); }
void CPrincessBattle::GoRetry() { Leave(kSceneId); }

void CPrincessBattle::GoResult() {
  if (root_ != nullptr) {
    root_->result.goalReached = TestPrincessFlag(kGoalFlag) ? 1 : 0;
    root_->result.gold = gold;
    root_->result.score = score;
    root_->result.playFrames = playFrames;
    root_->result.knightsLost = knights_->lostCount;
  }
  Leave(kResultSceneId);
}

int CPrincessBattle::Draw() {
  CDrawMgr* manager = Global::Existing() != nullptr ? Global::Existing()->drawMgr : nullptr;
  if (manager == nullptr) return 0;
  const uint32_t tint = map_->Tint();
  DrawPacket::Setup(&worldPacket_, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, tint,
                    tint, tint, tint);
  // The shadow packet takes over the world packet's tint and settings and differs in its layer
  // alone. Parts given a null shadow pointer get no packet to draw a shadow with.
  DrawPacket::Copy(&shadowPacket_, &worldPacket_);
  shadowPacket_.layer = 1;
  DrawPacket* shadow = BattleStageDrawsShadows(root_) ? &shadowPacket_ : nullptr;
  DrawPacket* packet = &worldPacket_;

  scripts_->Control().DrawNameEntry();
  CPrincessPlayer::Draw(manager, &player_->sprite, packet, shadow);
  goddess_->Draw(packet, manager, shadow);
  if (feature_ != nullptr) feature_->Draw(manager, packet, shadow);
  knights_->Draw(packet, manager);
  enemies_->DrawList(manager, CPrincessEnemySet::kActive, shadow, packet);
  // Waiting enemies get no shadow packet, even on stages with shadows.
  enemies_->DrawList(manager, CPrincessEnemySet::kWaiting, nullptr, packet);
  arrows_->Draw(manager, packet);
  treasures_->Draw(manager, packet, shadow);
  scripts_->Effects().Draw(manager, packet, shadow);
  // The HUD has its own packet in full white, so the map's tint does not colour it.
  DrawPacket::Setup(&hudPacket_, DrawPacket::kDrawTexSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u,
                    ~0u, ~0u, ~0u);
  hud_->Draw(manager, &hudPacket_);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->FlushQuads();
  return 0;
}

int CPrincessBattle::PostDraw() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->FlushQuads();
  return 0;
}
