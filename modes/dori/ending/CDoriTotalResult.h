// CDoriTotalResult: the grade of the whole run from the best grades of all hero stages, kept as the best total, shown with its title and medal.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra;
class OperateExpl;
struct SaveData;

class CDoriTotalResult : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 40;
  static constexpr int kStatsSceneId = 46;
  static constexpr int32_t kStatsToTitle = -1;
  static constexpr int32_t kResultRow = 999;
  static constexpr int kHeroStages = 61;
  static constexpr int kBestGrade = 4;
  static constexpr int kNormalDoneFlag = 89;
  static constexpr int kHardDoneFlag = 90;
  static constexpr int kAllEndingsAchievement = 10;
  static constexpr int kTitleSize = 32;
  static constexpr int32_t kWorldMapSlot = 79;
  static constexpr const char* kWorldMapPicture = "res/texture/commonTex/worldmaps/yushaZemra_worldmap.bmp";

  CDoriTotalResult();
  ~CDoriTotalResult() override;

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;

  // The run's grade on a difficulty (0 normal, 1 hard): the stages' best
  // grades summed, divided by the stage count and rounded up, kept in 0..4.
  static int32_t TotalGrade(const SaveData& save, int difficulty);
  void ComputeTotalGrade();
  void FillTexts();
  void Leave();
  void DrawClassic();
  void DrawModern();

  int32_t Grade() const { return grade_; }
  int32_t Medal() const { return medal_; }
  const char* Title() const { return title_; }

 private:
  CDoriZemra* root_ = nullptr;
  char title_[kTitleSize + 1] = {};
  int32_t medal_ = 0;
  int32_t grade_ = 0;
  std::unique_ptr<OperateExpl> guide_;
};
