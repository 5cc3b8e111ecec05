// CKnightStageSelect: the knight mode's world map (scene 58): the knight dashing between the six stages of a continent, the sage following, the stage's texts and the way on to trap making.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/anim/CAnimePool.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/util/cMovableNode.h"

class CDrawTex;
class CGeneralSystemMenu;
class CKnightZemra;
struct KNIGHT_MAPSETTING;
struct KnightStageEntry;

class CKnightStageSelect : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 58;
  static constexpr int kTrapMakeSceneId = 59;
  static constexpr int kContinents = 5;
  static constexpr int kStagesPerContinent = 6;
  static constexpr int kStages = kContinents * kStagesPerContinent;
  static constexpr float kStageSpacing = 120.0f;
  static constexpr float kFollowerGap = 32.0f;
  static constexpr int32_t kIdleReset = 80;
  static constexpr const char* kMusic = "KISI_MAIN_THEME";
  static constexpr uint32_t kLockedColour = 0x80808080u;
  static constexpr int kMenuKey = 7;
  static constexpr int kDecideKey = 5;
  // Text slots of the stage texts.
  static constexpr int kNameSlot = 0;
  static constexpr int kDescriptionSlot1 = 1;
  static constexpr int kDescriptionSlot2 = 2;
  static constexpr int kContinentSlot = 3;
  static constexpr int kPromptSlot = 4;
  static constexpr int kTimeSlot = 16;
  static constexpr int kRankSlot = 17;
  static constexpr int kNotClearedText = 220;
  static constexpr int kBestTimeText = 409;
  static constexpr int kBestRankText = 234;
  // The button prompts: menu, decide, left/right, up/down.
  static constexpr int kMenuPromptText = 200;
  static constexpr int kDecidePromptText = 148;
  static constexpr int kStagePromptText = 410;
  static constexpr int kContinentPromptText = 225;
  static constexpr int kBestRank = 4;
  // The stage texts DrawRank writes, in the order of kTextSlots.
  enum StageText : int { kNameText = 0, kDescriptionText1, kDescriptionText2, kTimeText, kRankText, kStageTexts };
  static constexpr int kTextSlots[kStageTexts] = {kNameSlot, kDescriptionSlot1, kDescriptionSlot2, kTimeSlot, kRankSlot};
  static constexpr int kTextSize = 192;

  enum State : int32_t {
    kShowContinent = 1,
    kMapInput = 2,
    kGoNext = 3,
    kStartFadeIn = 4,
    kWaitFadeIn = 5,
    kFadedIn = 6,
    kStartFadeOut = 7,
    kWaitFadeOut = 8,
    kSetupContinent = 9,
    kChosen = 10,
    kChosenLast = 14,
    kGoToTrapMake = 15,
    kOpenMenu = 16,
    kWaitMenu = 17,
    kMenuClosed = 18,
  };

  CKnightStageSelect();
  ~CKnightStageSelect() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // A stage number read from a request or a stage row, kept inside 0..29 (0 for one outside).
  static int ClampStage(int n);
  // The stage-list key of a best rank 0..4 ("Knight_c5th" .. "Knight_c1st"), null outside.
  static const char* RankKey(int rank);

  int32_t GetState() const { return state_; }
  int32_t Continent() const { return continent_; }
  int32_t StageIndex() const { return stageIndex_; }
  int32_t StageNumber() const { return continent_ * kStagesPerContinent + stageIndex_; }
  const KNIGHT_MAPSETTING* Selected() const { return selected_; }
  const cMovableNode& KnightNode() const { return knightNode_; }
  // Neither the knight nor the camera is on its way: the map takes left and right.
  bool Still() const { return !knightNode_.IsMoving() && !camera_.IsMoving(); }
  const cMovableNode& SageNode() const { return sageNode_; }
  const cMovableNode& CameraNode() const { return camera_; }
  int32_t IdleCounter() const { return idle_; }
  // What DrawRank last wrote for a stage text; "" outside.
  const char* StageTextOf(int which) const { return which >= 0 && which < kStageTexts ? texts_[which] : ""; }
  const CGeneralSystemMenu* SystemMenu() const { return systemMenu_.get(); }
  // Stage n is open when the table has its row and the save records it as open or cleared.
  bool StageOpen(int n) const;
  // The marker colour of stage i of the current continent.
  uint32_t MarkerColour(int i) const;

 private:
  const KNIGHT_MAPSETTING* Row(int n) const;
  const KnightStageEntry* Entry(int n) const;
  void ShowContinentName() const;
  void HandleMapInput();
  void StepFollower();
  void SetupWalkers();
  void SetupContinent();
  void SetMarkers();
  void SetMapPictures();
  void DrawRank();
  void SetSlot(int which, const char* text);
  void GoToTrapMake();
  void Dash(int direction);
  void DrawPrompts() const;

  CKnightZemra* root_ = nullptr;
  const KNIGHT_MAPSETTING* selected_ = nullptr;
  int32_t stageIndex_ = 0;
  int32_t continent_ = 0;
  cMovableNode camera_;
  CDrawTex* markers_[kStagesPerContinent] = {};
  CDrawTex* sky_ = nullptr;
  CDrawTex* land_ = nullptr;
  CDrawTex* foreground_ = nullptr;
  CDrawTex* knight_ = nullptr;
  CDrawTex* sage_ = nullptr;
  cMovableNode knightNode_;
  cMovableNode sageNode_;
  CAnimeSlot* knightAnim_ = nullptr;
  CAnimeSlot* sageAnim_ = nullptr;
  int32_t idle_ = kIdleReset;
  CAnimePool pool_;
  int32_t state_ = 0;
  int32_t nextState_ = 0;
  std::unique_ptr<CGeneralSystemMenu> systemMenu_;
  char texts_[kStageTexts][kTextSize] = {};
};
