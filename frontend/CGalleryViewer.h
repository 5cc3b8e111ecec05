// CGalleryViewer: the gallery's picture viewer on layer 2: one entry's picture fitted or enlarged and panned, its thumbnail and description, paging through the category's visible entries.
#pragma once

#include <cstdint>
#include <string_view>

#include "frontend/GalleryEntry.h"
#include "runtime/ui/design/CUIDesignBase.h"

class CGalleryControl;

class CGalleryViewer : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 14;
  static constexpr const char* kDesign = "GalleryViewer_Control";
  static constexpr int kPictureSlot = 1;
  static constexpr int kThumbSlot = 2;
  // Logical keys that page back and on.
  static constexpr int kKeyPrev = 8;
  static constexpr int kKeyNext = 9;
  static constexpr int kKeyCancel = 6;
  // The enlarged view pans within these bounds.
  static constexpr float kPanMin = -1024.0f;
  static constexpr float kPanMaxX = 1280.0f;
  static constexpr float kPanMaxY = 720.0f;
  // The stick pans only beyond this, by its value over the divisor.
  static constexpr int kStickThreshold = 300;
  static constexpr float kStickDivisor = 250.0f;
  static constexpr float kKeyPan = 4.0f;
  static constexpr int kViews = 3;
  static constexpr int kEnlargedView = 1;

  enum LoadStep : int32_t { kLoadIdle = 0, kLoadPicture = 1, kLoadThumb = 2, kLoadFinish = 3 };

  CGalleryViewer();
  // Lets the picture and thumbnail slots go.
  ~CGalleryViewer() override;

  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  // Steps the views only while there is a picture.
  void Step(bool sound) override;
  // Paging and leaving.
  void UpdateUI() override;
  // The view, the pan, then one load step.
  void OnUpdate(bool opened, bool fading) override;
  void RequestNextScene() override;

  // Takes the entry's fields and starts loading its textures.
  void LoadEntry();
  // One load step per frame until the textures are ready.
  void LoadStep();
  // The texture id of the file: the one loaded already, else the slot it is
  // loaded into; -1 for an empty file name or a failed load.
  static int32_t LoadTexture(std::string_view folder, std::string_view file, int slot);
  // One frame's pan from the stick and the direction keys.
  static void PanDelta(int stickX, int stickY, bool up, bool down, bool left, bool right, float& dx, float& dy);

  static int PictureCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int ThumbCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int LineText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int NextButton(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

  float PanX() const { return panX_; }
  float PanY() const { return panY_; }
  const GalleryEntry* Entry() const { return entry_; }
  bool Loaded() const { return loaded_ != 0; }
  int32_t PictureId() const { return pictureId_; }
  int32_t ThumbId() const { return thumbId_; }
  const float* PictureRect() const { return pictureRect_; }
  const float* ThumbRect() const { return thumbRect_; }
  const char* Line(int i) const { return i >= 0 && i < gallery::kDescriptionLines ? lines_[i] : ""; }

 private:
  float panX_ = 0.0f;
  float panY_ = 0.0f;
  int32_t loadStep_ = kLoadIdle;
  uint8_t loaded_ = 0;
  char lines_[gallery::kDescriptionLines][gallery::kLineSize] = {};
  int32_t pictureId_ = -1;
  float pictureRect_[4] = {};
  int32_t thumbId_ = -1;
  float thumbRect_[4] = {};
  CGalleryControl* host_ = nullptr;
  const GalleryEntry* entry_ = nullptr;
  bool leaving_ = false;
};
