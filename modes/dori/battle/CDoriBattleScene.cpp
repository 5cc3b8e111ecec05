// The battle as a scene: binding to the quest root, the start with the hero and the monster team, the frame, the end test and the way back to the field.
#include <cstdio>
#include <cstring>

#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/util/StringUtil.h"
#include "world/chars/CCharDori.h"

namespace {

// Hero balance rows of the battle's tuning.
constexpr int kSpeedRow = 17;
constexpr int kRecoveryRow = 30;
constexpr int kDashRow = 35;
constexpr float kHeroStartRight = 448.0f / CDoriBattle::kAuthoredScale;
constexpr float kHeroStartLeft = 32.0f / CDoriBattle::kAuthoredScale;
constexpr float kHeroSize = 8.0f;
// How far past its box an actor must be to count as off an edge.
constexpr float kEdgeMargin = 64.0f;
constexpr int kBattleLayer = 2;
constexpr int kOverFieldLayer = 3;
constexpr int kItemKey = 4;
constexpr int kDashKey = 6;
constexpr int kEscapeKeyA = 8;
constexpr int kEscapeKeyB = 9;

bool Pressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }
bool Down(int key) {
  const int state = CWin32Input::Instance().GetKeyState(key);
  return state == kKeyPressed || state == kKeyHeld;
}

// A setting text as a message line and its separator; "<YUSHA_NAME>" becomes
// the hero's name. A text the string list lacks adds nothing.
void AddSettingMessage(CDoriZemra& root, const char* name) {
  const char* setting = FindSettingText(name);
  if (setting == nullptr) return;
  char text[256];
  std::snprintf(text, sizeof text, "%s", setting);
  if (CCharDori* hero = root.State().ownHero) ReplaceString(text, CDoriZemra::kHeroNameTag, hero->GetName());
  root.AddMessage(text, 0);
  root.AddMessage("　", 0);
}

}  // namespace

CDoriBattle::CDoriBattle() {
  root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  if (root_ == nullptr) return;
  SetTables(root_->Table(CDoriZemra::kObjectSlot), root_->Table(CDoriZemra::kActionPatternSlot),
            root_->Table(CDoriZemra::kMonsterTeamSlot));
  Tuning tuning;
  if (const Global* global = Global::Existing()) {
    tuning.speedFactor = global->GetDoriBallanceValue1(kSpeedRow);
    tuning.recoveryDivisor = global->GetDoriBallanceValue3(kRecoveryRow);
    tuning.dashPeriod = static_cast<int32_t>(global->GetDoriBallanceValue2(kDashRow));
    // A game state without a bounce wall keeps the battle's own ground line.
    if (global->bounceWall[0] > 0.0f) tuning.groundLine = global->bounceWall[0];
  }
  SetTuning(tuning);
}

int CDoriBattle::Init(int requestInt, const char* requestText) {
  request_ = requestInt == 0 ? 1 : requestInt;
  std::snprintf(label_, sizeof label_, "%s", requestText != nullptr ? requestText : "");
  for (BattleActor& actor : objects_) FreeObject(actor);
  noEscape_ = false;
  halveGold_ = false;
  wonByElimination_ = false;
  runLabel_ = false;
  expSum_ = goldSum_ = 0;
  result_ = kUndecided;
  const int team = request_ & 0xFFFF;
  monsterTeam_ = team == kNoTeam ? -1 : team;
  terrain_ = (request_ >> 16) & 0xFFFF;
  if (root_ == nullptr || monsterTeam_ < 0) return 0;
  LoadGround();
  BuildBackground(terrain_);

  CCharDori* hero = root_->State().ownHero;
  if (hero != nullptr) SpawnDori(hero->GetAttributes()[kStatSide], hero);
  SpawnMonsterTeam(monsterTeam_);
  if (scenes::LayerHolds(kBattleLayer, kDoriBattleSceneId)) {
    AddSettingMessage(*root_, "FiledBattle");
  }
  if (Hero().status[kStatSide] == 2) {
    forwardEdge_ = 1;
    backEdge_ = 2;
    ownTeam_ = 2;
    enemyTeam_ = 1;
  } else {
    forwardEdge_ = 2;
    backEdge_ = 1;
    ownTeam_ = 1;
    enemyTeam_ = 2;
  }
  return 0;
}

