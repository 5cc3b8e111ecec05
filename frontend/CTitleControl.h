// CTitleControl: the title host on layer 1, which loads the title packs, scrolls the title map and lends the title menus its sprites.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/util/Geometry.h"

class CDrawTex;
class CMapChip;
class CToviInitializerASync;

class CTitleControl : public CSeqSkeleton {
 public:
  // Owner of every drawable the host creates.
  static constexpr uint32_t kDrawOwner = 0xE00000FEu;
  // The title sheet's texture slot and its main texture id.
  static constexpr int kSheetSlot = 78;
  static constexpr int kSheetTexture = 0x8000 | kSheetSlot;
  static constexpr int kLogoSlot = 4;

  // States of the start-up machine.
  enum State : int32_t {
    kStartLoad = 2,
    kLoading = 3,
    kFinishLoad = 4,
    kStartSubScene = 5,
    kRunning = 6,
    kIdle = 7,
  };

  CTitleControl();
  ~CTitleControl() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;
  int PostDraw() override;

  // The title menus' drawing services; `t` is the caller's open fraction 0..1.
  void DrawLogo();
  void DrawBottomLine();
  // Classic look: DrawFrameClassic, else DrawFrameStandard; returns what that returns.
  float DrawMenuFrame(float x, float y, float z, float t, float middleWidth, bool selected);
  float DrawMenuFrameDefault(float x, float y, float z, float t, bool selected);
  // Returns the frame's whole width (middle width + 96).
  float DrawFrameClassic(float x, float y, float z, float t, float middleWidth, bool selected);
  // Returns the x the frame was drawn at.
  float DrawFrameStandard(float x, float y, float z, float t, bool selected);
  // The black box on the right for a row's description: 384 high, or 504 for
  // the full one. Writes its top-left corner and depth 0 to `textPos`.
  void DrawInfoBox(Vec3* textPos, float t);
  void DrawInfoBoxFull(Vec3* textPos, float t);

  int32_t CurrentState() const { return state_; }
  int32_t SubScene() const { return subScene_; }
  const CMapChip* TitleMap() const { return titleMap_.get(); }
  float ScrollY() const { return scrollY_; }
  float CloudX() const { return cloudX_; }
  bool FlyerVisible() const;
  int32_t FlyerCountdown() const { return flyerCountdown_; }

  // The title sub-scenes show the map and the clouds; building the map hides them.
  bool mapShown = true;
  bool cloudsShown = true;

 private:
  void StartLoad();
  bool FinishLoad();
  void StartSubScene();
  void BuildTitleMap();
  // How far the camera travels over the map before it wraps; 0 or less: the map does not scroll.
  float ScrollSpan() const;
  void UpdateFlyingObject();
  void DrawClouds();
  void DrawInfoBoxSized(Vec3* textPos, float t, float height);
  CDrawTex* NewDrawable();

  int32_t subScene_ = 5;
  int32_t state_ = kStartLoad;
  std::unique_ptr<CToviInitializerASync> loader_;
  std::unique_ptr<CMapChip> titleMap_;
  float scrollX_ = 0.0f;
  float scrollY_ = 0.0f;
  float scrollSpeed_ = -16.0f;

  CDrawTex* cloud_ = nullptr;
  CDrawTex* logo_ = nullptr;
  CDrawTex* bottomLine_ = nullptr;
  CDrawTex* frame_ = nullptr;
  CDrawTex* infoBox_ = nullptr;
  CDrawTex* cloudBand_ = nullptr;
  CDrawTex* flyer_ = nullptr;

  float cloudX_ = 0.0f;
  float cloudSpeed_ = -0.26666668f;
  float flyerSpeedX_ = 0.0f;
  float flyerSpeedY_ = 0.0f;
  int32_t flyerCountdown_ = 0;
};
