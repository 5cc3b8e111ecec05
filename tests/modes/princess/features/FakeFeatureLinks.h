// FakeFeatureLinks: feature links over a small table of enemies that plays the enemy set's part (making, hit points, defeat, the callback's messages) and records what the features asked of the battle.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modes/princess/features/PrincessFeatureLinks.h"

namespace princesstest {

// One slot of the fake enemy set. The enemy refers to its sprite by pointer, so that pointer has
// to lead to the sprite of the same slot whenever the slot is reset or refilled.
struct FakeFeatureEnemyRecord {
  PrincessSprite sprite;
  PrincessFeatureEnemy enemy;
  int32_t hitPoints = 0;
  // RunEnemies moves a slot through these in order, at most one step a run: waiting, in play,
  // exiting, then free for the next spawn.
  enum Where { kFree, kWaiting, kInPlay, kExiting } where = kFree;
};

class FakeFeatureLinks : public PrincessFeatureLinks {
 public:
  static constexpr int kRecords = 64;

  FakeFeatureLinks() {
    for (auto& r : records) r.enemy.sprite = &r.sprite;
  }

  // The request is noted before anything can refuse it, so spawnedUnits counts refused requests
  // too. The first free slot is used; null comes back when freeLeft is 0 or all 64 slots are
  // taken.
  PrincessFeatureEnemy* SpawnEnemy(int32_t unitId, const Vec2& at) override {
    spawnedUnits.push_back(unitId);
    if (freeLeft == 0) return nullptr;
    for (auto& r : records) {
      if (r.where != FakeFeatureEnemyRecord::kFree) continue;
      // A negative freeLeft stays as it is and so sets no limit, while a positive one counts down
      // to the 0 that refuses the next request.
      if (freeLeft > 0) --freeLeft;
      // The whole slot is reset first, so no callback or link of its last user survives. Copying
      // the template then overwrites the sprite pointer, which is why it is set again straight
      // after.
      r = FakeFeatureEnemyRecord{};
      r.enemy = unitTemplate;
      r.enemy.sprite = &r.sprite;
      r.enemy.unitId = unitId;
      // Pieces of a split share the template with their boss. Without this they would carry its
      // split values and split again when beaten.
      if (unitId == splitTemplateUnit) {
        r.enemy.splitUnit = 0;
        r.enemy.splitCount = 0;
      }
      r.sprite.x = at.x;
      r.sprite.y = at.y;
      r.sprite.scale = 2.0f;
      r.hitPoints = startHitPoints;
      r.where = FakeFeatureEnemyRecord::kWaiting;
      return &r.enemy;
    }
    return nullptr;
  }
  PrincessFeatureEnemy* SpawnFromSprite(int32_t unitId, const PrincessSprite& sprite) override {
    PrincessFeatureEnemy* e = SpawnEnemy(unitId, {sprite.x, sprite.y});
    // Copies the whole sprite over, so the position and the scale of 2 that SpawnEnemy set give
    // way to those of the source. The pointer itself is unchanged.
    if (e != nullptr) *e->sprite = sprite;
    return e;
  }
  int32_t HitPoints(const PrincessFeatureEnemy& enemy) const override { return Of(enemy).hitPoints; }
  void SetHitPoints(PrincessFeatureEnemy& enemy, int32_t points) override { Of(enemy).hitPoints = points; }
  void HitByArrows(PrincessFeatureEnemy& enemy) override {
    ++arrowHits;
    Of(enemy).hitPoints -= arrowDamage;
  }
  void TouchEscort(PrincessFeatureEnemy&) override { ++escortTouches; }
  bool CheckDefeat(PrincessFeatureEnemy& enemy, bool withDrops) override {
    ++defeatChecks;
    lastDefeatWithDrops = withDrops;
    return Of(enemy).hitPoints <= 0;
  }
  // Two ways to answer: with offScreenBeyond at 0 or below the plain offScreen switch decides,
  // otherwise the distance from the camera does. Both sides are squared, which saves the root; at
  // 400 the limit is 160000.
  bool IsOffScreen(const PrincessFeatureEnemy& enemy) const override {
    if (offScreenBeyond <= 0.0f) return offScreen;
    const float dx = enemy.sprite->x - camera.x;
    const float dy = enemy.sprite->y - camera.y;
    return dx * dx + dy * dy > offScreenBeyond * offScreenBeyond;
  }
  void DropArrowTarget(PrincessFeatureEnemy&) override { ++arrowTargetsDropped; }
  bool UpdateAI(PrincessFeatureEnemy& enemy) override {
    ++aiRuns;
    // Once true it stays true, so a test can ask after many frames whether the behaviour ever ran
    // on an enemy that still had its callback.
    aiSawCallback = aiSawCallback || enemy.callback != nullptr;
    enemy.sprite->x += aiStep.x;
    enemy.sprite->y += aiStep.y;
    return aiLeaves;
  }

