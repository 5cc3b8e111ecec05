// The hero battle's object pool and the order in which it drives its objects' action slots each frame.
#include "modes/dori/CDoriBattle.h"

#include <cmath>
#include <new>

#include "compat/Log.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CGeneralChar.h"

namespace {

constexpr int kSideIndex = kStatSide;
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
// A thrown object flies off at 30 degrees.
constexpr float kThrowCos = 0.8660254f;
constexpr float kThrowSin = 0.5f;

// The boxes are taken at the battle's own object positions, not at the position the character last
// received from PlaceActor(). A box without width or height touches nothing.
bool Touching(CCharacterSkeleton& a, const DoriBattleObject& ao, CCharacterSkeleton& b, const DoriBattleObject& bo) {
  const TexRect ra = a.GetHitRectAt(ao.x, ao.y);
  const TexRect rb = b.GetHitRectAt(bo.x, bo.y);
  if (ra.width <= 0.0f || ra.height <= 0.0f || rb.width <= 0.0f || rb.height <= 0.0f) return false;
  return RectsOverlap(ra.x, ra.y, ra.x + ra.width, ra.y + ra.height, rb.x, rb.y, rb.x + rb.width, rb.y + rb.height);
}

}  // namespace

CDoriBattle::CDoriBattle() = default;

CDoriBattle::~CDoriBattle() {
  for (DoriBattleObject& object : objects_) FreeObject(object);
}

int CDoriBattle::Update() {
  StepObjects();
  return 0;
}

// The index found here also selects the object's entries in motion_, owned_ and lastOpponent_,
// which run parallel to objects_. The range is checked first because subtracting pointers is only
// defined within one array.
int CDoriBattle::IndexOf(const DoriBattleObject* object) const {
  if (object == nullptr || object < objects_ || object >= objects_ + kObjects) return -1;
  return static_cast<int>(object - objects_);
}

DoriBattleObject* CDoriBattle::ExtraObject(int i) {
  return i >= 0 && i < kExtraObjects ? &objects_[1 + i] : nullptr;
}

// The search starts at 1 because slot 0 is the player's. The slot found is not reserved: until
// CreateObject() fills it, a second call returns the same one. Null means the pool is full.
DoriBattleObject* CDoriBattle::GetFreeObject() {
  for (int i = 1; i < kObjects; ++i) {
    if (!objects_[i].inUse) return &objects_[i];
  }
  return nullptr;
}

// The result points into the object table and is no copy, so it is good only as long as the table
// is. The cast relies on DoriMonsterEntry holding nothing but the row.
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
  const int index = IndexOf(slot);
  if (index <= 0 || entry == nullptr) {
    compat::LogLine("CDoriBattle: an object is made only in an extra slot and from a monster entry");
    return;
  }
  // Whatever the slot held is released first, along with its motion and the opponent links to it.
  // If the allocation below fails, the slot simply stays free.
  FreeObject(*slot);
  auto* character = new (std::nothrow) CGeneralChar();
  if (character == nullptr) return;
  character->Init(0, kObjectOwnerId, &entry->row, actionTable_);
  *slot = DoriBattleObject{};
  slot->inUse = true;
  slot->character = character;
  const int32_t* status = character->GetAttributes();
  for (int i = 0; i < kStatCount; ++i) slot->status[i] = status[i];
  // Set after the copy, which also covers the side and would otherwise overwrite it.
  slot->status[kSideIndex] = side;
  owned_[index] = true;
}

// Copies the battle's position to the character, or frees the object once its state is 3. States
// run from 0 (normal) to 1 (knocked back) and back; 2 is defeated and flying off, 3 is ready to be
// removed.
void CDoriBattle::PlaceActor(DoriBattleObject* object) {
  const int index = IndexOf(object);
  if (index < 0 || !object->inUse) return;
  if (object->state == 3) {
    FreeObject(*object);
    return;
  }
  if (object->character != nullptr) object->character->SetPos(object->x, object->y);
}