void CDoriBattle::SpawnDori(int team, CCharDori* hero) {
  const Vec2 at = hero->GetPos();
  savedHeroX_ = at.x;
  savedHeroY_ = at.y;
  savedHeroDirection_ = hero->GetDirection();
  SetPlayer(hero);
  BattleActor& actor = Hero();
  actor.status[kStatSide] = team;
  hero->GetAttributes()[kStatSide] = team;
  actor.state = kActorWalking;
  actor.size = kHeroSize;
  actor.y = kGroundY;
  if (team == 2) {
    actor.x = kHeroStartRight;
    actor.forward = kActorFacingLeft;
    actor.back = kActorFacingRight;
  } else {
    actor.x = kHeroStartLeft;
    actor.forward = kActorFacingRight;
    actor.back = kActorFacingLeft;
  }
  actor.direction = actor.forward;
  actor.speed = hero->GetMoveSpeed() / kAuthoredScale;
  hero->SetScale(1.0f);
  if (root_ != nullptr && root_->noEscape != 0) noEscape_ = true;
}

void CDoriBattle::OnEquipEffect(int32_t id) {
  if (id == 0) noEscape_ = true;
  if (id == 1) halveGold_ = true;
}

int CDoriBattle::Update() {
  if (root_ == nullptr) return 0;
  if (!root_->QuestFlagOn(CDoriZemra::kQuestTimerOn)) return 0;
  if (Global* global = Global::Existing(); global != nullptr && global->TickCountdown()) return 0;
  for (BattleActor& actor : objects_) {
    if (actor.inUse) StepWithGravity(actor);
  }
  // The hero's queued network commands are taken every frame, so peers can
  // never grow the queue, and actors out of HP fall and run their defeat.
  TakeNetCommands();
  FollowCamera();
  UpdateCamera();
  UpdateBattleUI();
  FrameContacts();
  ResolveDefeats();
  for (BattleActor& actor : objects_) {
    if (actor.inUse) PlaceActor(&actor);
  }
  if (result_ == kUndecided) {
    result_ = CheckEnd();
    if (result_ != kUndecided) FinishBattle(result_);
  }
  return 0;
}

void CDoriBattle::StepWithGravity(BattleActor& actor) {
  if (actor.state != kActorDying) {
    const Global* global = Global::Existing();
    const float gravity = global != nullptr ? global->bounceWall[1] : 0.0f;
    const float rebound = global != nullptr ? global->bounceWall[2] : 0.0f;
    const float next = actor.verticalSpeed + gravity;
    actor.verticalSpeed = actor.y + next > tuning_.groundLine ? -rebound * actor.verticalSpeed : next;
  }
  StepActor(actor);
}

// Team 1 against team 2: touching actors are pushed apart, then the first
// one's contact runs against the second through their action programs.
void CDoriBattle::FrameContacts() {
  for (int a = 0; a < kObjects; ++a) {
    BattleActor& first = objects_[a];
    if (!first.inUse || first.status[kStatSide] != 1 || first.state == kActorDying) continue;
    for (int b = 0; b < kObjects; ++b) {
      BattleActor& second = objects_[b];
      if (b == a || !second.inUse || second.status[kStatSide] != 2 || second.Falling()) continue;
      if (!CheckHit(first, second)) continue;
      Separate(first, second);
      lastOpponent_[a] = &second;
      lastOpponent_[b] = &first;
      RunSlot(first, &second, 1);
      RunSlot(second, &first, 1);
    }
  }
}

bool CDoriBattle::OffLeft(const BattleActor& actor) const {
  const float width = actor.character != nullptr ? actor.character->hitBox.halfWidth : 0.0f;
  return actor.x + width + kEdgeMargin < 0.0f;
}

bool CDoriBattle::OffRight(const BattleActor& actor) const {
  const float width = actor.character != nullptr ? actor.character->hitBox.halfWidth : 0.0f;
  return actor.x - (width + kEdgeMargin) > arenaWidth_;
}

