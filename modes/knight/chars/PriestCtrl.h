// PriestCtrl: the sage's control record in the knight battle: her chant, walks, being led, lifted and carried off, and her HUD.
#pragma once

#include <cstdint>

#include "world/action/CToviActionEngine.h"

class CAnimeSlot;
class CGameTimer;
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
  // The chant's timer a hurt sets back; null: the running battle's.
  CGameTimer* timer = nullptr;
};

void Priest_Init(PriestCtrl* sage, ActionActor* actor, CKnightZemra* root, CUnitTblReader* units,
                 CToviActionEngine* engine, KnightCtrl* knight, CAnimeSlot* anim);
void Priest_Update(PriestCtrl* sage);
// The motion of that name with her facing's suffix ("_u", "_r", "_d", "_l");
// none for a zero facing. keepIfRunning leaves a motion of that name running.
void Priest_SetMotion(PriestCtrl* sage, const char* motion, bool keepIfRunning = false);
// A request of kind (kRefuse*) for a state; false, and nothing requested, while refused.
bool Priest_Request(PriestCtrl* sage, int32_t kind, int32_t state);
// The engine's hit callback asks: 1 lets the hit go on, 0 ends it.
int Priest_OnHit(PriestCtrl* sage, ActionActor* other);
void Priest_OnAnimEvent(CAnimeSlot* slot, int event, uintptr_t sage);
void Priest_Draw(PriestCtrl* sage);

// The state bodies the update runs (each true once it hands over).
// A walk leg towards the destination; done at it (32 px short), after the
// walk's frames, or when a request comes.
bool Priest_Walk(PriestCtrl* sage);
// Hand in hand: within 3 frames to 15 px from the knight; chants while within 16 px.
void Priest_WalkWithKnight(PriestCtrl* sage);
// Carried: on the knight's node, facing his way.
void Priest_FollowKnight(PriestCtrl* sage);
bool Priest_Lift(PriestCtrl* sage);
bool Priest_SetDown(PriestCtrl* sage);
// Held by her grabber; done (and dying) 60 frames after it took her.
bool Priest_CarriedOff(PriestCtrl* sage);
// The tile of a map layer at a pixel of the engine's map; false outside the map (or without one).
bool Priest_TileAt(const PriestCtrl* sage, int layer, float px, float py, int32_t* value);
// The chant set back by a hurt: 5000 ms given back, at most the full 30000.
void Priest_SetBackChant(PriestCtrl* sage);
