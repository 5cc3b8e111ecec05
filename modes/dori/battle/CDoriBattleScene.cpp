// The battle as a scene: binding to the quest root, the start with the hero and the monster team, the frame, the end test and the way back to the field.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriText.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/battle/DoriOnlineBattle.h"
#include "compat/Log.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/StringUtil.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CCharFriend.h"
#include "world/effect/EffectPool.h"
#include "world/map/CTileFlash.h"

namespace {

// Hero balance rows of the battle's tuning.
constexpr int kSpeedRow = 17;
constexpr int kZoomRow = 23;
constexpr int kRecoveryRow = 30;
constexpr int kDashRow = 35;
constexpr float kFriendSize = 4.0f;
// The hero's mode while it fights.
constexpr int kHeroMotionBattle = 2;
// A companion joins once the event flag at 200 plus its item number is set, so item 5 is tested as
// flag 205.
constexpr int kFlagPerItem = 200;
// The screen wipes that open and close a battle.
constexpr int kWipeEffect = 122;
constexpr int kWipeLayer = 4;
constexpr int kWipes = 7;
// The seven wipes stand side by side at x 0, 120, 240 and so on up to 720.
constexpr float kWipeStep = 120.0f;
constexpr int kWipeGroupOpen = 0;
constexpr int kWipeGroupClose = 2;
constexpr int kEffectGroupBattle = 1;
constexpr int kEffectGroupAfter = 2;
// The camera's vertical zoom centre and how far the zoom closes in per frame.
constexpr float kZoomCentreY = 206.0f;
constexpr float kZoomEase = 0.1f;
// How many nodes along the battle UI's chain the escape hint switches.
constexpr int kUiChainLimit = 256;
constexpr int kTintKey = 12;
// Indexed directly by an actor's side, 0 to 2, so an index has to be range-checked first, as
// DebugTint does. Side 0 gets plain white.
constexpr uint32_t kTeamTint[3] = {0xFFFFFFFFu, 0xFF8080FFu, 0xFFFF8080u};
constexpr int kEquipParts = 6;
constexpr int32_t kHeldItemKindBattle = 9;
constexpr float kHeroStartRight = 448.0f / CDoriBattle::kAuthoredScale;
constexpr float kHeroStartLeft = 32.0f / CDoriBattle::kAuthoredScale;
constexpr float kHeroSize = 8.0f;
// How far past its box an actor must be to count as off an edge.
constexpr float kEdgeMargin = 64.0f;
constexpr int kBattleLayer = 2;
constexpr int kOverFieldLayer = 3;
constexpr int kDashKey = 6;
constexpr int kEscapeKeyA = 8;
constexpr int kEscapeKeyB = 9;

// A full-width space in the game's Shift-JIS text: the log's blank separator line.
using dori::kFullWidthBlank;

using dori::Pressed;
// True on the frame of the press and on each held frame after it, which suits commands that last
// as long as the key does, such as the escape pair and the dash.
bool Down(int key) {
  const int state = CWin32Input::Instance().GetKeyState(key);
  return state == kKeyPressed || state == kKeyHeld;
}

// May be null when no game state exists. Callers test the result and fall back to a default or
// skip their step.
Global* Game() { return Global::Existing(); }

}  // namespace

// Without a quest root the object stays idle: the constructor stops here, and Init, Update and
// Exit each test root_ and return early. The root supplies the tables, the hero and the message
// log, so nothing below this check can run without it.
CDoriBattle::CDoriBattle() {
  root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  if (root_ == nullptr) return;
  if (root_->State().online) online_ = std::make_unique<DoriOnlineBattle>(*this);
  CSeqManagerMeta* layers = scenes::Layers();
  if (CCharDori* hero = root_->State().ownHero; hero != nullptr && layers != nullptr) {
    hero->sceneId = layers->Layer(kBattleLayer).currentSceneId;
  }
  // The tile flash is reset here and again in the destructor, so a flash begun on the field does
  // not run into the battle, nor one from the battle into the field.
  if (CTileFlash* flash = root_->State().tileFlash) *flash = CTileFlash{};
  SetTables(root_->Table(CDoriZemra::kObjectSlot), root_->Table(CDoriZemra::kActionPatternSlot),
            root_->Table(CDoriZemra::kMonsterTeamSlot));
  arenaWidth_ = 1280.0f;
  arenaHeight_ = 720.0f;
  expSum_ = goldSum_ = 0;
  ReadTuning();
  // The window is optional: when it cannot be opened the battle goes on, and UpdateBattleUI tests
  // for null before it touches the hint.
  if (OpenUIWindow(kUiDesign, false) == nullptr) {
    compat::LogLine("CDoriBattle: the design \"DoriBattleUI\" is missing; the battle runs without its escape hint");
  }
  ShowEscapeText();
  runLabel_ = false;
  loadedGroundId_ = 0;
  result_ = kUndecided;
  noEscape_ = false;
}

