// CDoriCaravan: the travelling town met between stages, its arrival show with the stage's epilogue and its way on to the next stage or the world map.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/dori/caravan/EpilogueRecord.h"
#include "modes/dori/town/CDoriTown.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/tables/MapSetting.h"

class OperateExpl;

class CDoriCaravan : public CDoriTown {
 public:
  static constexpr int kSceneId = 38;
  // The arrival's steps; a request with a zero low word goes straight to the town.
  enum Phase : int32_t { kArrive = 0, kUnload = 1, kSkip = 2, kTown = 3 };
  enum LeaveResult : int32_t { kStaying = 0, kNextStage = 1, kStageSelect = 2 };
  static constexpr const char* kNextStageDestination = "NEXT_STAGE";
  static constexpr const char* kMusic = "BGM_DORI_CARAVAN";
  static constexpr int kDecideKey = 5;
  static constexpr int kSkipKey = 11;
  static constexpr int kArriveFrames = 300;
  static constexpr int kUnloadFrames = 30;
  static constexpr int kMaxObjects = CDoriTown::kMaxObjects;
  static constexpr int kWagonKind = CDoriTown::kWagonRow;
  static constexpr int kLeaveEntry = CDoriTown::kEntryLeave;
  static constexpr int kDestinationSize = 256;
  static constexpr float kStartScroll = -500.0f;
  static constexpr float kScreenHeight = 720.0f;
  static constexpr float kLineHeight = 64.0f;
  static constexpr uint32_t kOverlayColour = 0x7F010101u;
  static constexpr uint32_t kOverlayOwner = 0x10003u;
  // Fade lengths at 60 frames per second.
  static constexpr int kQuickFadeFrames = 11;
  static constexpr int kArriveFadeFrames = 91;
  static constexpr int kLeaveFadeFrames = 16;
  // How fast a thrown object rises.
  static constexpr float kLayoutScale = 0.375f;
  static constexpr float kLaunchSpeed = 15.0f / kLayoutScale;
  static constexpr float kDriftFrames = 60.0f;
  static constexpr int kGuideKind = 25;
  static constexpr float kGuideDepth = 5000.0f;

  CDoriCaravan();
  ~CDoriCaravan() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  // The town's frame; without a caravan town the way on is chosen at once.
  int Update() override;
  int PostUpdate() override;
  int Draw() override;

  // The town's state 4: the phase's step, then the skip key.
  bool UpdateMain() override;
  // The leave entry: the destination kept, the fade-out started, the leaving flag set.
  bool LeaveTown(const char* label, const char* argument) override;
  // Empties layers 3 and 4 and asks layer 2 for the next stage's field or the stage select.
  virtual void GoNextStage();
  // The first row of the caravan's stage whose flag is -1 or set: its
  // non-empty lines in order. No row: no lines.
  void SelectEpilogue();
  // Objects in place, the street still, the root's controls back: the town.
  void FinishEpilogue();

  bool PhaseArrive();
  bool PhaseUnload();
  bool PhaseSkip();
  bool PhaseTown();

  // Where an object comes to rest after its throw.
  float LandingY(int object) const { return landingY_[object]; }
  // The first wagon among the street's objects, -1 when there is none.
  int32_t Wagon() const { return wagon; }

  // -- The data model. --
  int32_t phase = kArrive;
  int32_t leaveResult = kStaying;
  int32_t stageNumber = 0;
  uint8_t restoreEquipment = 0;
  uint8_t noCaravan = 0;
  // The record the next stage starts from; only a filled one is started.
  tagCscvMapSetting nextStageRecord = BareMapSetting(0);
  uint8_t nextStageFilled = 0;
  CCscvTable epilogue;
  int32_t unloadIndex = 0;
  int32_t counter = 0;
  int32_t limit = kArriveFrames;
  int32_t overlayAlpha = 255;
  float scrollSpeed = 0.0f;
  float textY = kScreenHeight;
  int32_t lineCount = 0;
  char lines[tagEpilogueMess::kLines][tagEpilogueMess::kLineSize] = {};
  int32_t wagon = -1;  // index among the town's objects
  uint8_t leaving = 0;
  char destination[kDestinationSize] = {};

 private:
  // Loads the stage's caravan town into the root's first town slot.
  bool LoadStreet(const char* townName);
  // Shows the wagons and hides the goods until they are unloaded.
  void PrepareObjects();
  // The next stage the result chose, found in the stage list.
  void ChooseNextStage();
  float WagonZ() const { return wagon >= 0 ? objects_[wagon].z : 0.0f; }
  // A wagon's wheels: its own cell, or one of the next two while it rolls.
  void SetWagonCell(TownObject& object, int32_t cellsOn);
  void DrawOverlay(int32_t alpha) const;
  void DrawLines(uint32_t colour) const;

  float landingY_[kMaxObjects] = {};
  float landingX_[kMaxObjects] = {};
  std::unique_ptr<OperateExpl> guide_;
};
