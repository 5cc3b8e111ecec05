// PrincessPlayerFixture: a princess root with a control set, a fake map view and recording links around a princess, and helpers that bring her to the steerable part of a stage.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/root/PrincessServices.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/map/PrincessMapFixture.h"

namespace princessplayertest {

// The battle and its objects as plain values the test sets, and what the
// princess did to them, in order.
class RecordingLinks : public PrincessPlayerLinks {
 public:
  RectF CentreLimits() const override { return limits; }
  bool EventScroll() const override { return eventScroll; }
  void SetScrollTarget(const Vec2& target, bool jump) override {
    scrollTarget = target;
    jumped = jump;
  }
  void GlideTo(const Vec2& target) override { glideTarget = target, gliding = true; }
  bool ScrollArrived() const override { return arrived; }
  int32_t RemainingDistance() const override { return remaining; }

  bool KnightsYell() const override { return yell; }
  float TerrainSpeedFactor(uint32_t) const override { return terrainFactor; }
  void TerrainCallOut(uint32_t terrainBit) override { callOuts.push_back(terrainBit); }
  bool LeadKnightAltFrame() const override { return knightAltFrame; }
  int32_t KnightCount() const override { return knights; }

  Vec2 GatePosition() const override { return gate; }
  bool GateOpen() const override { return gateOpen; }
  void SetGateOpen(bool open) override { gateOpen = open; }
  // The gate's wall stops any move to the right of wallX.
  bool GateBlock(const Vec2& position, const RectF&, Vec2* move) override {
    if (position.x + move->x <= wallX) return false;
    move->x = wallX - position.x;
    return true;
  }
  void GrowGateToView() override { ++grown; }

  void SetGoddessPresent(bool present) override { goddessPresent = present; }
  void GoddessReact() override { ++goddessReactions; }

  float ArrowAccumulator() const override { return accumulator; }
  void SetArrowAccumulator(float value) override { accumulator = value; }
  float ArrowInterval() const override { return interval; }
  void ChargeArrows(float amount) override { accumulator += amount; }
  int32_t NextArrowRotation() override { return ++rotation; }
  float ArrowSpeed() const override { return arrowSpeed; }
  void SpawnArrow(const Vec2& at, const Vec2& velocity) override { arrows.push_back({at, velocity}); }
  void PlayShotSound() override { ++shotSounds; }

  bool WinRequested() const override { return win; }
  void RequestWin() override { win = true; }
  bool CoolDownRunning(int n) const override { return n >= 0 && n < 5 && coolDowns[n]; }
  int32_t Gold() const override { return gold; }
  void SetGold(int32_t value) override { gold = value; }
  int32_t ShownRemainingMs() const override { return remainingMs; }
  void SetRemainingMs(int32_t ms) override { remainingMs = ms; }
  void AddOffering(int32_t amount) override { offered += amount; }
  void StopMusic() override { ++musicStops; }
  void PlaySound(int number) override { sounds.push_back(number); }
  void PlaySoundNamed(const char* name) override { namedSounds.push_back(name); }
  int Random() override { return random; }

  struct Arrow {
    Vec2 at;
    Vec2 velocity;
  };
  RectF limits{240.0f, 135.0f, 1240.0f, 135.0f};
  bool eventScroll = false;
  Vec2 scrollTarget;
  bool jumped = false;
  Vec2 glideTarget;
  bool gliding = false;
  bool arrived = true;
  int32_t remaining = 1000;
  bool yell = false;
  float terrainFactor = 1.0f;
  int32_t knights = 0;
  std::vector<uint32_t> callOuts;
  bool knightAltFrame = false;
  float wallX = 1e9f;
  Vec2 gate{300.0f, 135.0f};
  bool gateOpen = false;
  int grown = 0;
  bool goddessPresent = false;
  int goddessReactions = 0;
  float accumulator = 0.0f;
  float interval = 1.0f;
  int32_t rotation = 0;
  float arrowSpeed = 10.0f;
  std::vector<Arrow> arrows;
  int shotSounds = 0;
  bool win = false;
  bool coolDowns[5] = {};
  int32_t gold = 0;
  int32_t remainingMs = 20000;
  int32_t offered = 0;
  int musicStops = 0;
  std::vector<int> sounds;
  std::vector<std::string> namedSounds;
  int random = 8192;  // an offset of 0
};

class PrincessPlayerFixture : public princessmaptest::PrincessMapFixture {
 protected:
  PrincessPlayerFixture() {
    ClearPrincessFlags(true);
    control_ = std::make_unique<CPrincessCtrlSet>();
    player_ = std::make_unique<CPrincessPlayer>(&links_);
  }
  // A test that plugs the princess into the control set's idle test unplugs her.
  ~PrincessPlayerFixture() override { SetPrincessIdlePeers({}); }

  CPrincessPlayer& Player() { return *player_; }
  CPrincessCtrlSet& Control() { return *control_; }

  // Init, then the departure demo and its walk skipped: she is hers to steer.
  void StartPlaying() {
    Player().Init();
    Player().departureDemo = false;
    Player().walk.Stop();
    Player().velocity = {};
  }
  // The fire bits held this frame; the bits not held before are pressed.
  void Hold(uint32_t bits) {
    Control().pressed |= bits & ~Control().held;
    Control().held = bits;
  }
  // Frames of the battle until the test holds, at most limit; the frames run.
  template <class Done>
  int RunUntil(Done done, int limit) {
    int frames = 0;
    while (frames < limit && !done()) {
      Player().Update();
      ++frames;
    }
    return frames;
  }

  RecordingLinks links_;
  princesstest::FakeMapView view_;
  std::unique_ptr<CPrincessCtrlSet> control_;
  std::unique_ptr<CPrincessPlayer> player_;
};

inline float Degrees(float radians) { return radians * 180.0f / 3.14159265f; }

}  // namespace princessplayertest
