// CPrincessFeature: the base of the one feature a princess stage may have (a boss, an endless stream, a monster), the operations through which the battle and the control scripts drive it.
#pragma once

#include <cstdint>

#include "runtime/util/Geometry.h"

class CDrawMgr;
struct DrawPacket;

class CPrincessFeature {
 public:
  // Request fields cleared; registered as the running root's feature, so
  // there is at most one per battle.
  CPrincessFeature();
  // Clears the root's feature when it is still this one.
  virtual ~CPrincessFeature();
  CPrincessFeature(const CPrincessFeature&) = delete;
  CPrincessFeature& operator=(const CPrincessFeature&) = delete;

  // Once a frame from the battle.
  virtual void Update() {}
  // From the battle's draw pass.
  virtual void Draw(CDrawMgr* manager, DrawPacket* packet, DrawPacket* shadow) {
    (void)manager;
    (void)packet;
    (void)shadow;
  }
  // Starts moving the feature's body to the position at the speed.
  virtual void MoveTo(const Vec2& position, float speed) {
    (void)position;
    (void)speed;
  }
  // True while such a move is under way; the sets and the HUD hold still then.
  virtual bool IsMoving() const { return false; }
  // Switches the feature's action on or off.
  virtual void SetActive(bool on) { (void)on; }
  virtual void SetAngle(float radians) { (void)radians; }
  // Keeps the five values for the feature's next update and raises requested.
  virtual void Setup(const Vec2& position, int32_t mode, float a, float b, float c);
  // Fires the feature's action once.
  virtual void Trigger() {}
  // The feature's reference point.
  virtual Vec2 GetPosition() const { return {}; }

  // ---- the last Setup, which the feature consumes ----
  bool requested = false;
  Vec2 requestPos;
  int32_t requestMode = 0;  // meaningful only after a Setup
  float requestA = 0.0f;
  float requestB = 0.0f;
  float requestC = 0.0f;
};

// The running root's feature, or null without a root or a feature.
CPrincessFeature* GetPrincessFeature();
// Whether the running root's feature is moving; false without one.
bool IsPrincessFeatureMoving();
