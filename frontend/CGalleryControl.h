// CGalleryControl: the gallery's host on layer 1, which loads the goddess picture, plays the gallery music and keeps the current category and entry while the menu and the viewer take turns on layer 2.
#pragma once

#include <cstdint>

#include "frontend/GalleryCategory.h"
#include "runtime/scene/CSeqSkeleton.h"

class CGalleryControl : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 12;
  static constexpr int kLayer = 1;
  static constexpr const char* kGoddessFile = "res/GalleryTex/goddess.bmp";
  static constexpr int kGoddessSlot = 0;
  static constexpr const char* kMusic = "BGM_GALLERY";
  // Owner of the menu's falling objects' drawables.
  static constexpr uint32_t kObjectOwner = 0xB0000000u;

  enum State : int32_t {
    kStart = 1,
    kLoadPicture = 2,
    kWaitFade = 3,
    kStartMenu = 4,
    kIdle = 5,
  };

  CGalleryControl() = default;
  // Frees the scene slots, stops the music, lets the goddess picture go and
  // deletes the menu objects' drawables.
  ~CGalleryControl() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  // The start-up: picture, fade, music, then the menu on layer 2.
  int Update() override;
  int Draw() override;
  int PostDraw() override;

  // The gallery host on layer 1 of the running game, or null.
  static CGalleryControl* Current();

  // The current category of the running game's list.
  GalleryCategory Category() const;
  // The record of (category, entry), or null when the category has no such row.
  const GalleryEntry* CurrentEntry() const;
  // Move entry to the previous or next visible row of the category (wrapping)
  // and return its record; with no visible row the entry stays and the
  // result is null.
  const GalleryEntry* PrevUnlocked();
  const GalleryEntry* NextUnlocked();

  int32_t CurrentState() const { return state_; }
  int32_t category = 0;  // 0..3
  int32_t entry = 0;     // row position within the category

 private:
  const GalleryEntry* StepEntry(int direction);

  int32_t state_ = kStart;
};
