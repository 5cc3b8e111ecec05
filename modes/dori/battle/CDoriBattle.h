// CDoriBattle: the hero battle: the actor pool, monster entries and teams, actor motion and contacts, and the per-frame driving of the action slots.
#pragma once

#include <cstdint>

#include "modes/dori/battle/BattleActor.h"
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

  // Where enemies stand: formation place p starts at ((p + 9) x 32) authored pixels.
  static constexpr float kAuthoredScale = 0.375f;
  static constexpr float kGroundY = 206.0f / kAuthoredScale;
  static constexpr int kTeamPlaces = 16;
  // A knocked-back actor walks again once this close to the ground line.
  static constexpr float kLandingReach = 16.0f;
  // Attribute bit of a neutral object: never separated, outside win and loss.
  static constexpr int32_t kNeutralBit = 0x80;

  // Values the battle reads from the hero balance table; the defaults keep a
  // battle without a game state moving.
  struct Tuning {
    float speedFactor = 1.0f;      // row 17
    float recoveryDivisor = 1.0f;  // row 30 column 3
    int32_t dashPeriod = 1;        // row 35 column 2
    float groundLine = kGroundY;   // the shared bounce wall
    float frameRate = 60.0f;
  };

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

  // The object table the monster entries come from, the action table their
  // programs run and the stage's monster teams.
  void SetTables(CCscvTable* objectTable, CCscvTable* actionTable, const CCscvTable* monsterTeams = nullptr);
  void SetTuning(const Tuning& tuning);
  const Tuning& GetTuning() const { return tuning_; }

  // Makes the enemies of row `team` of the monster-team table in free pool
  // slots; a team outside the table makes none. Answers how many were made.
  int SpawnMonsterTeam(int team);
  // An enemy (team 2) or an ally object from an object row at formation place
  // `place`; its rewards count towards the sums when it is an enemy.
  BattleActor* SpawnEnemy(DoriBattleObject* slot, int place, int team, const DoriMonsterEntry* entry);
  int32_t ExpSum() const { return expSum_; }
  int32_t GoldSum() const { return goldSum_; }

  BattleActor& Actor(int i) { return objects_[i]; }
  BattleActor& Hero() { return objects_[0]; }

  // --- actor motion ---
  // The handler of the actor's state: walk, knock-back or fall.
  void StepActor(BattleActor& actor);
  // Dash bookkeeping; true when the actor moves at double speed this frame.
  bool DashStep(BattleActor& actor);
  void SetDash(bool on);
  void SetEscape(bool on);
  void SetNoEscape(bool on) { noEscape_ = on; }
  bool NoEscape() const { return noEscape_; }
  // Whether the two actors' hit rectangles overlap.
  static bool CheckHit(BattleActor& a, BattleActor& b);
  // Pushes touching actors apart by shares of the overlap that follow their forward speeds.
  void Separate(BattleActor& a, BattleActor& b);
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

  void WalkStep(BattleActor& actor);
  void KnockBackStep(BattleActor& actor);
  void FallStep(BattleActor& actor);
  void RunMotionSlot(BattleActor& actor) { RunSlot(actor, nullptr, 0); }

  BattleActor objects_[kObjects];
  Motion motion_[kObjects];
  bool owned_[kObjects] = {};  // whether the battle made (and deletes) the object's character
  DoriBattleObject* lastOpponent_[kObjects] = {};
  CCscvTable* objectTable_ = nullptr;
  CCscvTable* actionTable_ = nullptr;
  const CCscvTable* monsterTeams_ = nullptr;
  Tuning tuning_;
  int32_t expSum_ = 0;
  int32_t goldSum_ = 0;
  bool noEscape_ = false;
  int frame_ = 0;
  int netCommandsTaken_ = 0;
};