CDoriBattle::~CDoriBattle() {
  // The constructor opens the window only after it has found a root, so without one there is
  // nothing to close.
  if (root_ != nullptr) CloseUIWindow(kUiDesign);
  for (BattleActor*& listed : list_) {
    // Listed characters belong to the root.
    if (listed != nullptr) listed->character = nullptr;
    listed = nullptr;
  }
  // This has to follow the loop above. By now the listed records have let go of their borrowed
  // characters, so FreeObject no longer finds them there.
  for (DoriBattleObject& object : objects_) FreeObject(object);
  if (root_ == nullptr) return;
  if (Global* global = Game(); global != nullptr && global->drawMgr != nullptr) {
    global->drawMgr->ReleaseDrawTex(kObjectOwnerId);
  }
  if (CTileFlash* flash = root_->State().tileFlash) *flash = CTileFlash{};
}

// Called from the constructor and not from Init, so a derived Init can overwrite single values
// after the base Init has run, as the dungeon does with both zooms.
void CDoriBattle::ReadTuning() {
  Tuning tuning;
  tuning.speedFactor = CCharDori::Balance(kSpeedRow, 1);
  tuning.zoomA = CCharDori::Balance(kZoomRow, 1);
  tuning.zoomB = CCharDori::Balance(kZoomRow, 2);
  tuning.recoveryDivisor = CCharDori::Balance(kRecoveryRow, 3);
  tuning.dashPeriod = Whole(CCharDori::Balance(kDashRow, 2));
  // A game state without a bounce wall keeps the battle's own ground line.
  if (const Global* global = Game(); global != nullptr && global->bounceWall[0] > 0.0f) {
    tuning.groundLine = global->bounceWall[0];
  }
  // Any configured rate other than 50 counts as 60. Companion speed is scaled by 60 / frameRate,
  // which gives 1.2 at 50 frames and 1 at 60, so the distance covered per second stays the same.
  tuning.frameRate = ConfigFrameRate() == 50 ? 50.0f : 60.0f;
  SetTuning(tuning);
  ReadAttackTuning();
}

