// CPrincessGoddess: the figure who sells time to the princess - she flies in while the princess stands on her tile, hovers over her, takes up to eight offerings at once and flies off when no longer wanted.
#pragma once

#include <cstdint>

#include "modes/princess/sets/PrincessObjectPool.h"
#include "modes/princess/sprites/PrincessSprite.h"
#include "runtime/util/Geometry.h"

class CDrawMgr;

// What the goddess asks of the princess and the map. The defaults stand for a
// battle without a princess (at the origin) and read the registered map view
// (a horizontal stage with the camera at the origin without one).
class PrincessGoddessLinks {
 public:
  virtual ~PrincessGoddessLinks() = default;
  virtual Vec2 PrincessPosition() const { return {}; }
  // How far the scroll carried the princess this frame.
  virtual Vec2 ScrollStep() const;
  virtual Vec2 CameraCentre() const;
  // 0 right, 1 left, 2 down, 3 up.
  virtual int ScrollDirection() const;
  virtual void PlaySound(int number);
};

struct PrincessOffering : PrincessSprite {
  PrincessOffering* prev = nullptr;
  PrincessOffering* next = nullptr;
  int32_t list = 0;  // 0 free, 1 flying
};

class CPrincessGoddess {
 public:
  enum State : int32_t { kAway = 0, kPresent = 1, kLeaving = 2 };
  static constexpr int kOfferings = 8;
  static constexpr int32_t kHeadUnitId = 284;
  static constexpr int32_t kOfferingUnitId = 265;
  static constexpr int kOfferingSound = 35;
  static constexpr float kHoverHeight = 100.0f;
  static constexpr int32_t kHaloTexture = 71;

  // Every offering free; registered in the root when one runs.
  explicit CPrincessGoddess(PrincessGoddessLinks* links = nullptr);
  virtual ~CPrincessGoddess();
  CPrincessGoddess(const CPrincessGoddess&) = delete;
  CPrincessGoddess& operator=(const CPrincessGoddess&) = delete;

  void SetLinks(PrincessGoddessLinks* links);

  // Stage start: away, not wanted, no offering flying, her sprite afresh.
  void Reset();
  void Update();
  // One purchase: an offering rises from the princess (none when eight fly).
  void React();
  void Draw(DrawPacket* packet, CDrawMgr* manager, DrawPacket* shadow);

  State GetState() const { return state_; }
  const PrincessSprite& Head() const { return head_; }
  const PrincessList<PrincessOffering>& Flying() const { return lists_[1]; }

  // Written every frame by the princess's movement: she stands on a goddess
  // tile with gold enough.
  uint8_t presenceRequest = 0;

 private:
  bool Horizontal() const;
  void Enter();
  void Hover();
  void StartLeaving();
  void Leave();
  void MoveOfferings();
  void Release(PrincessOffering* offering);

  PrincessList<PrincessOffering> lists_[2];
  PrincessOffering records_[kOfferings];
  PrincessSprite head_;
  State state_ = kAway;
  Vec2 leaveDirection_;
  float leaveSpeed_ = 0.0f;
  PrincessGoddessLinks* links_;
};
