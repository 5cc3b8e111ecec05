// PrincessBattleLinks: how the battle joins its objects - one small adapter per object answering that object's links from the battle's other parts, the script actors, the effects' view of the battle, and the stage feature's hold on the enemy set's units.
#pragma once

#include <cstdint>
#include <string_view>

#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/control/PrincessCommands.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/features/PrincessFeatureLinks.h"
#include "modes/princess/gate/CPrincessGate.h"
#include "modes/princess/goddess/CPrincessGoddess.h"
#include "modes/princess/hud/CPrincessHUD.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"

// A forward declaration is enough here because the adapters only bind and store a reference to the
// battle. Any body that reaches into the battle needs its full definition, so it belongs in a
// source file; the few bodies written inline below either bind the reference or return a constant.
class CPrincessBattle;

// What every adapter starts from: the battle whose parts it reads. The parts
// exist for the battle's whole life, the feature only when the stage has one.
class PrincessBattlePart {
 protected:
  // Protected, so a bare part cannot be made on its own, only as the base of an adapter. It binds
  // the reference and reads nothing through it, which lets an adapter be built while the battle is
  // still being constructed.
  explicit PrincessBattlePart(CPrincessBattle& battle) : battle_(battle) {}
  // Not owned, and the battle has to outlive the adapter. Being a reference it can never be null
  // or pointed at another battle, and it also rules out assigning one adapter to another. A const
  // method may still change the battle through it, since const does not carry across a reference;
  // keeping the getters free of side effects is up to their bodies.
  CPrincessBattle& battle_;
};

// The links interface is a public base while PrincessBattlePart, with no access word, is a private
// one. Outside code can therefore hold this as PrincessPlayerLinks but cannot convert it to the
// part and get at the battle. The other adapters follow the same pattern.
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
  // The step goes in through a non-const pointer, so a caller should read it again after the call
  // as well as looking at the returned flag. The knights' ClampByGate takes its step by const
  // reference and returns the result instead.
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
  // This takes a whole total, not a difference. With 120 held, a gain of 30 means reading 120 and
  // setting 150. The treasure links offer the same pair, so a total read earlier and written back
  // late would wipe out a change made in between.
  void SetGold(int32_t gold) override;
  int32_t ShownRemainingMs() const override;
  void SetRemainingMs(int32_t ms) override;
  void AddOffering(int32_t gold) override;
  void StopMusic() override;
  void PlaySound(int number) override;
  // Takes a C string, unlike the enemies' PlaySoundByName, which takes a string_view.
  void PlaySoundNamed(const char* name) override;
};

class PrincessBattleArrowLinks : public PrincessArrowLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleArrowLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  bool StrongArrows() const override;
  bool FastCharge() const override;
  // A constant, because the princess is one of the parts that last as long as the battle. Arrow
  // code that asks first will always go on to use PrincessPosition.
  bool HasPrincess() const override { return true; }
  Vec2 PrincessPosition() const override;
};

