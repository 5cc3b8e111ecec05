// PriestCtrl: the sage's control record in the knight battle: her chant, walks, being led, lifted and carried off, and her HUD.
#pragma once

#include <cstdint>

#include "world/action/CToviActionEngine.h"

class CAnimeSlot;
class CKnightZemra;
class CUnitTblReader;
struct KnightCtrl;

// The battle owns it; her actor links it as its controller.
struct PriestCtrl : public ActorController {
  // Request kinds; each is refused while its refusal bit is set.
  static constexpr int32_t kRefuseCome = 1;
  static constexpr int32_t kRefuseHand = 2;
  static constexpr int32_t kRefuseSetDown = 4;
  static constexpr int32_t kRefuseLift = 8;
  static constexpr int32_t kAllRefusals = 0x3F;
  // States the others request or test.
  static constexpr int32_t kStand = 3;
  static constexpr int32_t kCome = 6;
  static constexpr int32_t kHand = 9;
  static constexpr int32_t kLift = 12;
  static constexpr int32_t kCarriedOff = 18;
  static constexpr int32_t kCarriedOffEnd = 20;
  static constexpr int32_t kInvulnerableFrames = 60;
  static constexpr int32_t kSetBackMs = 5000;

  ActionActor* actor = nullptr;
  CAnimeSlot* anim = nullptr;
  uint8_t walking = 0;
  float destX = 0.0f;
  float destY = 0.0f;
  int32_t walkFrames = 0;
  int32_t timerSteps = 0;  // 0, 1 or 2 this frame
  int32_t lives = 0;
  int32_t invulnerable = 0;
  uint8_t placed = 0;
  uint8_t requestPending = 0;
  int32_t state = 0;
  int32_t requestedState = kStand;
  KnightCtrl* knight = nullptr;
  CKnightZemra* root = nullptr;
  CUnitTblReader* unitTable = nullptr;
  CToviActionEngine* engine = nullptr;
  int32_t refusals = 0;
  int32_t motionMode = 0;  // 0 chanting, 1 walking, 2 lifted, 4 swinging
};

void Priest_Init(PriestCtrl* sage, ActionActor* actor, CKnightZemra* root, CUnitTblReader* units,
                 CToviActionEngine* engine, KnightCtrl* knight, CAnimeSlot* anim);
void Priest_Update(PriestCtrl* sage);
void Priest_SetMotion(PriestCtrl* sage, const char* motion);
// A request of kind (kRefuse*) for a state; false, and nothing requested, while refused.
bool Priest_Request(PriestCtrl* sage, int32_t kind, int32_t state);
// The engine's hit callback asks: 1 lets the hit go on, 0 ends it.
int Priest_OnHit(PriestCtrl* sage, ActionActor* other);
void Priest_OnAnimEvent(CAnimeSlot* slot, int event, uintptr_t sage);
void Priest_Draw(PriestCtrl* sage);
