// The hero battle's actor pool, its monster teams, actor motion and contacts, and the order in which it drives the action slots each frame.
#include "modes/dori/battle/CDoriBattle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "compat/Log.h"
#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/EncounterRecords.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CGeneralChar.h"

namespace {

int32_t AddReward(int32_t sum, int32_t reward) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{sum} + std::max(reward, 0), INT32_MAX));
}

constexpr int kSideIndex = kStatSide;
// Object rows of this category are bosses: the camera and the drawing follow the last one placed.
constexpr int32_t kBossCategory = 2;
// The evil lord's stage's boss whose frames the ghost runs with.
constexpr int32_t kEvilLordGhostBoss = 654;
// How fast an actor out of HP is thrown away.
constexpr float kThrowSpeed = 40.0f;

}  // namespace

int CDoriBattle::IndexOf(const DoriBattleObject* object) const {
  if (object == nullptr) return -1;
  // The port hands out the actors' base records: find the actor by address.
  const auto at = reinterpret_cast<uintptr_t>(object);
  const auto first = reinterpret_cast<uintptr_t>(static_cast<const DoriBattleObject*>(&objects_[0]));
  if (at < first) return -1;
  const uintptr_t index = (at - first) / sizeof(BattleActor);
  if (index >= static_cast<uintptr_t>(kObjects) || static_cast<const DoriBattleObject*>(&objects_[index]) != object) {
    return -1;
  }
  return static_cast<int>(index);
}

DoriBattleObject* CDoriBattle::ExtraObject(int i) {
  return i >= 0 && i < kExtraObjects ? &objects_[1 + i] : nullptr;
}

// The frame's own spawns (programs, items) stay quiet when the pool is
// full, as they may ask every frame.
void CDoriBattle::LogPoolFull() { compat::LogLine("バッファ取得できなかった"); }

DoriBattleObject* CDoriBattle::GetFreeObject() {
  for (int i = 1; i < kObjects; ++i) {
    // A listed actor's record stays its own while it is inactive.
    if (!objects_[i].inUse && !IsListed(objects_[i])) return &objects_[i];
  }
  return nullptr;
}

const DoriMonsterEntry* CDoriBattle::FindEntry(int32_t key) {
  int32_t count = 0;
  const OBJECT_TBL* rows = ObjectRows(objectTable_, &count);
  for (int32_t i = count - 1; i >= 0; --i) {
    // A later duplicate wins. An entry is its row, so the row's address is the entry's.
    if (rows[i].id == key) return reinterpret_cast<const DoriMonsterEntry*>(&rows[i]);
  }
  return nullptr;
}

void CDoriBattle::CreateObject(DoriBattleObject* slot, int side, const DoriMonsterEntry* entry) {
  SpawnEnemy(slot, 0, side, entry);
}

bool CDoriBattle::MakeObject(BattleActor& actor, int team, const DoriMonsterEntry* entry) {
  FreeObject(actor);
  auto* character = new (std::nothrow) CGeneralChar();
  if (character == nullptr) return false;
  character->Init(kObjectKind, kObjectOwnerId, &entry->row, actionTable_);
  character->SetScale(1.0f);
  actor.inUse = true;
  actor.character = character;
  const int32_t* status = character->GetAttributes();
  for (int i = 0; i < kStatCount; ++i) actor.status[i] = status[i];
  actor.status[kSideIndex] = team;
  owned_[IndexOf(&actor)] = true;
  return true;
}

void CDoriBattle::ShowBossToGhost(const BattleActor& actor, const OBJECT_TBL& row) {
  if (root_ == nullptr || root_->ghostMarker == nullptr) return;
  // The evil lord's stage has one boss the ghost runs with; elsewhere every boss.
  const bool boss = root_->CurrentStage() == CDoriZemra::kEvilLordStage ? row.id == kEvilLordGhostBoss
                                                                         : row.category == kBossCategory;
  auto* character = dynamic_cast<CGeneralChar*>(actor.character);
  if (!boss || character == nullptr) return;
  int32_t count = 0;
  const int32_t* frames = character->GetFrameList(&count);
  root_->ghostMarker->SetDungeonImages(frames, count);
}

