// CDoriBattle: the hero battle as far as its objects' action programs need it: the object pool, monster entries and the per-frame driving of the action slots.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"
#include "world/chars/CharRecords.h"
#include "world/chars/DoriPorts.h"

class CCharacterSkeleton;
class CCscvTable;

// A monster entry is a row of the mode's object table, found by its id.
struct DoriMonsterEntry {
  OBJECT_TBL row;
};
static_assert(sizeof(DoriMonsterEntry) == 124);

class CDoriBattle : public CSeqSkeleton, public DoriBattlePort {
 public:
  static constexpr int kObjects = 1 + kExtraObjects;  // the player's, then the extra slots
  // Frames between two periodic damage hits.
  static constexpr int kDamageInterval = 60;
  // The drawables of battle objects belong to the hero mode's owner.
  static constexpr uint32_t kObjectOwnerId = 0x10000;
  static constexpr int kObjectDrawGroup = 2;
  // How far off the screen a thrown object is taken away.
  static constexpr float kRemoveMargin = 256.0f;
  static constexpr float kThrowSpeed = 40.0f;

  // What the battle keeps of an object's motion beside its port record.
  struct Motion {
    float speedX = 0.0f;
    float speedY = 0.0f;
    uint8_t knocked = 0;
  };

  CDoriBattle();
  // Deletes the characters it made for its extra objects.
  ~CDoriBattle() override;

  int Update() override;

  // --- DoriBattlePort ---
  DoriBattleObject* PlayerObject() override { return &objects_[0]; }
  DoriBattleObject* ExtraObject(int i) override;
  DoriBattleObject* GetFreeObject() override;
  const DoriMonsterEntry* FindEntry(int32_t key) override;
  void CreateObject(DoriBattleObject* slot, int side, const DoriMonsterEntry* entry) override;
  void PlaceActor(DoriBattleObject* object) override;
  void KnockBack(DoriBattleObject* object, float strength, float angleRadians) override;

  // The object table the monster entries come from and the action table their programs run.
  void SetTables(CCscvTable* objectTable, CCscvTable* actionTable);
  // The player's object takes the character (not owned) and its status block, on side 1.
  void SetPlayer(CCharacterSkeleton* character);
  // One frame: network commands, slot 0 of every object, touches, defeats,
  // periodic damage, then motion and placement.
  void StepObjects();

  const Motion& MotionOf(const DoriBattleObject* object) const;
  int Frame() const { return frame_; }
  int NetCommandsTaken() const { return netCommandsTaken_; }

 private:
  // 0 the player's object, 1-128 the extras; -1 for anything else.
  int IndexOf(const DoriBattleObject* object) const;
  static bool Active(const DoriBattleObject& object) {
    return object.inUse && object.character != nullptr && (object.state == 0 || object.state == 1);
  }
  void RunSlot(DoriBattleObject& object, DoriBattleObject* other, int slot);
  void TakeNetCommands();
  void ResolveTouches();
  void ResolveDefeats();
  void ApplyPeriodicDamage();
  void Move(DoriBattleObject& object, Motion& motion);
  void FreeObject(DoriBattleObject& object);

  DoriBattleObject objects_[kObjects];
  Motion motion_[kObjects];
  bool owned_[kObjects] = {};  // whether the battle made (and deletes) the object's character
  DoriBattleObject* lastOpponent_[kObjects] = {};
  CCscvTable* objectTable_ = nullptr;
  CCscvTable* actionTable_ = nullptr;
  int frame_ = 0;
  int netCommandsTaken_ = 0;
};