void CDoriBattle::KnockBack(DoriBattleObject* object, float strength, float angleRadians) {
  const int index = IndexOf(object);
  if (index < 0) return;
  Motion& motion = motion_[index];
  motion.speedX = std::cos(angleRadians) * strength;
  motion.speedY = std::sin(angleRadians) * strength;
  motion.knocked = 1;
  // Only a normal object changes state, so a defeated one stays at 2 and goes on flying off,
  // though with the new speed.
  if (object->state == 0) object->state = 1;
}

void CDoriBattle::SetTables(CCscvTable* objectTable, CCscvTable* actionTable) {
  objectTable_ = objectTable;
  actionTable_ = actionTable;
}

void CDoriBattle::SetPlayer(CCharacterSkeleton* character) {
  // The old player character is only forgotten, not deleted: CreateObject() refuses slot 0, so
  // owned_[0] stays false.
  FreeObject(objects_[0]);
  DoriBattleObject& player = objects_[0];
  player = DoriBattleObject{};
  if (character == nullptr) return;
  player.inUse = true;
  player.character = character;
  const int32_t* status = character->GetAttributes();
  for (int i = 0; i < kStatCount; ++i) player.status[i] = status[i];
  player.status[kSideIndex] = 1;
  // The starting position comes from the character; from here on the object's x and y lead and
  // PlaceActor() writes them back.
  const Vec2 at = character->GetPos();
  player.x = at.x;
  player.y = at.y;
}

// A pointer from outside the pool, null included, gets a shared motion at rest, so callers need no
// check.
const CDoriBattle::Motion& CDoriBattle::MotionOf(const DoriBattleObject* object) const {
  static const Motion kNone;
  const int index = IndexOf(object);
  return index >= 0 ? motion_[index] : kNone;
}

void CDoriBattle::RunSlot(DoriBattleObject& object, DoriBattleObject* other, int slot) {
  if (object.character != nullptr) object.character->RunActionSlot(&object, other, this, slot);
}

void CDoriBattle::StepObjects() {
  ++frame_;
  TakeNetCommands();
  // An object that an action program creates during this loop can still act in the same frame if
  // its slot lies further on; in an earlier slot it waits for the next frame.
  for (DoriBattleObject& object : objects_) {
    if (Active(object)) RunSlot(object, nullptr, 0);
  }
  ResolveTouches();
  ResolveDefeats();
  ApplyPeriodicDamage();
  for (int i = 0; i < kObjects; ++i) {
    if (!objects_[i].inUse) continue;
    // Moving comes before placing, so the character gets this frame's position and an object that
    // has just left the screen is freed in the same frame.
    Move(objects_[i], motion_[i]);
    PlaceActor(&objects_[i]);
  }
}

// The hero's queue is emptied every frame so peers cannot grow it; the
// online battle that acts on the commands is not part of this battle yet.
void CDoriBattle::TakeNetCommands() {
  auto* hero = dynamic_cast<CCharDori*>(objects_[0].character);
  if (hero == nullptr) return;
  DoriNetCommand command;
  while (hero->PopNetCommand(&command)) ++netCommandsTaken_;
}

// Objects of different sides that touch run slot 1, each with the other.
void CDoriBattle::ResolveTouches() {
  for (int a = 0; a < kObjects; ++a) {
    // Starting at a + 1 visits each pair once and never pairs an object with itself.
    for (int b = a + 1; b < kObjects; ++b) {
      DoriBattleObject& first = objects_[a];
      DoriBattleObject& second = objects_[b];
      // Checked again for each pair, because the slots run for an earlier pair may have changed
      // either object.
      if (!Active(first) || !Active(second)) continue;
      if (first.status[kSideIndex] == second.status[kSideIndex]) continue;
      if (!Touching(*first.character, first, *second.character, second)) continue;
      // Noted before the slots run, so ResolveDefeats() can pass the latest opponent to slot 2.
      lastOpponent_[a] = &second;
      lastOpponent_[b] = &first;
      RunSlot(first, &second, 1);
      RunSlot(second, &first, 1);
    }
  }
}