void CDoriBattle::PlaceActor(DoriBattleObject* object) {
  const int index = IndexOf(object);
  if (index < 0 || !object->inUse) return;
  BattleActor& actor = objects_[index];
  if (actor.state == kActorRemoved) {
    RemoveActor(actor);
    return;
  }
  if (actor.character == nullptr) return;
  CCharacterSkeleton& character = *actor.character;
  character.SetPos(actor.x, actor.y);
  character.SetDirection(actor.direction);
  // Damage lands on the actor's status; the character keeps the HP the scenes after the battle read.
  character.GetAttributes()[kStatHp] = actor.status[kStatHp];
  character.Update();
  if (const OBJECT_TBL* row = character.GetRow(); row != nullptr && row->category == kBossCategory) {
    bossX_ = actor.x;
    bossY_ = actor.y;
  }
}

void CDoriBattle::KnockBack(DoriBattleObject* object, float strength, float angleRadians) {
  const int index = IndexOf(object);
  if (index >= 0) SetKnockBack(objects_[index], strength, angleRadians);
}

bool CDoriBattle::IsListed(const BattleActor& actor) const {
  for (const BattleActor* listed : list_) {
    if (listed == &actor) return true;
  }
  return false;
}

void CDoriBattle::RemoveActor(BattleActor& actor) {
  if (&actor == &Hero()) return;
  if (IsListed(actor)) {
    // The root owns listed characters: the record stays, only inactive.
    actor.inUse = false;
    return;
  }
  FreeObject(actor);
}

void CDoriBattle::RemoveActorOf(const CCharacterSkeleton* character) {
  if (character == nullptr) return;
  for (BattleActor& actor : objects_) {
    if (actor.character != character || &actor == &Hero()) continue;
    const bool listed = IsListed(actor);
    RemoveActor(actor);
    // The root deletes the character next: a listed record must not keep it.
    if (listed) actor.character = nullptr;
  }
}

void CDoriBattle::SetTables(CCscvTable* objectTable, CCscvTable* actionTable, const CCscvTable* monsterTeams) {
  objectTable_ = objectTable;
  actionTable_ = actionTable;
  monsterTeams_ = monsterTeams;
}

void CDoriBattle::SetTuning(const Tuning& tuning) {
  tuning_ = tuning;
  // Both are divisors: a zero from the data would stop every knock-back recovery
  // and every dash check, so they are held at their smallest working value.
  if (!(tuning_.recoveryDivisor > 0.0f)) tuning_.recoveryDivisor = 1.0f;
  if (tuning_.dashPeriod < 1) tuning_.dashPeriod = 1;
  if (!(tuning_.frameRate > 0.0f)) tuning_.frameRate = 60.0f;
}

int CDoriBattle::SpawnMonsterTeam(int team) {
  // The team index comes from a request's integer: one outside the table makes nobody.
  if (monsterTeams_ == nullptr || team < 0 || static_cast<uint32_t>(team) >= monsterTeams_->GetNum() ||
      monsterTeams_->GetRecordSize() != sizeof(MONSTERTEAM_TBL)) {
    return 0;
  }
  const auto* row = reinterpret_cast<const MONSTERTEAM_TBL*>(monsterTeams_->GetData(static_cast<uint32_t>(team)));
  int made = 0;
  for (int place = 0; place < MONSTERTEAM_TBL::kPlaces; ++place) {
    // An empty place or an unknown object leaves a gap in the formation.
    const int32_t id = row->objects[place];
    if (id == -1) continue;
    const DoriMonsterEntry* entry = FindEntry(id);
    if (entry == nullptr) continue;
    DoriBattleObject* slot = GetFreeObject();
    if (slot == nullptr) {
      LogPoolFull();
      break;
    }
    if (SpawnEnemy(slot, place, 2, entry) != nullptr) ++made;
  }
  return made;
}

BattleActor* CDoriBattle::SpawnEnemy(DoriBattleObject* slot, int place, int team, const DoriMonsterEntry* entry) {
  const int index = IndexOf(slot);
  if (index <= 0 || entry == nullptr) {
    compat::LogLine("CDoriBattle: an object is made only in a pool slot and from a monster entry");
    return nullptr;
  }
  BattleActor& actor = objects_[index];
  if (!MakeObject(actor, team, entry)) return nullptr;
  ShowBossToGhost(actor, entry->row);
  actor.state = kActorWalking;
  actor.speed = static_cast<float>(actor.status[kStatSpeed]) * tuning_.speedFactor / kAuthoredScale * 60.0f /
                tuning_.frameRate;
  actor.x = static_cast<float>((place + 9) * 32) / kAuthoredScale;
  actor.y = kGroundY;
  actor.size = static_cast<float>(entry->row.cellUnit);
  largestEnemySize_ = std::max(largestEnemySize_, actor.size);
  actor.savedSpeedX = actor.speed;
  actor.savedSpeedY = 0.0f;
  if (team == 2) {
    actor.forward = kActorFacingLeft;
    actor.back = kActorFacingRight;
    // Rewards come from the object table: a negative one pays nothing and the
    // sums stop at the largest count instead of wrapping.
    expSum_ = AddReward(expSum_, entry->row.exp);
    goldSum_ = AddReward(goldSum_, entry->row.gold);
  } else {
    actor.forward = kActorFacingRight;
    actor.back = kActorFacingLeft;
  }
  actor.direction = actor.forward;
  return &actor;
}

