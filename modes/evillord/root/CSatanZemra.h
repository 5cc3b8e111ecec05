// CSatanZemra: the evil-lord mode's root scene on layer 1, loading and holding what the mode's sub-scenes share.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/evillord/root/ClassicModeRoot.h"
#include "modes/evillord/root/SatanRecords.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/save/SatanSaveRecord.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "world/unit/CUnitTblReader.h"

// Everything the mode's sub-scenes share is a public field: they find the root
// as layer 1's scene (Running) once, in their constructors, and keep it.
class CSatanZemra : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 16;
  static constexpr uint32_t kOwnerId = 0x40000;  // every drawable the mode's scenes make
  static constexpr int kLogLines = 3;
  static constexpr int kLogLineSize = 64;
  static constexpr int kLogFrames = 360;
  static constexpr int kStageTable = 0;      // tables[0]: "SatanMapsetting.dat"
  static constexpr int kEventListTable = 1;  // tables[1]: the current stage's event list
  static constexpr int kTableCount = 3;
  static constexpr int kLoadingSceneId = 82;
  static constexpr int kNamingSceneId = 47;
  static constexpr int kStageSelectSceneId = 55;
  static constexpr const char* kUnitTableFile = "UnitTbl.dat";
  static constexpr const char* kStageTableFile = "SatanMapsetting.dat";
  static constexpr const char* kCommonScriptFile = "Common_Satan_urtt.dat";
  static constexpr const char* kModePack = "res\\texture\\maouTex\\maouTex.bin";
  static constexpr const char* kLanguageSheetPrefix = "res\\texture\\maouTex\\maou_";
  // The message lines: slot 30 holds the newest, 27 to 29 stay empty here
  // and belong to the same six-row column the knight root draws.
  static constexpr int kFirstLogSlot = classicroot::kFirstLineSlot;
  static constexpr int kNewestLogSlot = 30;
  static constexpr int kLogSlotRows = classicroot::kLineRows;
  static constexpr const float (&kLogRowY)[kLogSlotRows] = classicroot::kLineRowY;
  static constexpr float kLogCentreX = 64.0f;
  static constexpr float kLogDepth = 10.0f;
  // Lines fade over their last frames: alpha 8 per frame left, at most 255.
  static constexpr int kLogFadeStep = 8;
  static constexpr int kFadeInFrames = 10;
  // The start-up steps Update walks through once.
  enum StartStep : int32_t { kRequestLoading = 1, kWaitLoading = 2, kLoadTextures = 3, kSettled = 4, kIdle = 5 };

  // The real-time list a battle loads from its stage row.
  struct RttHolder {
    uint8_t flag = 0;
    CRealTimeTable table;
    int32_t value0 = 0;
    int32_t value1 = 0;
  };

  // The root while layer 1 runs scene 16, else null.
  static CSatanZemra* Running();

  CSatanZemra();
  ~CSatanZemra() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // The message lines of the battle's message commands.
  void AddMessageLog(const char* text, int32_t value);
  void ClearMessageLog();

  // The stage table's row n, or null outside the table.
  const SATAN_MAPSETTING* StageRow(int n) const;
  int StageRowCount() const;
  // The progress record of the current stage, or null without one or for a
  // stage number outside 0..29.
  SatanStageProgress* CurrentProgress();
  // The alpha the message lines are drawn with while the timer shows them.
  static int LogAlpha(int32_t framesLeft);

  std::unique_ptr<CCscvTable[]> tables;
  std::unique_ptr<RttHolder> rtt;
  std::unique_ptr<CUnrealTimeTable> stageUtt;
  std::unique_ptr<CUnrealTimeTable> commonUtt;
  std::unique_ptr<CUnitTblReader> unitTable;
  int32_t logTimer = 0;
  int32_t startStep = 1;
  char visibleLines[kLogLines][kLogLineSize] = {};
  SatanSaveRecord* progress = nullptr;
  const SATAN_MAPSETTING* currentStage = nullptr;
  SatanBattleResult battleResult;

 private:
  void LoadStageSettings();
  // The mode's texture pack and language sheet, then the first sub-scene.
  void LoadTextures();
  static void ResetCamera();
};
