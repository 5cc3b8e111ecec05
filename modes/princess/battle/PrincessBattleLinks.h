// PrincessBattleLinks: how the battle joins its objects - one small adapter per object answering that object's links from the battle's other parts, the script actors, and the bridge that lets a stage feature drive the enemy set's units.
#pragma once

#include <array>
#include <cstdint>

#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/control/PrincessCommands.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/features/PrincessFeatureLinks.h"
#include "modes/princess/gate/CPrincessGate.h"
#include "modes/princess/goddess/CPrincessGoddess.h"
#include "modes/princess/hud/CPrincessHUD.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"

class CPrincessBattle;

// What every adapter starts from: the battle whose parts it reads. The parts
// exist for the battle's whole life, the feature only when the stage has one.
class PrincessBattlePart {
 protected:
  explicit PrincessBattlePart(CPrincessBattle& battle) : battle_(battle) {}
  CPrincessBattle& battle_;
};

// An enemy unit as the arrows see it.
class PrincessBattleArrowTarget : public PrincessArrowTarget {
 public:
  PrincessEnemyUnit* unit = nullptr;
  Vec2 Position() const override { return unit->Position(); }
  RectF Box() const override { return unit->sprite.box; }
  float Height() const override { return unit->sprite.height; }
  float ArrowCosine() const override { return unit->arrowCosine; }
  bool Hidden() const override { return unit->hiddenTimer > 0; }
  bool Immortal() const override { return (unit->flags & PrincessEnemyUnit::kImmortal) != 0; }
  int16_t HitPoints() const override { return unit->hitPoints; }
  void SetHitPoints(int16_t hitPoints) override { unit->hitPoints = hitPoints; }
  void SetKnockBack(const Vec2& velocity) override { unit->knockBack = velocity; }
  bool Visible() const override { return unit->sprite.visible != 0 && unit->hiddenTimer <= 0; }
  float Depth() const override { return unit->sprite.z; }
};

class PrincessBattlePlayerLinks : public PrincessPlayerLinks, PrincessBattlePart {
 public:
  explicit PrincessBattlePlayerLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  RectF CentreLimits() const override;
  bool EventScroll() const override;
  void SetScrollTarget(const Vec2& target, bool jump) override;
  void GlideTo(const Vec2& target) override;
  bool ScrollArrived() const override;
  void UpdateScroll() override;
  int32_t RemainingDistance() const override;
  bool KnightsYell() const override;
  float TerrainSpeedFactor(uint32_t terrainBit) const override;
  void TerrainCallOut(uint32_t terrainBit) override;
  int32_t KnightCount() const override;
  bool LeadKnightAltFrame() const override;
  Vec2 GatePosition() const override;
  bool GateOpen() const override;
  void SetGateOpen(bool open) override;
  bool GateBlock(const Vec2& position, const RectF& box, Vec2* move) override;
  void GrowGateToView() override;
  void SetGoddessPresent(bool present) override;
  void GoddessReact() override;
  void TouchPrincessBox(const Vec2& position, const RectF& box) override;
  float ArrowAccumulator() const override;
  void SetArrowAccumulator(float value) override;
  float ArrowInterval() const override;
  void ChargeArrows(float amount) override;
  int32_t NextArrowRotation() override;
  float ArrowSpeed() const override;
  void SpawnArrow(const Vec2& at, const Vec2& velocity) override;
  void PlayShotSound() override;
  bool WinRequested() const override;
  void RequestWin() override;
  bool CoolDownRunning(int n) const override;
  int32_t Gold() const override;
  void SetGold(int32_t gold) override;
  int32_t ShownRemainingMs() const override;
  void SetRemainingMs(int32_t ms) override;
  void StopMusic() override;
  void PlaySound(int number) override;
  void PlaySoundNamed(const char* name) override;
};

class PrincessBattleArrowLinks : public PrincessArrowLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleArrowLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  bool StrongArrows() const override;
  bool FastCharge() const override;
  bool HasPrincess() const override { return true; }
  Vec2 PrincessPosition() const override;
};

class PrincessBattleEnemyLinks : public PrincessEnemyLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleEnemyLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  bool ControlIdle() const override;
  bool PrincessControllable() const override;
  Vec2 PrincessScrollStep() const override;
  void ReleaseArrowsIn(PrincessEnemyUnit* unit) override;
  void DefeatNearestKnights(const Vec2& at, int32_t count, int32_t remainsUnitId) override;
  uint32_t FrameCounter() const override;
};

class PrincessBattleKnightLinks : public PrincessKnightLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleKnightLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  Vec2 PrincessPosition() const override;
  float PrincessHeight() const override;
  RectF PrincessHitBox() const override;
  bool PrincessFree() const override;
  bool PrincessControllable() const override;
  bool PrincessInCharismaMode() const override;
  bool ScriptsDone() const override;
  bool FeatureMoving() const override;
  Vec2 ScrollStep() const override;
  RectF ScrollRange() const override;
  int32_t RemainingScroll() const override;
  bool SweepBlocked(const Vec2& position, const RectF& box, uint32_t mask) const override;
  Vec2 ClampByGate(const Vec2& position, const Vec2& move) const override;
  int32_t TerrainFreeCount() const override;
  int32_t GainBonusCount() const override;
  int32_t RemainingMs() const override;
  void MakeEffect(int32_t unitId, const Vec2& at) override;
};