// Puts the object back to an empty battle before it reads the request, so it can be called again
// on a used one. The reset is complete before the early return for a request that makes no battle,
// which therefore leaves no old actors, sums or flags behind.
int CDoriBattle::Init(int requestInt, const char* requestText) {
  // A request of 0 is read as 1, which is monster team 1 on terrain 0.
  request_ = requestInt == 0 ? 1 : requestInt;
  loadedGroundId_ = 0;
  std::snprintf(label_, sizeof label_, "%s", requestText != nullptr ? requestText : "");
  for (BattleActor*& listed : list_) {
    if (listed != nullptr) listed->character = nullptr;
    listed = nullptr;
  }
  for (BattleActor& actor : objects_) FreeObject(actor);
  noEscape_ = false;
  halveGold_ = false;
  wonByElimination_ = false;
  runLabel_ = false;
  expSum_ = goldSum_ = 0;
  largestEnemySize_ = 0.0f;
  result_ = kUndecided;
  // The request packs two numbers: the low 16 bits name the monster team and the high 16 bits the
  // terrain. For example, 0x00030005 is team 5 on terrain 3. kNoTeam in the low half becomes -1,
  // the mark for no monster team.
  const int team = request_ & 0xFFFF;
  monsterTeam_ = team == kNoTeam ? -1 : team;
  terrain_ = (request_ >> 16) & 0xFFFF;
  // A fight between players may have no monster team; offline such a request makes no battle.
  if (root_ == nullptr || (monsterTeam_ < 0 && online_ == nullptr)) return 0;
  LoadGround();
  BuildBackground(terrain_);
  CCharDori* hero = root_->State().ownHero;
  if (online_ != nullptr) {
    if (hero != nullptr) hero->hitFlash = 0;
    // Online, placing the hero and the other fighters is left to Start; the direct spawns below
    // are for offline battles.
    online_->Start(hero);
  } else {
    if (hero != nullptr) {
      hero->hitFlash = 0;
      SpawnDori(hero->GetAttributes()[kStatSide], hero);
    }
    // On kLoneTerrain the hero fights without companions, whatever their flags say.
    if (terrain_ != kLoneTerrain) SpawnCompanions();
    SpawnMonsterTeam(monsterTeam_);
  }

  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  EffectSetDrawGroup(kEffectGroupBattle);
  // The opening message is written only when this battle sits on the battle layer. One running on
  // the layer above a suspended field starts without it.
  if (scenes::LayerHolds(kBattleLayer, kDoriBattleSceneId)) {
    AddSettingMessage("FiledBattle", true);
  }
  SpawnWipes(kWipeGroupOpen);
  heroDiedInEvent_ = false;
  // Current and target zoom start equal, so the battle opens at zoom A without easing towards it.
  // A derived Init that changes zoom A has to set both again.
  zoom_ = targetZoom_ = tuning_.zoomA;
  zoomMode_ = 0;
  bossX_ = kBossStartX;
  bossY_ = 0.0f;

  // This reads the side from the hero's record, so it has to come after the spawns that fill it. A
  // hero of side 2 starts on the right facing left, so its forward and back edges and the two team
  // numbers are swapped. CheckEnd judges by these four values instead of by fixed sides.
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

void CDoriBattle::SpawnWipes(int group) {
  for (int i = 0; i < kWipes; ++i) {
    EffectEntry(0, kWipeLayer, kWipeStep * static_cast<float>(i), 0.0f, 0.0f, kWipeEffect, group, 0.0f, 0.0f);
  }
}

// Saves the camera, the hero's place, scale and direction, and the root's view offset before
// anything changes them. SetUpHeroActor overwrites the scale, so saving after it would bring the
// hero back to the field at battle scale. Exit puts the values back.
void CDoriBattle::SpawnDori(int team, CCharDori* hero) {
  // The field comes back as it was left.
  saved_ = SavedField{};
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->GetCameraOffset(saved_.cameraX, saved_.cameraY);
  const Vec2 at = hero->GetPos();
  saved_.heroX = at.x;
  saved_.heroY = at.y;
  saved_.heroScale = hero->scale;
  saved_.heroDirection = hero->GetDirection();
  if (root_ != nullptr) {
    std::copy(std::begin(root_->viewOffset), std::end(root_->viewOffset), saved_.viewOffset);
    std::fill(std::begin(root_->viewOffset), std::end(root_->viewOffset), 0.0f);
  }
  // Exit restores the saved values only when this is set, so a battle that ended before the hero
  // was placed does not overwrite the field with blank values.
  saved_.taken = true;

  SetPlayer(hero);
  // Entry 0 of the list is the hero's; companions and other members look for a free entry from 1
  // upwards.
  list_[0] = &Hero();
  BattleActor& actor = Hero();
  SetUpHeroActor(actor, team, hero);
  for (int part = 0; part < kEquipParts; ++part) {
    // An empty part (the ride when none is boarded) brings no effect.
    const DoriPart* record = hero->GetEquipRecord(part);
    if (record == nullptr || record->item == -1) continue;
    const int32_t effect = hero->GetEquipEffect(part);
    if (effect != -1) OnEquipEffect(effect);
  }
  if (root_ != nullptr && root_->noEscape != 0) noEscape_ = true;
}

// Puts another player's hero into the battle. A given record is used again only if it is still
// listed and is not the own hero's; otherwise both a free list entry and a free object are needed.
// When either is lacking, null is returned and nothing has been changed.
BattleActor* CDoriBattle::SpawnMember(int team, CCharDori* hero, BattleActor* reuse) {
  if (hero == nullptr) return nullptr;
  BattleActor* actor = reuse != nullptr && IsListed(*reuse) && reuse != &Hero() ? reuse : nullptr;
  if (actor == nullptr) {
    int free = -1;
    for (int e = 1; e < kListSize && free < 0; ++e) {
      if (list_[e] == nullptr) free = e;
    }
    const int index = IndexOf(GetFreeObject());
    if (free < 0 || index <= 0) {
      LogPoolFull();
      return nullptr;
    }
    actor = &objects_[index];
    list_[free] = actor;
  }
  // The root owns the member's hero: the record only borrows it.
  owned_[IndexOf(actor)] = false;
  *actor = BattleActor{};
  actor->inUse = true;
  actor->character = hero;
  SetUpHeroActor(*actor, team, hero);
  return actor;
}

void CDoriBattle::SetUpHeroActor(BattleActor& actor, int team, CCharDori* hero) {
  hero->SetActionTable(actionTable_);
  hero->SetAnimSpeed(5.0f);
  // The side goes into both the part record and the attributes before CalcStatus runs, and only
  // then are the results copied to the actor. Copying earlier would leave the actor with the
  // values from before the calculation.
  hero->GetPartRecord()[kStatSide] = team;
  hero->GetAttributes()[kStatSide] = team;
  hero->CalcStatus();
  const int32_t* status = hero->GetAttributes();
  for (int i = 0; i < kStatCount; ++i) actor.status[i] = status[i];
  // Written once more after the copy, so the actor's side is the requested one whatever the
  // calculation left in the attributes.
  actor.status[kStatSide] = team;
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
  // The stored motion is cleared only on entering the battle mode. Setting up a hero who is
  // already in it, as when a record is used again, keeps its motion.
  if (hero->netMode != kHeroMotionBattle) {
    hero->netMode = kHeroMotionBattle;
    hero->netMotion[0] = hero->netMotion[1] = 0.0f;
  }
  // The fighting poses stand on the ground line: their pivot and cells are the battle picture's.
  hero->SetAnimationMode(CCharDori::kMotionBattle);
  hero->SetScale(1.0f);
  actor.speed = hero->GetMoveSpeed() / kAuthoredScale;
}

void CDoriBattle::SpawnCompanions() {
  const CCscvTable* friends = root_->Table(CDoriZemra::kFriendSlot);
  // The rows are read by casting their bytes to tagFriendTbl, so a table with another record size
  // is refused as a whole and no companion comes.
  if (friends == nullptr || friends->GetRecordSize() != sizeof(tagFriendTbl)) return;
  const Global* global = Game();
  // The loop stops at the smaller of the table's rows and the root's companion count, so neither
  // the table nor the root's characters are read past that number.
  const uint32_t rows = std::min<uint32_t>(friends->GetNum(), static_cast<uint32_t>(root_->companionCount));
  for (uint32_t i = 0; i < rows; ++i) {
    const auto* row = reinterpret_cast<const tagFriendTbl*>(friends->GetData(i));
    // The sum is made in 64 bits because a very large item number would overflow an int. It is
    // narrowed only after the range check.
    const int64_t flag = int64_t{kFlagPerItem} + row->item;
    if (flag < 0 || flag >= FlagSet::kFlags) {
      compat::LogLine("CDoriBattle: companion %u names item %d, whose flag is outside the flag set; it stays away", i,
                      row->item);
      continue;
    }
    if (global == nullptr || global->eventFlags == nullptr || !global->eventFlags->Test(static_cast<int>(flag))) continue;
    DoriBattleObject* slot = GetFreeObject();
    if (slot == nullptr) {
      LogPoolFull();
      continue;
    }
    SpawnFriend(slot, static_cast<int>(i), root_->GetFriendChar(static_cast<int>(i)));
  }
}

BattleActor* CDoriBattle::SpawnFriend(DoriBattleObject* slot, int /*i*/, CCharFriend* companion) {
  const int index = IndexOf(slot);
  int free = -1;
  for (int e = 1; e < kListSize && free < 0; ++e) {
    if (list_[e] == nullptr) free = e;
  }
  // The list holds the hero and 24 others; a companion beyond them stays away.
  if (index <= 0 || companion == nullptr || companion->GetRow() == nullptr || free < 0) return nullptr;
  const OBJECT_TBL& row = *companion->GetRow();
  // All refusals lie above this line, so a companion that cannot enter leaves the slot, the list
  // and its own picture as they were.
  FreeObject(*slot);
  // The root owns the companion and its picture: the picture keeps the root's
  // owner, so the battle's release of its own drawables leaves it alone.
  companion->ReleaseSprite();
  companion->Init(kObjectKind, CDoriZemra::kHeroOwnerId, &row, actionTable_);
  BattleActor& actor = objects_[index];
  actor.inUse = true;
  actor.character = companion;
  const int32_t* status = companion->GetAttributes();
  for (int s = 0; s < kStatCount; ++s) actor.status[s] = status[s];
  // A companion whose data names no side joins side 1. FrameContacts pairs only side 1 with side
  // 2, so on side 0 it would pass through enemies without a contact.
  if (actor.status[kStatSide] == 0) actor.status[kStatSide] = 1;
  actor.state = kActorWalking;
  actor.direction = kActorFacingRight;
  actor.size = kFriendSize;
  actor.y = kGroundY;
  companion->SetScale(1.0f);
  actor.speed = static_cast<float>(actor.status[kStatSpeed]) * tuning_.speedFactor / kAuthoredScale * 60.0f /
                tuning_.frameRate;
  // A companion enters every battle at full HP; its row's gold column is its start place.
  actor.status[kStatHp] = row.hp;
  actor.x = static_cast<float>(row.gold) / kAuthoredScale;
  SpinSprite(actor, 0.0f);
  actor.forward = kActorFacingRight;
  actor.back = kActorFacingLeft;
  companion->Refresh();
  // The record enters the list last, once it is completely filled.
  list_[free] = &actor;
  return &actor;
}

// Effect 0 forbids escape and effect 1 sets the gold-halving flag; other ids do nothing here. The
// flags are only ever set, so several worn parts can add their effects in any order, and Init
// clears them for the next battle.
void CDoriBattle::OnEquipEffect(int32_t id) {
  if (id == 0) noEscape_ = true;
  if (id == 1) halveGold_ = true;
}

// The order of a frame matters. Actors move first, then contacts are found at their new places,
// defeats are settled, and only then are characters placed, so the drawn position includes the
// push from Separate. The end test comes last and sees the states this frame produced.
int CDoriBattle::Update() {
  if (root_ == nullptr) return 0;
  if (!root_->QuestFlagOn(CDoriZemra::kQuestTimerOn)) {
    // With the quest timer stopped the actors stand still, but the camera goes on following and
    // finishes easing its zoom.
    FollowCamera();
    UpdateCamera();
    return 0;
  }
  // While the countdown runs, the whole frame is skipped, the camera and the hero's input
  // included.
  if (Global* global = Game(); global != nullptr && global->TickCountdown()) return 0;
  if (online_ != nullptr) {
    // Online the hero's commands are events of the battle, drained before the own play.
    if (!online_->BeforePlay()) return 0;
  } else {
    // The hero's queued network commands are taken every frame, so peers can never grow the queue.
    TakeNetCommands();
  }
  for (BattleActor& actor : objects_) {
    if (actor.inUse) StepWithGravity(actor);
  }
  FollowCamera();
  UpdateCamera();
  UpdateBattleUI();
  FrameContacts();
  ResolveDefeats();
  for (BattleActor& actor : objects_) {
    if (!actor.inUse) continue;
    PlaceActor(&actor);
  }
  if (online_ != nullptr) {
    online_->AfterPlay();
  } else if (result_ == kUndecided) {
    result_ = CheckEnd();
    // result_ keeps the first decision, so offline FinishBattle runs once and the rewards are not
    // paid again while the scene waits to be replaced.
    if (result_ != kUndecided) FinishBattle(result_);
  }
  return 0;
}

int CDoriBattle::PushNetEvent(int sender, const uint8_t* packet) {
  if (online_ == nullptr) {
    compat::LogLine("CDoriBattle: an event from player %d reached an offline battle; dropped", sender);
    return -1;
  }
  return online_->PushNetEvent(sender, packet);
}

int CDoriBattle::PostUpdate() {
  if (root_ != nullptr) root_->DrawRemainTime();
  return 0;
}

// y grows downwards. When the next step would pass the ground line, the speed from before gravity
// is reversed and scaled by the rebound: a fall of 4 with a rebound of 0.5 becomes a rise of 2. An
// actor resting with speed 0 keeps speed 0, so gravity does not push it through the ground. Dying
// actors are left out and pass straight to StepActor.
void CDoriBattle::StepWithGravity(BattleActor& actor) {
  if (actor.state != kActorDying) {
    const Global* global = Game();
    const float gravity = global != nullptr ? global->bounceWall[1] : 0.0f;
    const float rebound = global != nullptr ? global->bounceWall[2] : 0.0f;
    const float next = actor.verticalSpeed + gravity;
    actor.verticalSpeed = actor.y + next > tuning_.groundLine ? -rebound * actor.verticalSpeed : next;
  }
  StepActor(actor);
}

// Team 1 against team 2: touching actors are pushed apart, then the contact
// is settled with the member of team 1 as the attacker.
void CDoriBattle::FrameContacts() {
  for (int a = 0; a < kObjects; ++a) {
    BattleActor& first = objects_[a];
    if (!first.inUse || first.status[kStatSide] != 1 || first.state == kActorDying) continue;
    for (int b = 0; b < kObjects; ++b) {
      BattleActor& second = objects_[b];
      // A falling member of side 2 is passed over, so a fighter already beaten is not struck again
      // by the next attacker.
      if (b == a || !second.inUse || second.status[kStatSide] != 2 || second.Falling()) continue;
      if (!CheckHit(first, second)) continue;
      Separate(first, second);
      ResolveAttack(first, second);
      // A fallen attacker strikes no one else; a neutral object spent by its
      // contact still settles the others it touches this frame.
      if (first.state == kActorDying) break;
    }
  }
}

// With a half width of 16 the actor is off the left edge once x is below -80, because 16 + 64 has
// to be passed. Without a character the width counts as 0, and the limit is -64.
bool CDoriBattle::OffLeft(const BattleActor& actor) const {
  const float width = actor.character != nullptr ? actor.character->hitBox.halfWidth : 0.0f;
  return actor.x + width + kEdgeMargin < 0.0f;
}

// The mirror of OffLeft: in an arena 1280 wide, a half width of 16 gives a limit of 1360.
bool CDoriBattle::OffRight(const BattleActor& actor) const {
  const float width = actor.character != nullptr ? actor.character->hitBox.halfWidth : 0.0f;
  return actor.x - (width + kEdgeMargin) > arenaWidth_;
}

// Goes through the actors in pool order, and the first one that decides the battle ends the walk.
// Besides giving the result it marks actors that have left as removed, and the elimination test
// below relies on those marks.
int CDoriBattle::CheckEnd() {
  for (BattleActor& actor : objects_) {
    if (!actor.inUse) continue;
    const bool hero = &actor == &Hero();
    const int32_t team = actor.status[kStatSide];
    if ((actor.status[kStatAttribute] & kNeutralBit) != 0) {
      // Neutral objects vanish beyond either edge and never decide the battle by crossing one.
      if (OffLeft(actor) || OffRight(actor)) actor.state = kActorRemoved;
      continue;
    }
    if (OffEdge(actor, forwardEdge_)) {
      if (hero) return kWon;
      // Only a dying enemy is removed at the forward edge. A living one pushed out there still
      // counts and keeps the battle undecided.
      if (team == enemyTeam_ && actor.state == kActorDying) actor.state = kActorRemoved;
    } else if (OffEdge(actor, backEdge_)) {
      // An enemy that gets past the hero's back edge loses the battle, whatever state it is in.
      if (team == enemyTeam_) return kLost;
      if (hero) {
        if (actor.state == kActorDying) {
          root_->State().questState = CDoriZemra::kQuestDeath;
          return kLost;
        }
        // Leaving by the back edge is a loss only while the hero is escaping or dying. A hero
        // merely pushed out there fights on.
        if (actor.Escaping()) return kLost;
      } else if (team == ownTeam_ && actor.state == kActorDying) {
        actor.state = kActorRemoved;
      }
    }
  }
  for (const BattleActor& actor : objects_) {
    // Having no HP left is not enough for a win: an enemy counts until it is marked as removed.
    if (actor.inUse && actor.status[kStatSide] == enemyTeam_ && actor.state != kActorRemoved) return kUndecided;
  }
  // A fixed encounter online ends only by a hero leaving the arena or losing.
  if (online_ != nullptr && online_->BattleId() >= DoriOnlineBattle::kFixedEncounterId) return kUndecided;
  // Tells a win by the last enemy from one by the forward edge. The dungeon needs the difference,
  // since online it turns the first kind back into undecided.
  wonByElimination_ = true;
  return kWon;
}

void CDoriBattle::FinishBattle(int result) {
  if (root_ == nullptr) return;
  CCharDori* hero = root_->State().ownHero;
  if (result == kWon) {
    PayRewards(hero);
    runLabel_ = true;
  } else if (result == kLost) {
    // Escape and defeat both arrive here as kLost, and the hero's HP tells which message fits.
    const bool dead = hero != nullptr && hero->GetAttributes()[kStatHp] < 1;
    AddSettingMessage(dead ? "LoseBattle" : "EscapeBattle");
    root_->encounterCountdown = root_->encounterInterval;
  }
  // A battle above a suspended field only uncovers that field again. Requesting a new field scene
  // here would replace the one that is waiting.
  if (OverSuspendedField()) {
    ResumeSuspendedField();
    return;
  }
  if (result == kWon) {
    scenes::RequestSubScene(kDoriFieldSceneId, kFieldAfterWin, label_);
  } else {
    scenes::RequestSubScene(kDoriFieldSceneId, kFieldAfterLoss, "");
  }
}

// Writes the named text and a blank line after it. When the text is missing nothing is written,
// unless separatorAlways asks for the blank line alone. The text is copied first because the name
// tag is replaced in place; anything beyond 255 bytes is cut off.
void CDoriBattle::AddSettingMessage(const char* name, bool separatorAlways) {
  if (root_ == nullptr) return;
  if (const char* setting = FindSettingText(name)) {
    char text[256];
    std::snprintf(text, sizeof text, "%s", setting);
    if (CCharDori* hero = root_->State().ownHero) ReplaceString(text, CDoriZemra::kHeroNameTag, hero->GetName());
    root_->AddMessage(text, 0);
  } else if (!separatorAlways) {
    return;
  }
  root_->AddMessage(kFullWidthBlank, 0);
}

bool CDoriBattle::OverSuspendedField() {
  return scenes::LayerHolds(kOverFieldLayer, kDoriBattleSceneId) ||
         scenes::LayerHolds(kOverFieldLayer, kDoriDungeonSceneId);
}

void CDoriBattle::ResumeSuspendedField() {
  scenes::EmptyLayer(4);
  scenes::EmptyLayer(kOverFieldLayer);
  // The waiting field lies on the battle layer with its passes off, so update and draw have to be
  // turned on again once the layers above are empty.
  scenes::SetLayerPasses(kBattleLayer, kSeqUpdate | kSeqDraw, true);
}

int CDoriBattle::Exit() {
  if (root_ == nullptr) return 0;
  CCharDori* hero = root_->State().ownHero;
  if (hero != nullptr) {
    hero->SetAnimSpeed(5.0f);
    // Sets the plain field values first; the saved scale below then replaces this one, so the
    // order has to stay. Without saved values the hero leaves at scale 1.
    hero->SetScale(1.0f);
    if (!keepDashMarker_) hero->hitFlash = 0;
    hero->SetAnimationMode(CCharDori::kMotionField);
  }
  if (Global* global = Game()) {
    global->countdownReload = 0;
    global->countdown = 0;
  }
  EffectSetDrawGroup(kEffectGroupAfter);
  SpawnWipes(kWipeGroupClose);
  if (saved_.taken) {
    // The saved place belongs to the hero that entered, so it is given back only if the hero's
    // record still holds that same character.
    if (hero != nullptr && Hero().character == hero) {
      hero->SetPos(saved_.heroX, saved_.heroY);
      hero->SetScale(saved_.heroScale);
      hero->SetDirection(saved_.heroDirection);
    }
    std::copy(std::begin(saved_.viewOffset), std::end(saved_.viewOffset), root_->viewOffset);
  }
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    // The zoom is reset even when nothing was saved, since UpdateCamera changes it during the
    // battle and the field would otherwise be drawn enlarged or reduced.
    graphics->SetZoom(0.0f, 0.0f, 1.0f);
    if (saved_.taken) graphics->SetCameraOffset(saved_.cameraX, saved_.cameraY);
  }
  // Starting the label also clears the root's skip counter; a win without a
  // label clears it all the same.
  if (runLabel_) {
    root_->State().skipCounter = 0;
    if (label_[0] != '\0') root_->StartEventLabel(label_);
  }
  ReleaseGround();
  return 0;
}

