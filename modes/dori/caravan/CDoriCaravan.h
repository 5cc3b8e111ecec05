// CDoriCaravan: the travelling town met between stages, its arrival show with the stage's epilogue and its way on to the next stage or the world map.
#pragma once

#include <cstdint>

#include "modes/dori/caravan/EpilogueRecord.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/tables/MapSetting.h"

class CDoriZemra;
struct tagCscvTownTable;

class CDoriCaravan : public CSeqSkeleton {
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
  static constexpr int kMaxObjects = 48;
  static constexpr int kWagonKind = 4;
  static constexpr int kLeaveEntry = 5;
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
  // Where the street objects stand and how fast a thrown one rises.
  static constexpr float kStreetY = 420.0f;
  static constexpr float kLayoutScale = 0.375f;
  static constexpr float kLaunchSpeed = 15.0f / kLayoutScale;
  static constexpr float kDriftFrames = 60.0f;

  // One object along the street: a non-setting row of the town table.
  struct StreetObject {
    int32_t row = -1;  // index in the town table
    int32_t kind = 0;
    int32_t picture = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float landingY = 0.0f;
    uint8_t shown = 0;
    int32_t cell = 0;  // cells on from the object's own (the wagons' wheels)
  };

  CDoriCaravan();
  ~CDoriCaravan() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int PostUpdate() override;
  int Draw() override;

  // The leave entry: the destination kept, the fade-out started, the leaving flag set.
  bool LeaveTown(const char* destination);
  // Empties layers 3 and 4 and asks layer 2 for the next stage's field or the stage select.
  void GoNextStage();
  // The first row of the caravan's stage whose flag is -1 or set: its
  // non-empty lines in order. No row: no lines.
  void SelectEpilogue();
  // Objects in place, the street still, the root's controls back: the town.
  void FinishEpilogue();

  bool PhaseArrive();
  bool PhaseUnload();
  bool PhaseSkip();
  bool PhaseTown();

  // -- The data model. --
  CDoriZemra* root = nullptr;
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
  float streetScroll = kStartScroll;
  float textY = kScreenHeight;
  int32_t lineCount = 0;
  char lines[tagEpilogueMess::kLines][tagEpilogueMess::kLineSize] = {};
  StreetObject objects[kMaxObjects];
  int32_t objectCount = 0;
  int32_t wagon = -1;  // index in objects
  uint8_t leaving = 0;
  char destination[kDestinationSize] = {};

 private:
  // Finds the caravan's town, copies its objects and picks the next stage's record.
  bool SetUpStreet(const char* townName);
  void ChooseNextStage();
  float WagonZ() const { return wagon >= 0 ? objects[wagon].z : 0.0f; }
  const tagCscvTownTable* Row(int32_t index) const;
  void DrawOverlay(int32_t alpha) const;
  void DrawLines(uint32_t colour) const;
  void DrawObjects() const;
};
