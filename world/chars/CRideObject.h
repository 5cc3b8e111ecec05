// CRideObject: the mount a hero rides in the quest field, following its rider, lifting a flying rider and waiting where it was left.
#pragma once

#include <cstdint>

#include "world/chars/CCharacterSkeleton.h"
#include "world/chars/CharRecords.h"

class CDrawTex;
class DoriQuestRoot;
class cMovableNode;

class CRideObject : public CCharacterSkeleton {
 public:
  static constexpr int kNameSize = 32;
  // Ride sheets start at this texture slot, four rides per slot.
  static constexpr int kFirstSheetSlot = 57;
  static constexpr int kRidesPerSheet = 4;
  static constexpr float kCell = 128.0f;
  static constexpr float kColumnWidth = 384.0f;
  static constexpr float kBlockHeight = 512.0f;
  // A flying mount takes this many frames to rise fully or to land.
  static constexpr int kLiftFrames = 15;
  static constexpr float kFlyingLiftHeight = -100.0f;
  static constexpr float kFlyingZoomFactor = 0.56f;
  static constexpr float kKindOneRiderOffset = -40.0f;
  // A hero closer than this (squared pixels: 96 x 96) may board a flying ride.
  static constexpr float kBoardingReachSq = 9216.0f;
  // The press that boards a flying ride and asks it to land.
  static constexpr int kDecideButton = 7;
  // The scene mode of the battle, where walk frames run faster.
  static constexpr int kBattleSceneMode = 2;

  CRideObject();
  // Gives its drawable back to the pool, as the general characters do.
  ~CRideObject() override;

  // Overrides of the skeleton, in slot order.
  void Prepare(int group, uint32_t ownerId, int32_t extra) override;  // 1
  const char* GetName() override;                                     // 22

  // Added operations, slots 77 to 84.
  virtual void SetRideFrame();                                              // 77
  virtual void UpdateCarrying(cMovableNode* riderNode, int sceneMode);      // 78
  virtual void UpdateRiding(cMovableNode* riderNode, int sceneMode);        // 79
  virtual void InitFromItem(const DoriItemRow* item);                       // 80
  virtual int32_t GetRideValue();                                           // 81
  virtual void Mount();                                                     // 82
  virtual void Dismount();                                                  // 83
  virtual void DrawStanding(int32_t ignored, uint32_t colour, int32_t ignored2);  // 84

  // The hero mode's name for taking an item row.
  void SetItem(const DoriItemRow* item) { InitFromItem(item); }

  // Whether a hero standing at (x, y) may board now; near a flying ride
  // without the press it asks for the "GetOn" prompt instead.
  bool IsNear(float x, float y);

  // A flying mount being ridden is in the air (rising, up, or waiting to land).
  bool InFlight() const { return flyingLift != 0 && mounted != 0; }

  DoriQuestRoot* root = nullptr;
  CDrawTex* sprite = nullptr;
  int32_t rideId = -1;
  int32_t rideKind = -1;
  char rideName[kNameSize] = {};
  int32_t rideValue = 0;
  float lift = 0.0f;
  float liftHeight = 0.0f;
  float riderOffset = 0.0f;
  float zoomFactor = 0.0f;
  float zoomAmount = 1.0f;
  uint8_t flyingNear = 0;  // read by IsNear
  uint8_t flyingLift = 0;  // read by the lift logic
  uint8_t mounted = 0;
  uint8_t landingRequested = 0;
  uint8_t promptShown = 0;
  float promptX = 0.0f;
  float promptY = 0.0f;
  int32_t spriteNumber = 0;  // the item's graphic number

 private:
  // Steps 2 to 4 shared by carrying and riding; false when the update ends here.
  bool UpdateLift(cMovableNode* riderNode);
  // The sheet cell of a walk frame (-1 the standing column).
  void SetSheetCell(float walkFrame);
  // The "GetOn" prompt in its window at the prompt point.
  void DrawPrompt(bool classic);
};
