// CDoriAdhocStageSelect: the versus stage select, where the lobby owner picks the map and the rules, every player a handicap, and the fixed rule starts the field.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra;

class CDoriAdhocStageSelect : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 42;
  static constexpr int kFieldSceneId = 32;
  static constexpr int kMapCount = 10;
  static constexpr int kFirstMapId = 150;
  // 30 seconds at 60 frames per second for each choice.
  static constexpr int16_t kCountdownFrames = 1800;
  static constexpr uint32_t kEarlyRuleRepeatMs = 400;
  static constexpr int kRuleRows = 4;
  static constexpr int kLeaveQuestion = 17;
  static constexpr int kFadeFrames = 16;
  static constexpr int kBackgroundSlot = 79;
  static constexpr int kMapPictureSlot = 80;
  static constexpr const char* kBackgroundPack = "res/texture/adhoc/livebg.bin";
  static constexpr const char* kLanguagePack = "res\\texture\\Adhoc\\SelectLang.bin";
  static constexpr const char* kSelectPicture = "res/texture/Adhoc/adhocselect.bmp";
  static constexpr const char* kMapPicturePack = "res/texture/adhoc/test_map.bin";
  // The screens the root's interface shows for each choice.
  static constexpr int kDesignRules = 39;
  static constexpr int kDesignStart = 40;
  static constexpr int kDesignHandicap = 41;
  static constexpr int kDesignMap = 62;
  // Save flags the rule sets: 190 Hametsu, 191 PK, 192 SoldOut, 193 + n on player n's machine.
  static constexpr int kHametsuFlag = 190;
  static constexpr int kPkFlag = 191;
  static constexpr int kSoldOutFlag = 192;
  static constexpr int kFirstPlayerFlag = 193;
  static constexpr int32_t kGoldPerHandicap = 100;
  enum State : int32_t { kStart = 0, kHostMap = 1, kHostRules = 2, kHandicap = 3, kWaiting = 4, kDone = 5 };

  CDoriAdhocStageSelect();
  ~CDoriAdhocStageSelect() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // False without a line while the lobby is alerted; true for the owner and
  // while the owner holds a slot; otherwise "*** Host is missing".
  static bool CheckHost();
  // The fixed rule goes into the hero mode: rules, stage, start position, flags and gold.
  void ApplyGameRule();

  int32_t CurrentState() const { return state_; }
  int32_t RuleRow() const { return ruleRow_; }
  int16_t Countdown() const { return countdown_; }
  bool LeaveQuestionOpen() const { return messageBox_ != 0; }
  // The kind the root's button guide shows, -1 without one.
  int32_t DesignState() const;
  int32_t StartPosition() const { return startPosition_; }
  // The map's name from the stage list, "" when the list lacks it.
  const char* MapName(int index) const;

 private:
  void SetDesign(int state);
  void OpenLeaveQuestion();
  void UpdateLeaveQuestion();
  void UpdateHostMap();
  void UpdateHostRules();
  void UpdateHandicap();
  void UpdateWaiting();
  void ConfirmRule();
  void SendEarlyRule();
  void BuildMapTable();
  void DrawRules() const;
  void DrawPlayers() const;
  void DrawCursors() const;
  void DrawCountdown() const;

  CDoriZemra* root_ = nullptr;
  int32_t state_ = kStart;
  int32_t ruleRow_ = 0;
  int16_t countdown_ = kCountdownFrames;
  uint8_t messageBox_ = 0;
  char mapNames_[kMapCount][65] = {};
  int32_t startPosition_ = 0;
  uint32_t lastEarlyRuleMs_ = 0;
};
