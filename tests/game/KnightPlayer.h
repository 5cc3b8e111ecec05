// KnightPlayer: the knight's mode on the sample data at the keys: into the mode from the mode select, and the moves of a battle, read off the screens it is on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightRecords.h"
#include "platform/input/KeyTable.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/util/cMovableNode.h"
#include "tests/game/PlayThroughRun.h"
#include "world/action/CToviActionEngine.h"

class KnightPlayer : public heroquestrun::PlayThroughRun {
 protected:
  static constexpr int kSceneModeSelect = 8;
  static constexpr int kKnightRow = 3;
  static constexpr int kPause = compat::input::kVkReturn;
  static constexpr int kTile = CKnightBattle::kTileSize;
  // The sample map's column the knight crosses into the foes' half.
  static constexpr int kAreaColumn = 11;
  static constexpr int kBannerFrames = 80;
  static constexpr int kSceneNaming = 57;
  static constexpr int kSceneTrapMaking = 59;
  static constexpr int kSceneRetry = 63;
  static constexpr int kSceneTotalResult = 65;
  static constexpr int kSceneAutoSave = 107;
  static constexpr int kSceneTitleHost = 10;

  // The classic look, where the mode select starts the mode's own root; the
  // texts are scanned every fourth frame, as a text stays up far longer.
  void BeginKnightRun(std::vector<uint8_t> cloudSave) {
    hgtest::HeadlessOptions options;
    options.cloudSave = std::move(cloudSave);
    options.stats["GameTaste"] = 1;
    BeginRun(std::move(options), 4);
  }

  bool Idle() const { return !CPostSeq::FadeRunning(); }
  CKnightBattle* Battle() const { return SubScene<CKnightBattle>(); }
  // Free play: no script, no banner holding the battle, no fade.
  bool Playing() const {
    const CKnightBattle* battle = Battle();
    return battle != nullptr && battle->state == CKnightBattle::kStatePlay && battle->wait == 0 &&
           !battle->ScriptOrChoice() && Idle();
  }
  float KnightX() const { return Battle()->knight->actor->positionNode->x; }

  // Three modes cleared: the mode select's fourth row and the normal
  // difficulty start the mode's root; ends when layer 2 runs a scene of the
  // mode that is done fading in.
  void ComeToTheMode() {
    ASSERT_TRUE(Press([&] { return SceneOn(2) == kSceneModeSelect && Idle(); }, 4000, 20)) << "to the mode select";
    Game().Frames(20);
    for (int row = 0; row < kKnightRow; ++row) Tap(compat::input::kVkDown);
    Tap(kDecide);
    Game().Frames(20);
    Tap(kDecide);
    ASSERT_TRUE(Wait(
        [&] {
          const int scene = SceneOn(2);
          return (scene == CKnightBattle::kSceneId || scene == kSceneNaming ||
                  scene == CKnightBattle::kStageSelectScene) &&
                 SceneOn(1) == CKnightZemra::kSceneId;
        },
        1500))
        << "the mode select starts the knight's mode";
  }
  // A knight who has played comes straight into the first battle.
  void ComeToTheBattle() {
    ComeToTheMode();
    if (HasFatalFailure()) return;
    ASSERT_EQ(SceneOn(2), CKnightBattle::kSceneId) << "the battle of the first stage";
  }

  // How the knight plays a battle: at the sage's side, tackling whatever
  // comes for her; or off to the far corner, leaving her to the foes.
  enum class Plan { kGuard, kLeave };

  // Plays the battle until it asks layer 2 for another scene; returns that
  // scene (0 when none came within the frames).
  int PlayBattle(Plan plan, const std::function<void(int frame)>& along = {}, int maxFrames = 6000) {
    const size_t asked = Asked(2).size();
    const int action = KeyTable()[logical_key::kCancel].key;
    int frame = 0;
    Wait(
        [&] {
          if (Asked(2).size() > asked) return true;
          ReleaseKeys();
          if (along) along(frame);
          ++frame;
          if (!Playing()) return false;
          const cMovableNode& knight = *Battle()->knight->actor->positionNode;
          const cMovableNode& sage = *Battle()->sage->actor->positionNode;
          float goalX = kLeaveCorner[0];
          float goalY = kLeaveCorner[1];
          if (plan == Plan::kGuard) {
            const ActionActor* foe = FoeNear(sage.x, sage.y, kGuardRadius);
            goalX = foe != nullptr ? foe->positionNode->x : sage.x + kGuardOffset;
            goalY = foe != nullptr ? foe->positionNode->y : sage.y;
            Game().Input().SetKey(action, foe != nullptr && frame % kTackleBeat == 0);
          }
          Steer(knight.x, knight.y, goalX, goalY);
          return false;
        },
        maxFrames);
    ReleaseKeys();
    return Asked(2).size() > asked ? Asked(2)[asked] : 0;
  }

  // How many times layer 2 was asked for the scene.
  int AskedFor(int scene) const {
    const std::vector<int> all = Asked(2);
    return static_cast<int>(std::count(all.begin(), all.end(), scene));
  }
  static constexpr float kGuardRadius = 160.0f;
  static constexpr float kGuardOffset = 28.0f;
  static constexpr int kTackleBeat = 12;
  static constexpr float kLeaveCorner[2] = {720.0f, 470.0f};

  void ReleaseKeys() {
    const int action = KeyTable()[logical_key::kCancel].key;
    for (int key : {int(compat::input::kVkUp), int(compat::input::kVkDown), int(compat::input::kVkLeft),
                    int(compat::input::kVkRight), action}) {
      Game().Input().SetKey(key, false);
    }
  }
  void Steer(float x, float y, float goalX, float goalY) {
    constexpr float kNear = 4.0f;
    if (goalX > x + kNear) Game().Input().SetKey(compat::input::kVkRight, true);
    if (goalX < x - kNear) Game().Input().SetKey(compat::input::kVkLeft, true);
    if (goalY > y + kNear) Game().Input().SetKey(compat::input::kVkDown, true);
    if (goalY < y - kNear) Game().Input().SetKey(compat::input::kVkUp, true);
  }
  // The nearest walking foe within radius of the point, or null.
  const ActionActor* FoeNear(float x, float y, float radius) const {
    const ActionActor* nearest = nullptr;
    float best = radius * radius;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
      const ActionActor& actor = Battle()->engine->Actor(i);
      if (actor.active == 0 || actor.unit == nullptr || actor.positionNode == nullptr || actor.hp <= 0) continue;
      if ((actor.unit->kind & (knightkind::kWalkers | knightkind::kBigFoe)) == 0 ||
          actor.unit->category == knightcategory::kDizzyBody) {
        continue;
      }
      const float dx = actor.positionNode->x - x;
      const float dy = actor.positionNode->y - y;
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        nearest = &actor;
      }
    }
    return nearest;
  }

  // Layer 2's scenes from the root's loading scene on, without the empty scene between them.
  std::vector<int> ModeScenes() const {
    std::vector<int> asked = Asked(2);
    asked.erase(asked.begin(), std::find(asked.begin(), asked.end(), CKnightZemra::kLoadingSceneId));
    asked.erase(std::remove(asked.begin(), asked.end(), 1), asked.end());
    return asked;
  }
};