class PrincessBattleEnemyLinks : public PrincessEnemyLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleEnemyLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  bool ControlIdle() const override;
  // The knight, gate and treasure adapters answer this question too. Keep all four in agreement,
  // or parts of one battle would disagree within a frame on whether she can be controlled.
  bool PrincessControllable() const override;
  Vec2 PrincessScrollStep() const override;
  void ReleaseArrowsIn(PrincessEnemyUnit* unit) override;
  void DefeatNearestKnights(const Vec2& at, int32_t count, int32_t remainsUnitId) override;
  uint32_t FrameCounter() const override;
  const PrincessSprite* PrincessBody() const override;
  float PrincessPushStrength() const override;
  // Hands back two values through pointers besides its flag, so the caller supplies storage for
  // both direction and speed. SetPrincessMotion takes the same pair by value and const reference.
  bool PrincessMotion(Vec2* direction, float* speed) const override;
  void SetPrincessMotion(const Vec2& direction, float speed) override;
  bool ArrowsHit(PrincessEnemyUnit& unit) override;
  bool TouchKnights(PrincessKnightFoe& foe) override;
  void AddCharisma(float value) override;
  float KnightBlowAwaySpeed() const override;
  void EmitEffect(int32_t type, const Vec2& at) override;
  bool SpawnEffect(int32_t unitId, const Vec2& at) override;
  void SpawnSheetEffect(const TexRect& source, int32_t texture, const Vec2& at, const Vec2& offset) override;
  void DropGold(int32_t gold, const Vec2& at, float height, float fallSpeed) override;
  void SpawnMapUnit(int32_t unitId, const Vec2& at) override;
  void AddScore(int32_t points) override;
  void PlaySound(int number) override;
  // A string_view need not end in a zero byte, so the body must not hand its data pointer to
  // something that expects a C string without copying it first.
  void PlaySoundByName(std::string_view name) override;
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
  void ResetPrincessCounter() override;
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
  // Returned by value, so the caller gets its own copy of the sighting and has to ask again to see
  // a later state.
  PrincessSighting Sighting() const override;
  void PushPrincessAway(const PrincessKnightFoe& foe) override;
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
  int32_t CycleTokens() const override;
  void SetCycleTokens(int32_t count) override;
  void StopPrincessScroll() override;
  void MarkLastEnemyList() override;
  void SpawnPowerUp(int32_t unitId, const Vec2& at) override;
};

class PrincessBattleGroupLinks : public PrincessGroupLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleGroupLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  PrincessGroupLink* SpawnLeader(int32_t unitId, const Vec2& at) override;
  PrincessGroupLink* SpawnMember(int32_t unitId, const Vec2& at) override;
  void AddGroupBonus(int32_t amount) override;
  RectF ViewRect() const override;
  // Returns nothing, unlike SpawnLeader and SpawnMember, so the group gets no link through which
  // to follow this unit.
  void SpawnUnit(int32_t unitId, const Vec2& at) override;
};

class PrincessBattleHudLinks : public PrincessHudLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleHudLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  // Unsigned here but signed in the treasure links. A negative count converted to this type would
  // wrap, -1 becoming 4294967295, so the value must be zero or more before it is returned.
  uint32_t FormationCount() const override;
  int32_t GroupBonus() const override;
  int32_t Gold() const override;
  float CharismaGauge() const override;
  float CharismaMaximum() const override;
  bool Immortal() const override;
  // Fills an array owned by the caller. The body must not write past capacity: with a capacity of
  // 4, only ratios[0] to ratios[3] may be touched.
  int ReliefProgress(float* ratios, int capacity) const override;
  Vec2 PrincessPosition() const override;
  RectF ScrollRange() const override;
  bool MapReversed() const override;
  float ScrollSpeed() const override;
  bool ReverseEventTable() const override;
  uint32_t EventTablePosition() const override;
  void DrawEnemyMarkers(CDrawMgr* manager, DrawPacket* packet) override;
};

// The stage feature's view of the battle. An enemy it takes is a unit of the
// enemy set, and the feature drives the record that unit carries; the set
// asks that record's callback what the unit does.
class PrincessBattleFeatureLinks : public PrincessFeatureLinks, PrincessBattlePart {
 public:
  explicit PrincessBattleFeatureLinks(CPrincessBattle& battle) : PrincessBattlePart(battle) {}