int CDoriBattle::CheckEnd() {
  for (BattleActor& actor : objects_) {
    if (!actor.inUse) continue;
    const bool hero = &actor == &Hero();
    const int32_t team = actor.status[kStatSide];
    if ((actor.status[kStatAttribute] & kNeutralBit) != 0) {
      if (OffLeft(actor) || OffRight(actor)) actor.state = kActorRemoved;
      continue;
    }
    if (OffEdge(actor, forwardEdge_)) {
      if (hero) return kWon;
      if (team == enemyTeam_ && actor.state == kActorDying) actor.state = kActorRemoved;
    } else if (OffEdge(actor, backEdge_)) {
      if (team == enemyTeam_) return kLost;
      if (hero) {
        if (actor.state == kActorDying) {
          root_->State().questState = CDoriZemra::kQuestDeath;
          return kLost;
        }
        if (actor.Escaping()) return kLost;
      } else if (team == ownTeam_ && actor.state == kActorDying) {
        actor.state = kActorRemoved;
      }
    }
  }
  for (const BattleActor& actor : objects_) {
    if (actor.inUse && actor.status[kStatSide] == enemyTeam_ && actor.state != kActorRemoved) return kUndecided;
  }
  wonByElimination_ = true;
  return kWon;
}

void CDoriBattle::FinishBattle(int result) {
  if (root_ == nullptr) return;
  CCharDori* hero = root_->State().ownHero;
  if (result == kWon) {
    if (hero != nullptr) {
      hero->AddExp(expSum_);
      hero->AddGold(halveGold_ ? goldSum_ / 2 : goldSum_);
    }
    root_->encounterCountdown = root_->encounterInterval;
    AddSettingMessage(*root_, "WinBattle");
    runLabel_ = true;
  } else if (result == kLost) {
    const bool dead = hero != nullptr && hero->GetAttributes()[kStatHp] < 1;
    AddSettingMessage(*root_, dead ? "LoseBattle" : "EscapeBattle");
    root_->encounterCountdown = root_->encounterInterval;
  }
  if (scenes::LayerHolds(kOverFieldLayer, kDoriBattleSceneId) ||
      scenes::LayerHolds(kOverFieldLayer, kDoriDungeonSceneId)) {
    // Opened over a suspended field: close, and let the field run and draw again.
    scenes::EmptyLayer(4);
    scenes::EmptyLayer(kOverFieldLayer);
    scenes::SetLayerPasses(kBattleLayer, kSeqUpdate | kSeqDraw, true);
    return;
  }
  if (result == kWon) {
    scenes::RequestSubScene(kDoriFieldSceneId, kFieldAfterWin, label_);
  } else {
    scenes::RequestSubScene(kDoriFieldSceneId, kFieldAfterLoss, "");
  }
}

int CDoriBattle::Exit() {
  if (root_ == nullptr) return 0;
  CCharDori* hero = root_->State().ownHero;
  if (hero != nullptr && Hero().character == hero) {
    hero->SetScale(1.0f);
    hero->SetPos(savedHeroX_, savedHeroY_);
    hero->SetDirection(savedHeroDirection_);
  }
  if (Global* global = Global::Existing()) {
    global->countdownReload = 0;
    global->countdown = 0;
  }
  if (runLabel_ && label_[0] != '\0') root_->StartEventLabel(label_);
  ReleaseGround();
  return 0;
}

void CDoriBattle::ReadInput() {
  BattleActor& hero = Hero();
  if (root_ == nullptr || !hero.inUse) return;
  // A boss kill clears the pause bit, and with it the hero's controls.
  if (!root_->QuestFlagOn(CDoriZemra::kPauseAllowed)) {
    if (hero.Escaping()) SetEscape(false);
    return;
  }
  if (Pressed(kItemKey)) hero.flags |= kActorItemRequest;
  const bool escapeKeys = Down(kEscapeKeyA) && Down(kEscapeKeyB);
  if (escapeKeys && !hero.Escaping()) SetEscape(true);
  if (!escapeKeys && hero.Escaping()) SetEscape(false);
  SetDash(Down(kDashKey));
}

void CDoriBattle::UpdateCamera() {}

void CDoriBattle::UseItem(BattleActor& /*actor*/) {}

void CDoriBattle::UpdateBattleUI() { ReadInput(); }