// An object whose HP ran out is defeated: slot 2 runs once, and its motion
// kind decides how it is thrown.
void CDoriBattle::ResolveDefeats() {
  for (int i = 0; i < kObjects; ++i) {
    DoriBattleObject& object = objects_[i];
    if (!Active(object) || object.status[kStatHp] > 0) continue;
    object.status[kStatHp] = 0;
    // State 2 takes the object out of Active(), which is what keeps slot 2 from running again on
    // later frames.
    object.state = 2;
    motion_[i].speedX = kThrowSpeed;
    motion_[i].speedY = -kThrowSpeed;
    // The opponent is null when the object was defeated without having touched anyone.
    RunSlot(object, lastOpponent_[i], 2);
  }
}

void CDoriBattle::ApplyPeriodicDamage() {
  // StepObjects() counts the frame up first, so the hits fall on frames 60, 120 and so on. HP that
  // runs out here is noticed by ResolveDefeats() on the next frame.
  if (frame_ % kDamageInterval != 0) return;
  for (int i = 0; i < kObjects; ++i) {
    DoriBattleObject& object = objects_[i];
    if (!object.inUse || object.character == nullptr || (object.flags & kBattleFlagPeriodicDamage) == 0) continue;
    CCharacterSkeleton& character = *object.character;
    const bool goesOn = character.OnHit(object.status, character.GetRideId(), 0);
    // Only the player's object drops the flag when OnHit() reports an end; the extras keep theirs.
    if (!goesOn && i == 0) object.flags &= ~kBattleFlagPeriodicDamage;
  }
}

void CDoriBattle::Move(DoriBattleObject& object, Motion& motion) {
  if (object.state == 2 && object.character != nullptr) {
    // Motion kind 0 throws the object up and away; kind 1 slides it along the ground.
    if (object.character->GetMotionKind() == 0) {
      // With both speeds at 40 this moves the object about 34.6 right and 20 up each frame.
      object.x += kThrowCos * motion.speedX;
      object.y += kThrowSin * motion.speedY;
    } else {
      object.x += motion.speedX;
    }
    // Gone means x below -256 or above 1536, or y below -256 or above 976. Sliding at 40 a frame
    // from x = 640, an object is gone on the 23rd frame, at 1560.
    const bool gone = object.x < -kRemoveMargin || object.x > kScreenWidth + kRemoveMargin ||
                      object.y < -kRemoveMargin || object.y > kScreenHeight + kRemoveMargin;
    // The player's object stays; only the pool's objects are taken away.
    if (gone && IndexOf(&object) > 0) object.state = 3;
    return;
  }
  if (motion.knocked != 0) {
    // Until the battle's own knock-back rules arrive, a knocked object slows
    // by half each frame and walks again once it has all but stopped.
    object.x += motion.speedX;
    object.y += motion.speedY;
    // A knock of strength 8 at angle 0 moves the object 8, 4, 2, 1 and 0.5, then stops with the
    // speed at 0.25: 15.5 in five frames.
    motion.speedX *= 0.5f;
    motion.speedY *= 0.5f;
    if (std::fabs(motion.speedX) < 0.5f && std::fabs(motion.speedY) < 0.5f) {
      motion = Motion{};
      if (object.state == 1) object.state = 0;
    }
  }
}

// Empties a slot and its entries in the parallel arrays. A character is deleted only if the battle
// made it; one passed to SetPlayer() is left to its owner.
void CDoriBattle::FreeObject(DoriBattleObject& object) {
  const int index = IndexOf(&object);
  if (index < 0) return;
  if (owned_[index] && object.character != nullptr) {
    object.character->ReleaseSprite();
    delete object.character;
  }
  owned_[index] = false;
  object = DoriBattleObject{};
  motion_[index] = Motion{};
  lastOpponent_[index] = nullptr;
  // Slots are reused, so a link left here would later name a different object as the opponent.
  for (DoriBattleObject*& opponent : lastOpponent_) {
    if (opponent == &object) opponent = nullptr;
  }
}