void CDoriBattle::ReadInput() {
  BattleActor& hero = Hero();
  if (root_ == nullptr || !hero.inUse) return;
  // A boss kill clears the pause bit, and with it the hero's controls; a
  // held dash goes on while keys do not reach the game.
  if (!root_->QuestFlagOn(CDoriZemra::kPauseAllowed) || !CWin32Input::Instance().Accepting()) {
    // Escape is normally ended by letting go of the keys. When the keys cannot be read it is ended
    // here, or the hero would keep running.
    if (hero.Escaping()) SetEscape(false);
    return;
  }
  if (Pressed(logical_key::kItem)) hero.flags |= kActorItemRequest;
  // Both keys have to be down together. SetEscape is called only when the state changes, while
  // SetDash is given the key's state each frame.
  const bool escapeKeys = Down(kEscapeKeyA) && Down(kEscapeKeyB);
  if (escapeKeys && !hero.Escaping()) SetEscape(true);
  if (!escapeKeys && hero.Escaping()) SetEscape(false);
  SetDash(Down(kDashKey));
}

// The item key also switches between the two zooms here, independently of the item request that
// ReadInput sets. This works even while the quest timer is stopped, because Update still calls the
// camera then.
void CDoriBattle::UpdateCamera() {
  if (root_ == nullptr) return;
  if (Pressed(logical_key::kItem)) {
    zoomMode_ ^= 1;
    targetZoom_ = zoomMode_ == 1 ? tuning_.zoomB : tuning_.zoomA;
  }
  // Each frame closes a tenth of the remaining gap: from 1.0 towards 2.0 the zoom goes to 1.1,
  // then 1.19, then 1.271. It slows down as it nears the target.
  zoom_ += (targetZoom_ - zoom_) * kZoomEase;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  float cameraX = 0.0f;
  float cameraY = 0.0f;
  graphics->GetCameraOffset(cameraX, cameraY);
  const float heroX = Hero().character != nullptr ? Hero().character->GetX() : 0.0f;
  // The zoom centre is a screen position, so the camera's offset is taken from the hero's x. The
  // hero then stays in place while the picture grows or shrinks around it.
  graphics->SetZoom(heroX - cameraX, kZoomCentreY, zoom_);
}

