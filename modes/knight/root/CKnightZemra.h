// CKnightZemra: the knight mode's root scene on layer 1, loading and holding what the mode's sub-scenes share.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/knight/root/KnightRecords.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/save/KnightSaveRecord.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "world/unit/CUnitTblReader.h"

// Everything the mode's sub-scenes share is a public field: they find the root
// as layer 1's scene (Running) and keep it.
class CKnightZemra : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 18;
  static constexpr uint32_t kOwnerId = 0x20000;  // every drawable the mode's scenes make
  static constexpr int kLoadingSceneId = 84;
  static constexpr int kNamingSceneId = 57;
  static constexpr int kStageSelectSceneId = 58;
  static constexpr int kBattleSceneId = 60;
  // The tables, in load order.
  enum Table : int {
    kStageTable = 0,     // "KnightMapsetting.dat"
    kEventListTable = 1,  // "KnightEvent.dat"
    kKnightAnimTable = 2,
    kPriestAnimTable = 3,
    kGreardAnimTable = 4,
    kBullwoodAnimTable = 5,
    kRoseaAnimTable = 6,
    kToolTable = 7,  // "knightToolTbl.dat"
    kTableCount = 8,
  };
  static constexpr int kTools = 5;
  static constexpr int kToolNameSize = 32;
  static constexpr const char* kUnitTableFile = "KnightUnitTbl.dat";
  static constexpr const char* kModePack = "res\\texture\\kishiTex\\kishiTex.bin";
  static constexpr const char* kLanguageSheetPrefix = "res\\texture\\kishiTex\\kishi_";
  // Text slots 27 to 32: the six lines the knight scenes write and the root draws.
  static constexpr int kFirstLineSlot = 27;
  static constexpr int kLineSlots = 6;
  static constexpr int kFadeInFrames = 10;
  enum StartStep : int32_t { kRequestLoading = 0, kWaitLoading = 1, kLoadTextures = 2, kIdle = 3 };

  // The real-time list a battle loads from its stage row.
  struct RttHolder {
    uint8_t loaded = 0;
    CRealTimeTable table;
    int32_t cursor = 0;
    int32_t lastTime = 0;
  };

  // The root while layer 1 runs scene 18, else null.
  static CKnightZemra* Running();

  CKnightZemra();
  ~CKnightZemra() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // The stage table's row n, or null outside the table.
  const KNIGHT_MAPSETTING* StageRow(int n) const;
  int StageRowCount() const;
  // The save record's entry of the current stage, or null without one or for a
  // stage number outside 0..29.
  KnightStageEntry* CurrentStageEntry();
  // The tool table's rows; null outside it.
  const tagKnightToolBox* ToolRow(int n) const;
  int ToolRowCount() const;
  // A trap level 0..4 of the save record, read as 0..3 (a level outside counts as the nearest end).
  int32_t TrapLevel(int trap) const;

  std::unique_ptr<CCscvTable[]> tables;
  std::unique_ptr<RttHolder> rtt;
  std::unique_ptr<CUnrealTimeTable> stageUtt;
  std::unique_ptr<CUnitTblReader> unitTable;
  KnightSaveRecord* progress = nullptr;
  const KNIGHT_MAPSETTING* currentStage = nullptr;
  int32_t trapBonusA = 0;  // added to the knight's max HP
  int32_t trapBonusB = 0;  // added to his stamina
  char toolNames[kTools][kToolNameSize] = {};
  int16_t toolIcons[kTools] = {};
  int32_t toolCount = 0;
  const UnitRecord* makableTools[kTools] = {};
  int32_t makableToolCount = 0;
  int32_t playFrames = 0;
  uint8_t knockOutCount = 0;
  int32_t startStep = kRequestLoading;

 private:
  void LoadTables();
  // The unit table, the tables, the mode's pack and language sheet, then the first sub-scene.
  void LoadTextures();
  static void ResetCamera();
};