void CDoriBattle::StepActor(BattleActor& actor) {
  switch (actor.state) {
    case kActorWalking:
      WalkStep(actor);
      break;
    case kActorKnockedBack:
      KnockBackStep(actor);
      break;
    case kActorDying:
    case kActorRemoved:
      FallStep(actor);
      break;
    default:
      break;
  }
}

void CDoriBattle::WalkStep(BattleActor& actor) {
  actor.direction = actor.Escaping() ? actor.back : actor.forward;
  const float m = DashStep(actor) ? 2.0f : 1.0f;
  UseItem(actor);
  actor.x += GetDirectionCos(actor.direction) * actor.speed * m;
  actor.y += m * actor.verticalSpeed;
  actor.savedSpeedX = actor.speed;
  actor.savedSpeedY = actor.verticalSpeed;
  RunMotionSlot(actor);
}

void CDoriBattle::KnockBackStep(BattleActor& actor) {
  DashStep(actor);
  UseItem(actor);
  // An escaping hero faces back, so its knock-back runs against its facing.
  const float along = GetDirectionCos(actor.direction) * actor.speed;
  if (&actor != &Hero() || actor.direction != actor.back) {
    actor.x += along;
  } else {
    actor.x -= along;
  }
  actor.y += actor.verticalSpeed;
  if (actor.stunFrames > 0) {
    --actor.stunFrames;
  } else if (tuning_.groundLine - actor.y <= kLandingReach) {
    actor.state = kActorWalking;
    actor.speed = actor.savedSpeedX;
  } else if (actor.speed < 0.0f) {
    actor.speed += static_cast<float>(actor.status[kStatSpeed]) / tuning_.recoveryDivisor * actor.savedSpeedX;
  }
  RunMotionSlot(actor);
}

void CDoriBattle::FallStep(BattleActor& actor) {
  // A falling actor is thrown up and away at 30 degrees whatever its facing,
  // or slides along the ground.
  const int32_t mode = actor.character != nullptr ? actor.character->GetMotionKind() : 0;
  if (mode == 0) {
    actor.x += 0.8660254f * actor.speed;
    actor.y += 0.5f * actor.verticalSpeed;
  } else if (mode == 1) {
    actor.x += actor.speed;
  }
  if (actor.character != nullptr) {
    const int32_t facing = actor.character->GetDirection();
    if (facing == kActorFacingRight && &actor != &Hero()) {
      actor.rotation += 0.5f;
    } else if (facing == kActorFacingLeft && mode == 0) {
      actor.rotation -= 0.5f;
    }
  }
  if (actor.state == kActorRemoved || actor.status[kStatHp] < 1) {
    SpinSprite(actor, actor.rotation);
    return;
  }
  // Healed while falling: back on its feet as if knocked back.
  actor.state = kActorKnockedBack;
  SpinSprite(actor, 0.0f);
}

void CDoriBattle::SpinSprite(BattleActor& actor, float rotation) {
  actor.rotation = rotation;
  if (actor.character == nullptr) return;
  if (CDrawTex* sprite = actor.character->GetSprite()) sprite->packet.rotation = rotation;
}

bool CDoriBattle::DashStep(BattleActor& actor) {
  if (!actor.Dashing() || actor.Falling()) return false;
  if (actor.dashCounter % tuning_.dashPeriod == 0 && actor.character != nullptr) {
    const bool goesOn = actor.character->OnHit(actor.status, actor.character->GetRideId(), 0);
    if (!goesOn && &actor == &Hero()) actor.flags &= ~kActorDashing;
  }
  ++actor.dashCounter;
  return true;
}

void CDoriBattle::SetDash(bool on) {
  BattleActor& hero = Hero();
  if (!hero.inUse || hero.state != kActorWalking) return;
  if (on) {
    if (hero.Dashing()) return;
    const int32_t mount = hero.character != nullptr ? hero.character->GetRideId() : 0;
    if (hero.status[kStatHp] > 1 || mount == 1 || mount == 3) {
      hero.flags |= kActorDashing;
      hero.dashCounter = 0;
    }
  } else if (hero.Dashing()) {
    hero.flags &= ~kActorDashing;
    hero.dashCounter = 0;
    if (auto* dori = dynamic_cast<CCharDori*>(hero.character)) dori->hitFlash = 0;
  }
}