  Vec2 PrincessPosition() const override { return princess; }
  RectF PrincessBox() const override { return princessBox; }
  void SetPrincessY(float y) override { princess.y = y; }
  int32_t ArrowLevel() const override { return arrowLevel; }
  void SetMarchHalt(bool halted) override { marchHalted = halted; }
  Vec2 CameraCentre() const override { return camera; }
  Vec2 ScrollStep() const override { return scroll; }
  int ScrollDirection() const override { return scrollDirection; }
  float RemainingScroll() const override { return remainingScroll; }
  bool ControlIdle() const override { return controlIdle; }
  void StopGate() override { gateStopped = true; }
  bool GateClosed() const override { return gateClosed; }
  void OpenGate() override { gateClosed = false; }
  void MakeTreasure(int32_t unitId, const Vec2& at, float, float) override {
    treasureUnit = unitId;
    treasureAt = at;
  }
  void Tint(const Vec2&, uint32_t colour, int32_t, float) override { tints.push_back(colour); }
  void SetEventFlag(int32_t flag) override { flags.push_back(flag); }
  void PlaySoundByName(const char* name) override { sounds.push_back(name); }
  void PlayBossMusic() override { ++bossMusic; }
  void PlayStageMusic() override { ++stageMusic; }
  void SetupSprite(int32_t, PrincessSprite*) const override {}
  void StepAnime(PrincessSprite*) const override {}

  // One frame of the enemy set for every owned enemy: waiting ones are asked
  // whether they enter, those in play behave, exiting ones are asked about
  // their exit and, once they have no callback, freed at once.
  void RunEnemies() {
    // Slots are walked in index order while callbacks may spawn. An enemy made in a later slot
    // than its maker is asked to enter in this same run; one made in an earlier slot waits for the
    // next run.
    for (auto& r : records) {
      PrincessFeatureEnemy* e = &r.enemy;
      switch (r.where) {
        case FakeFeatureEnemyRecord::kWaiting:
          // An enemy without a callback has nobody to hold it back and enters at once.
          if (e->callback == nullptr || e->callback(e, princessfeature::kMayEnter)) {
            r.where = FakeFeatureEnemyRecord::kInPlay;
          }
          break;
        case FakeFeatureEnemyRecord::kInPlay:
          // Here a missing callback means the opposite of the other two cases: the enemy simply
          // stays in play.
          if (e->callback != nullptr && e->callback(e, princessfeature::kBehave)) {
            r.where = FakeFeatureEnemyRecord::kExiting;
          }
          break;
        case FakeFeatureEnemyRecord::kExiting:
          // A callback that clears itself and returns false keeps the slot for this run; the next
          // run finds no callback and frees it.
          if (e->callback == nullptr || e->callback(e, princessfeature::kExitFrame)) {
            r.where = FakeFeatureEnemyRecord::kFree;
          }
          break;
        default: break;
      }
    }
  }
  int Count(FakeFeatureEnemyRecord::Where where) const {
    int n = 0;
    for (const auto& r : records) n += r.where == where ? 1 : 0;
    return n;
  }
  // Finds the slot by the address of the enemy, not by its values, so a copy of an enemy is not
  // recognised. Anything that is not in the table falls back to slot 0.
  FakeFeatureEnemyRecord& Of(const PrincessFeatureEnemy& enemy) const {
    for (auto& r : records) {
      if (&r.enemy == &enemy) return r;
    }
    return records[0];
  }

  // Mutable because the const members reach writable slots through Of. The array has a fixed size,
  // so enemy and sprite pointers handed out stay valid while slots are refilled.
  mutable std::array<FakeFeatureEnemyRecord, kRecords> records;
  PrincessFeatureEnemy unitTemplate;  // the unit values every new enemy starts with
  int32_t splitTemplateUnit = -1;     // enemies of this unit do not split again
  int32_t startHitPoints = 10;
  int freeLeft = -1;  // records the set will still hand out; -1 without a limit
  int32_t arrowDamage = 0;
  // Has an effect only while offScreenBeyond is 0 or less.
  bool offScreen = false;
  float offScreenBeyond = 0.0f;  // above 0: off screen farther than this from the camera
  // Edges are offsets from her position: at y 200 this box reaches from 192 to 208.
  RectF princessBox{-8.0f, -8.0f, 8.0f, 8.0f};
  int32_t arrowLevel = 0;
  bool gateClosed = true;
  bool aiLeaves = false;
  bool aiSawCallback = false;
  Vec2 aiStep;  // how far the kind's own behaviour moves an enemy a frame
  bool controlIdle = true;
  Vec2 princess{240.0f, 200.0f};
  Vec2 camera{240.0f, 135.0f};
  Vec2 scroll;
  int scrollDirection = 0;
  float remainingScroll = 0.0f;

  // Holds requests, not successes: a refused spawn is listed as well, which is how tests count
  // retries.
  std::vector<int32_t> spawnedUnits;
  std::vector<uint32_t> tints;
  std::vector<int32_t> flags;
  std::vector<std::string> sounds;
  int arrowTargetsDropped = 0;
  int arrowHits = 0;
  int escortTouches = 0;
  int defeatChecks = 0;
  bool lastDefeatWithDrops = false;
  int aiRuns = 0;
  bool marchHalted = false;
  bool gateStopped = false;
  int bossMusic = 0;
  int stageMusic = 0;
  int32_t treasureUnit = -1;
  Vec2 treasureAt;
};

}  // namespace princesstest
