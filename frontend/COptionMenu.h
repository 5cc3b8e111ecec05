// COptionMenu: the sound options page: the music and sound-effect volumes (0 to 5) and a row that restores both.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/SavingOptionPage.h"

class OperateExpl;

class COptionMenu : public SavingOptionPage {
 public:
  static constexpr int kSceneId = 11;
  static constexpr int kRows = 3;
  static constexpr int kMaxVolume = 5;
  static constexpr int kDefaultVolume = 5;
  // The guide over the volume rows and over the reset row.
  static constexpr int kVolumeGuideKind = 52;
  static constexpr int kResetGuideKind = 37;
  static constexpr float kGuideDepth = 5000.0f;
  // Text slots: the three captions, the save caption (measured only), the
  // digits 0 to 5 and the cursor glyph.
  static constexpr int kBgmSlot = 1;
  static constexpr int kSeSlot = 2;
  static constexpr int kResetSlot = 3;
  static constexpr int kSaveSlot = 4;
  static constexpr int kFirstDigitSlot = 5;
  static constexpr int kCursorSlot = 18;

  enum Row : int32_t { kBgmRow = 0, kSeRow = 1, kResetRow = 2 };

  // embedded: 1 when the options menu owns and drives it, 0 as scene 11.
  explicit COptionMenu(uint8_t embedded = 0);
  ~COptionMenu() override;

  // Remembers both volumes and plays the music at the chosen volume, also
  // when a pause had lowered it.
  int Init(int requestInt, const char* requestText) override;
  // Empties its slots, ends a dialog, and gives the music back the paused
  // volume while the game is paused.
  int Exit() override;
  int Draw() override;

  // One step of left/right on one volume, applied at once when it changed.
  void ChangeBGMVolume();
  void ChangeSEVolume();
  // Either volume differs from its value when the page opened.
  bool IsChanged() const;
  void SetTexts();

  int32_t Cursor() const { return cursor_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t BgmAtEntry() const { return bgmAtEntry_; }
  int32_t SeAtEntry() const { return seAtEntry_; }
  const OperateExpl* Guide() const { return guide_.get(); }

 private:
  void Edit() override;
  void DrawVolumeRow(int row, int volume, int left, int right, int y) const;

  int32_t cursor_ = kBgmRow;
  int32_t width_ = 0;
  int32_t height_ = kRows * kRowHeight;
  int32_t bgmAtEntry_ = 0;
  int32_t seAtEntry_ = 0;
  std::unique_ptr<OperateExpl> guide_;
};
