// OptionHowtoMenu: the how-to-play page of the options, two pictures that slide sideways as the player pages through them.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/OptionPicturePage.h"

class OperateExpl;

class OptionHowtoMenu : public OptionPicturePage {
 public:
  static constexpr int kSceneId = 91;
  static constexpr int kPageCount = 2;
  static constexpr int kSlideFrames = 16;
  static constexpr int kGuideKind = 53;
  static constexpr float kGuideDepth = 10004.0f;
  static constexpr float kDimmerDepth = 10001.0f;
  static constexpr float kPageDepth = 10002.0f;
  static constexpr uint32_t kDimmerColour = 0x7F000000u;

  enum State : int32_t { kFirstPage = 0, kShowing = 1, kSlidingBack = 2, kSlidingOn = 3, kFinished = kFinishedState };

  // embedded: 1 when another menu owns and drives the page, 0 as scene 91.
  explicit OptionHowtoMenu(uint8_t embedded = 0);
  ~OptionHowtoMenu() override;

  int Init(int requestInt, const char* requestText) override;
  // Gives back the guide, the drawables and every picture of the slot.
  int Exit() override;
  int Update() override;
  int Draw() override;

  // -1 while the first page comes in.
  int32_t Page() const { return page_; }
  int32_t Slide() const { return slide_; }
  const CDrawTex* Current() const { return current_; }
  const CDrawTex* Incoming() const { return incoming_; }
  const OperateExpl* Guide() const { return guide_.get(); }

 private:
  // Places the page into the incoming picture and starts sliding it in.
  void StartSlide(int page, State direction);
  // The incoming picture has arrived: it becomes the one shown.
  void EndSlide();

  int32_t page_ = 0;
  int32_t slide_ = 0;
  CDrawTex* dimmer_ = nullptr;
  CDrawTex* current_ = nullptr;
  CDrawTex* incoming_ = nullptr;
  std::unique_ptr<OperateExpl> guide_;
};
