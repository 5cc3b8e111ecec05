// CDoriGameOver: the scene of a lost quest, its picture and the two-row choice between trying the stage again and giving up.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra;

class CDoriGameOver : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 36;
  enum Step : int32_t { kWaitFadeIn = 0, kMenu = 1, kLeaving = 2, kDone = 3 };
  // What the chosen row leads to: the stage again, the world map or the title.
  static constexpr int32_t kRetry = -1;
  static constexpr int32_t kToTitle = 8;
  static constexpr int32_t kToWorldMap = 30;
  // A slot no other part loads: the root keeps its event pictures (79 to 82)
  // loaded while this scene runs above the stage it ended, the mode's fixed
  // and common textures hold 83 to 101, and the captions 74 to 77.
  static constexpr int kPictureSlot = 72;
  static constexpr int kFirstRowSlot = 35;
  static constexpr int kSecondRowSlot = 36;
  static constexpr int kMarkSlot = 37;
  static constexpr int kFadeFrames = 15;
  static constexpr int kWhiteFadeFrames = 30;
  static constexpr int kFieldSceneId = 32;
  static constexpr int kTitleSceneId = 10;
  static constexpr int32_t kFieldRetry = 8;
  static constexpr const char* kHeroPack = "res/texture/eventTex/y_gameover.bin";
  static constexpr const char* kGuestPack = "res/texture/eventTex/gameover.bin";

  CDoriGameOver();
  ~CDoriGameOver() override;

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;
  int Exit() override;

  int32_t CurrentStep() const { return step_; }
  int32_t Cursor() const { return cursor_; }
  int32_t GiveUpAction() const { return action_; }
  int32_t SecondRowText() const { return secondRowText_; }
  float WindowWidth() const { return windowWidth_; }
  // The picture pack of a game mode.
  static const char* PackFor(int32_t gameMode);

 private:
  void FillTexts();
  void Leave();

  CDoriZemra* root_ = nullptr;
  int32_t step_ = kWaitFadeIn;
  int32_t cursor_ = 0;
  int32_t secondRowText_ = 0;
  int32_t action_ = kToWorldMap;
  float windowWidth_ = 0.0f;
};