class PrincessBattleGateLinks : public PrincessGateLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleGateLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  bool HasPrincess() const override { return true; }
  bool PrincessControllable() const override;
  void StartFinish() override;
};

class PrincessBattleGoddessLinks : public PrincessGoddessLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleGoddessLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  Vec2 PrincessPosition() const override;
};

class PrincessBattleTreasureLinks : public PrincessTreasureLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleTreasureLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  bool PrincessControllable() const override;
  Vec2 PrincessPosition() const override;
  RectF PrincessHitBox() const override;
  Vec2 ScrollMovement() const override;
  int32_t FormationCount() const override;
  int32_t Gold() const override;
  void SetGold(int32_t gold) override;
  void StopPrincessScroll() override;
};

class PrincessBattleGroupLinks : public PrincessGroupLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleGroupLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  PrincessGroupLink* SpawnLeader(int32_t unitId, const Vec2& at) override;
  PrincessGroupLink* SpawnMember(int32_t unitId, const Vec2& at) override;
  void AddGroupBonus(int32_t amount) override;
  RectF ViewRect() const override;
  void SpawnUnit(int32_t unitId, const Vec2& at) override;
};

class PrincessBattleHudLinks : public PrincessHudLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleHudLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  uint32_t FormationCount() const override;
  int32_t GroupBonus() const override;
  int32_t Gold() const override;
  float CharismaGauge() const override;
  bool Immortal() const override;
  int ReliefProgress(float* ratios, int capacity) const override;
  Vec2 PrincessPosition() const override;
  RectF ScrollRange() const override;
  bool MapReversed() const override;
  float ScrollSpeed() const override;
  bool ReverseEventTable() const override;
  uint32_t EventTablePosition() const override;
  void DrawEnemyMarkers(CDrawMgr* manager, DrawPacket* packet) override;
};

// The stage feature's view of the battle. Each enemy unit it takes from the
// enemy set has a feature record of the same pool index; the unit's handler
// hands the enemy set's questions to that record's callback.
class PrincessBattleFeatureLinks : public PrincessFeatureLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleFeatureLinks(CPrincessBattle& battle);
  ~PrincessBattleFeatureLinks() override;

  PrincessFeatureEnemy* SpawnEnemy(int32_t unitId, const Vec2& at) override;
  PrincessFeatureEnemy* SpawnFromSprite(int32_t unitId, const PrincessSprite& sprite) override;
  int32_t HitPoints(const PrincessFeatureEnemy& enemy) const override;
  void SetHitPoints(PrincessFeatureEnemy& enemy, int32_t points) override;
  bool UpdateAI(PrincessFeatureEnemy& enemy) override;
  void DropArrowTarget(PrincessFeatureEnemy& enemy) override;
  Vec2 PrincessPosition() const override;
  RectF PrincessBox() const override;
  void SetPrincessY(float y) override;
  void SetMarchHalt(bool halted) override;
  float RemainingScroll() const override;
  int32_t ArrowLevel() const override;
  void StopGate() override;
  bool GateClosed() const override;
  void OpenGate() override;

  // The feature record of a unit of the enemy set, or null.
  PrincessFeatureEnemy* RecordOf(const PrincessEnemyUnit* unit);
  PrincessEnemyUnit* UnitOf(const PrincessFeatureEnemy& enemy) const;

 private:
  // A freshly made unit handed to the feature: its record cleared over the
  // unit's sprite and values, the unit answering through the record.
  PrincessFeatureEnemy* Adopt(PrincessEnemyUnit* unit, int32_t unitId);
  static bool Dispatch(CPrincessEnemySet* set, PrincessEnemyUnit* unit, int phase);

  std::array<PrincessFeatureEnemy, CPrincessEnemySet::kUnits> records_{};
};

class PrincessBattleScriptActors : public PrincessScriptActors, PrincessBattlePart {
 public:
  explicit PrincessBattleScriptActors(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  bool PlayerPosition(Vec2* position) const override;
  void PlayerWalkTo(const Vec2& target, float speed) override;
  void StopPlayer() override;
  bool HasFeature() const override;
  Vec2 FeaturePosition() const override;
  void FeatureMoveTo(const Vec2& target, float speed) override;
  void FeatureSetActive(bool on) override;
  void FeatureSetAngle(float radians) override;
  void FeatureTrigger() override;
  void FeatureSetup(const Vec2& position, int32_t mode, float a, float b, float c) override;
  void GateRun(bool on, int32_t interval) override;
  Vec2 CameraCentre() const override;
};

// Every adapter of one battle, made before its parts and gone after them.
struct PrincessBattleLinks {
  explicit PrincessBattleLinks(CPrincessBattle& battle);

  CPrincessBattle& owner;
  PrincessBattlePlayerLinks player;
  PrincessBattleArrowLinks arrows;
  PrincessBattleEnemyLinks enemies;
  PrincessBattleKnightLinks knights;
  PrincessBattleGateLinks gate;
  PrincessBattleGoddessLinks goddess;
  PrincessBattleTreasureLinks treasures;
  PrincessBattleGroupLinks groups;
  PrincessBattleHudLinks hud;
  PrincessBattleFeatureLinks feature;
  PrincessBattleScriptActors actors;
  // The arrows' view of each enemy unit, by pool index; null for a unit not
  // of the battle's enemy set.
  std::array<PrincessBattleArrowTarget, CPrincessEnemySet::kUnits> targets{};

  PrincessBattleArrowTarget* TargetOf(const PrincessEnemyUnit* unit);
};