void CDoriBattle::UseItem(BattleActor& actor) {
  if ((actor.flags & kActorItemRequest) == 0) return;
  // The request is used up before the checks, so a try that fails is not repeated each frame but
  // waits for the next key press.
  actor.flags &= ~kActorItemRequest;
  auto* hero = dynamic_cast<CCharDori*>(actor.character);
  if (hero == nullptr) return;
  const DoriItemRow* item = hero->GetHeldItem(0);
  if (item == nullptr || item->kind != kHeldItemKindBattle) return;
  const DoriMonsterEntry* entry = FindEntry(item->look);
  DoriBattleObject* slot = GetFreeObject();
  // Without its object or a free slot the item stays in the hand for a later try.
  if (entry == nullptr || slot == nullptr) return;
  // The object gets the user's own side, so it fights for whoever used the item.
  BattleActor* made = SpawnEnemy(slot, 0, actor.status[kStatSide], entry);
  if (made == nullptr) return;
  made->x = actor.x;
  made->y = actor.y;
  // The item leaves the hand only after its object has really been made; each return above keeps
  // it.
  hero->TakeHeldItem(0);
}

void CDoriBattle::ShowEscapeText() {
  SetUIFontText(FindUIWindow(kUiDesign), GetLabelText("DoriEscape"), "font");
}

