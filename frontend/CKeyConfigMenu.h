// CKeyConfigMenu: the key configuration page: ten button functions given other keys and controller buttons, the default layout restored, and keyboard or controller glyphs chosen.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/SavingOptionPage.h"
#include "runtime/tables/TextureFiles.h"

class OperateExpl;

class CKeyConfigMenu : public SavingOptionPage {
 public:
  static constexpr int kSceneId = 94;
  static constexpr int kRows = 12;
  // Row 0 leaves the page, row 11 restores the default layout; rows 1 to 10
  // each edit one button function.
  static constexpr int kFinishRow = 0;
  static constexpr int kDefaultsRow = 11;
  static constexpr int kNoFunction = -1;
  static constexpr int kMinWidth = 320;
  static constexpr int kYOffset = -32;
  static constexpr int kGuideKind = 64;
  static constexpr float kGuideDepth = 5000.0f;
  // Text slots: the finish caption, the row's key and button texts (filled
  // again for each row), the defaults caption and the cursor glyph.
  static constexpr int kFinishSlot = 1;
  static constexpr int kKeySlot = 2;
  static constexpr int kButtonSlot = 3;
  static constexpr int kDefaultsSlot = 12;
  static constexpr int kCursorSlot = 18;
  // The system UI sheet reloaded when the glyphs switch between keyboard and
  // controller, and the two slots it goes into.
  static constexpr const char* kSystemSheet = kSystemSheetPath;
  static constexpr int kSheetSlot = 64;
  static constexpr int kLargeSheetSlot = 98;


  // embedded: 1 when the options menu owns and drives it, 0 as scene 94.
  explicit CKeyConfigMenu(uint8_t embedded = 0);
  ~CKeyConfigMenu() override;

  // Measures the window and the three columns.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Draw() override;
  // The autosave dialog's late drawing while it runs.
  int PostDraw() override;

  // The button function a row edits, or kNoFunction for rows 0 and 11.
  static int FunctionOfRow(int row);
  // The row's key text into slot 2 and its controller-button text into slot 3.
  void SetRowTexts(int row);
  void SetTexts();

  int32_t Cursor() const { return cursor_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t IconX() const { return iconX_; }
  int32_t KeyX() const { return keyX_; }
  int32_t PadX() const { return padX_; }
  const OperateExpl* Guide() const { return guide_.get(); }

 private:
  void Edit() override;
  // Keyboard glyphs become controller glyphs or back; the language pack and
  // the system UI sheet follow at once.
  void FlipControllerType();
  void DrawRow(int row, int top, uint32_t colour);
  void DrawGlyph(int row, float y, uint32_t colour) const;

  int32_t cursor_ = 0;
  int32_t width_ = kMinWidth;
  int32_t height_ = kRows * kRowHeight;
  int32_t yOffset_ = kYOffset;
  int32_t iconX_ = 0;
  int32_t keyX_ = 0;
  int32_t padX_ = 0;
  std::unique_ptr<OperateExpl> guide_;
};
