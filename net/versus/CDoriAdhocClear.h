// CDoriAdhocClear: the versus result scene: the winner and the other players, the autosave first, then rematch, leave or a player's profile.
#pragma once

#include <cstdint>

#include "modes/dori/root/VersusResultRows.h"
#include "runtime/scene/CSeqSkeleton.h"

class CBaseUI;
class CDoriZemra;

class CDoriAdhocClear : public CSeqSkeleton, public VersusResultRowsHolder {
 public:
  static constexpr int kSceneId = 44;
  static constexpr int kDesignResult = 44;
  static constexpr int kFirstWinFlag = 95;
  static constexpr int kPictureSlot = 79;
  static constexpr int kFadeFrames = 16;
  static constexpr const char* kDesign = "Adhoc_Result";
  static constexpr const char* kLanguagePack = "res\\texture\\Adhoc\\SelectLang.bin";
  static constexpr const char* kPicture = "res/texture/Adhoc/adhocselect.png";
  static constexpr const char* kPictureNode = "DoriImage";
  // The result window's move into the large layout.
  static constexpr float kLowTextTop = 360.0f;
  static constexpr float kLowTextLift = 32.0f;
  static constexpr float kPictureShiftX = 42.66667f;
  static constexpr float kPictureShiftY = 18.666672f;

  CDoriAdhocClear();
  ~CDoriAdhocClear() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  VersusResultRows* ResultRows() override { return &rows_; }
  const VersusResultRows& Rows() const { return rows_; }
  bool LocalWinner() const { return localWinner_; }
  int32_t VersusTimeMs() const { return versusTimeMs_; }
  // The kind the root's button guide shows, -1 without one.
  int32_t DesignState() const;
  // The row count, the heroes taking part.
  int32_t RowCount() const { return rowCount_; }

  // The open window's nodes moved from the small layout into the large one.
  static void LayoutResultWindow(CBaseUI* root);

  static int DrawTime(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int DrawNames(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int DrawDoriImages(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

 private:
  void FillRows();
  int NextOtherRow(int step) const;
  void HandleKeys();

  CDoriZemra* root_ = nullptr;
  VersusResultRows rows_;
  int32_t rowCount_ = 0;
  int32_t versusTimeMs_ = 0;
  int32_t localPlayer_ = 0;
  bool localWinner_ = false;
};