void CDoriBattle::UpdateBattleUI() {
  if (root_ == nullptr) return;
  // The escape hint shows exactly while escape is possible.
  CBaseUI* design = FindUIWindow(kUiDesign);
  // The two flags are equal just when the display is wrong: shown though escape is forbidden, or
  // hidden though it is possible. The chain is therefore walked only when something has to change.
  if (design != nullptr && design->IsActive() == noEscape_ && design->Manager() != nullptr) {
    const int visible = noEscape_ ? 0 : 1;
    CUIManager& manager = *design->Manager();
    int nodes = 0;
    manager.WalkChain(design->Record(), [&](UI_DESIGN* record) {
      if (CBaseUI* node = manager.NodeOf(record)) node->SetActive(visible);
      // The count limits the walk, so a chain that leads back into itself cannot hold up the
      // frame.
      return ++nodes <= kUiChainLimit;
    });
    design->SetActive(visible);
  }
  // Input is read even when the design is missing. It comes after this frame's steps, so a new
  // command reaches the hero's movement in the next frame at the earliest.
  ReadInput();
}

uint32_t CDoriBattle::DebugTint(const BattleActor& actor, uint32_t colour) const {
  const int32_t team = actor.status[kStatSide];
  // The side is checked before it is used as an index. An actor outside 0 to 2 keeps its own
  // colour, as does everyone while the tint key is up.
  return team >= 0 && team <= 2 && Down(kTintKey) ? kTeamTint[team] : colour;
}
