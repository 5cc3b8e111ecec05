// CSatanDebugStageSelect: a development stage select: a free pointer over the world map's stage points, the hovered stage's windows and its battle.
#pragma once

#include <cstdint>

#include "runtime/ui/design/CUIDesignBase.h"

class CSatanZemra;
struct SATAN_MAPSETTING;

class CSatanDebugStageSelect : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 48;
  static constexpr const char* kControlDesign = "SatanStageSelect_Control";
  static constexpr const char* kMapDesign = "SatanStageSelect";
  static constexpr const char* kDialogDesign = "StageSelect_Dialog";
  static constexpr const char* kInfoWindows[4] = {"StageInfo_Window_LEFT", "StageInfo_Window_RIGHT",
                                                  "StageDetail_Window_LEFT", "StageDetail_Window_RIGHT"};
  static constexpr const char* kChipPicture = "MapChip.bmp";
  static constexpr float kChipWidth = 16.0f;
  static constexpr float kChipHeight = 32.0f;
  static constexpr float kChipHalf = 8.0f;
  // A stage is hovered within this much plus half the pointer of its point.
  static constexpr float kHitMargin = 16.0f;
  static constexpr float kViewWidth = 480.0f;
  static constexpr float kViewHeight = 270.0f;
  // The description lines the info windows show, by work number 2 to 7.
  static constexpr int32_t kFirstLineWork = 2;
  static constexpr int32_t kLines = 6;

  // The free pointer: keys move it 5 pixels a frame, the left stick by its
  // reading over 100 once it is pushed 200 or more.
  struct Pointer {
    static constexpr float kKeyStep = 5.0f;
    static constexpr float kStickDeadZone = 200.0f;
    static constexpr float kStickDivisor = 100.0f;

    virtual ~Pointer() = default;
    // One frame of input; the camera follows, held inside the range.
    virtual void Update();
    // One frame's move, clamped into the range.
    void Move(float dx, float dy);
    float CameraX() const;
    float CameraY() const;

    float x = 240.0f;
    float y = 135.0f;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float size = 20.0f;
  };

  CSatanDebugStageSelect();

  int Draw() override;
  void Step(bool sound) override;
  void RequestNextScene() override;
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;

  // The first stage row, in table order, whose point lies under the pointer; -1 when none.
  int32_t HitTest() const;
  // The text a node of an info window shows for its work number ("" for none).
  const char* InfoText(int32_t workNum, char* buffer, int size) const;

  Pointer pointer;
  int32_t hovered = 0;

 private:
  void DrawStageChips() const;

  CSatanZemra* root_ = nullptr;
};