  // The feature receives the record and not the unit that carries it. The calls below take that
  // record back, and UnitOf finds the unit again from it, so the record has to stay the one inside
  // the unit; a copy made by the feature would not lead back to it.
  PrincessFeatureEnemy* SpawnEnemy(int32_t unitId, const Vec2& at) override;
  PrincessFeatureEnemy* SpawnFromSprite(int32_t unitId, const PrincessSprite& sprite) override;
  int32_t HitPoints(const PrincessFeatureEnemy& enemy) const override;
  void SetHitPoints(PrincessFeatureEnemy& enemy, int32_t points) override;
  void HitByArrows(PrincessFeatureEnemy& enemy) override;
  void TouchEscort(PrincessFeatureEnemy& enemy) override;
  bool CheckDefeat(PrincessFeatureEnemy& enemy, bool withDrops) override;
  void StepKnockBack(PrincessFeatureEnemy& enemy) override;
  void StepPursuit(PrincessFeatureEnemy& enemy) override;
  void StepShooting(PrincessFeatureEnemy& enemy) override;
  bool UpdateAI(PrincessFeatureEnemy& enemy) override;
  void DropArrowTarget(PrincessFeatureEnemy& enemy) override;
  Vec2 PrincessPosition() const override;
  RectF PrincessBox() const override;
  void SetPrincessY(float y) override;
  void SetMarchHalt(bool halted) override;
  // A float here, whereas the knights' RemainingScroll is a whole number, so the two can differ by
  // a fraction.
  float RemainingScroll() const override;
  int32_t ArrowLevel() const override;
  void StopGate() override;
  bool GateClosed() const override;
  void OpenGate() override;

  // The unit of the battle's enemy set whose record this is, or null.
  PrincessEnemyUnit* UnitOf(const PrincessFeatureEnemy& enemy) const;

 private:
  // A freshly made unit handed to the feature: its record cleared over the
  // unit's own sprite, with the unit's id and speed.
  PrincessFeatureEnemy* Adopt(PrincessEnemyUnit* unit, int32_t unitId) const;
};

// What the effects read of the battle and do to it: the freeze, the princess,
// the power levels (the battle's cool-downs) and a blast's damage.
class PrincessBattleEffectWorld : public PrincessEffectWorld, PrincessBattlePart {
 public:
  explicit PrincessBattleEffectWorld(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  bool InScriptedSequence() const override;
  bool PlayerHeld() const override;
  // Constant for the same reason as HasPrincess in the arrow and gate links.
  bool HasPlayer() const override { return true; }
  Vec2 PlayerPosition() const override;
  int32_t PowerLevel(int kind) const override;
  void SetPowerLevel(int kind, int32_t level) override;
  void DamageEnemiesAround(const Vec2& point, int32_t damage, float radius) override;
  // Takes no damage figure, unlike DamageEnemiesAround, so a blast's strength has no bearing on
  // what happens to the knights.
  void StrikeKnightsAround(const Vec2& point, float radius) override;
};

class PrincessBattleScriptActors : public PrincessScriptActors, PrincessBattlePart {
 public:
  explicit PrincessBattleScriptActors(CPrincessBattle& battle) : PrincessBattlePart(battle) {}
  bool PlayerPosition(Vec2* position) const override;
  void PlayerWalkTo(const Vec2& target, float speed) override;
  void StopPlayer() override;
  // A stage may have no feature, so this is the question to ask before relying on the Feature
  // calls that follow.
  bool HasFeature() const override;
  Vec2 FeaturePosition() const override;
  void FeatureMoveTo(const Vec2& target, float speed) override;
  void FeatureSetActive(bool on) override;
  // In radians: a quarter turn is about 1.5708, not 90.
  void FeatureSetAngle(float radians) override;
  void FeatureTrigger() override;
  void FeatureSetup(const Vec2& position, int32_t mode, float a, float b, float c) override;
  void GateRun(bool on, int32_t interval) override;
  Vec2 CameraCentre() const override;
};

// Every adapter of one battle, made before its parts and gone after them.
struct PrincessBattleLinks {
  // Runs before the battle's parts exist, so it may pass the battle on to each adapter but must
  // not call any adapter method that reads a part.
  explicit PrincessBattleLinks(CPrincessBattle& battle);

  // Members are built in the order declared here, whatever order an initialiser list gives, and
  // destroyed in reverse. The adapters hold only the battle and not one another, so a new one can
  // go anywhere in the list as long as the constructor passes it the battle.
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
  PrincessBattleEffectWorld effects;
  PrincessBattleScriptActors actors;
};