void CDoriBattle::SetEscape(bool on) {
  BattleActor& hero = Hero();
  if (noEscape_ || !hero.inUse || hero.Falling()) return;
  if (on) {
    hero.flags |= kActorEscaping;
  } else {
    hero.flags &= ~kActorEscaping;
  }
  ShowEscapeText();
}

bool CDoriBattle::CheckHit(BattleActor& a, BattleActor& b) {
  if (a.character == nullptr || b.character == nullptr) return false;
  const TexRect ra = a.character->GetHitRectAt(a.x, a.y);
  const TexRect rb = b.character->GetHitRectAt(b.x, b.y);
  const float dx = ra.x - rb.x;
  const float dy = ra.y - rb.y;
  const float reachX = ra.width / 2.0f + rb.width / 2.0f;
  const float reachY = ra.height / 2.0f + rb.height / 2.0f;
  return dx * dx < reachX * reachX && dy * dy < reachY * reachY;
}

void CDoriBattle::Separate(BattleActor& a, BattleActor& b) {
  if ((a.status[kStatAttribute] & kNeutralBit) != 0 || (b.status[kStatAttribute] & kNeutralBit) != 0) return;
  if (a.character == nullptr || b.character == nullptr) return;
  const HitBox& boxA = a.character->hitBox;
  const HitBox& boxB = b.character->hitBox;
  const float overlap = (a.x + boxA.offsetX) - (b.x + boxB.offsetX) + (boxA.halfWidth + boxB.halfWidth);
  const float pushA = std::max(a.speed, 0.0f);
  const float pushB = std::max(b.speed, 0.0f);
  float shareA = 0.5f;
  float shareB = 0.5f;
  if (pushA + pushB > 0.0f) {
    shareA = pushA / (pushA + pushB);
    shareB = pushB / (pushA + pushB);
  }
  a.x -= shareA * overlap;
  b.x += shareB * overlap;
  PlaceActor(&a);
  PlaceActor(&b);
}

void CDoriBattle::SetPlayer(CCharacterSkeleton* character) {
  FreeObject(objects_[0]);
  BattleActor& player = objects_[0];
  player = BattleActor{};
  if (character == nullptr) return;
  player.inUse = true;
  player.character = character;
  const int32_t* status = character->GetAttributes();
  for (int i = 0; i < kStatCount; ++i) player.status[i] = status[i];
  player.status[kSideIndex] = 1;
  const Vec2 at = character->GetPos();
  player.x = at.x;
  player.y = at.y;
}

void CDoriBattle::RunSlot(DoriBattleObject& object, DoriBattleObject* other, int slot) {
  if (object.character != nullptr) object.character->RunActionSlot(&object, other, this, slot);
}

// The hero's queue is emptied every frame so peers cannot grow it; the
// online battle that acts on the commands is not part of this battle yet.
void CDoriBattle::TakeNetCommands() {
  auto* hero = dynamic_cast<CCharDori*>(objects_[0].character);
  if (hero == nullptr) return;
  DoriNetCommand command;
  while (hero->PopNetCommand(&command)) ++netCommandsTaken_;
}

// An actor whose HP ran out outside a contact that killed it (its own
// program, or a contact in which its foe fell too) falls towards its back.
void CDoriBattle::ResolveDefeats() {
  for (int i = 0; i < kObjects; ++i) {
    BattleActor& actor = objects_[i];
    if (!actor.inUse || actor.character == nullptr || actor.Falling() || actor.status[kStatHp] > 0) continue;
    const int opponent = IndexOf(lastOpponent_[i]);
    StartDying(actor, opponent >= 0 ? &objects_[opponent] : nullptr, kThrowSpeed * GetDirectionCos(actor.back));
  }
}

void CDoriBattle::FreeObject(DoriBattleObject& object) {
  const int index = IndexOf(&object);
  if (index < 0) return;
  if (owned_[index] && object.character != nullptr) {
    object.character->ReleaseSprite();
    delete object.character;
  }
  owned_[index] = false;
  objects_[index] = BattleActor{};
  lastOpponent_[index] = nullptr;
  for (DoriBattleObject*& opponent : lastOpponent_) {
    if (opponent == &object) opponent = nullptr;
  }
}
