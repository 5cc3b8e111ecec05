// CTelop: the caption roll (scene 78): lines of text and pictures from a caption table moving up the screen over a set time, over the game or as a cut-scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modes/dori/telop/TelopRecord.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/scene/CSeqSkeleton.h"

class CDrawTex;

// Requested in layer 3 with an integer of at least 3 and the text
// "<table>\n<n>\n<overlay>": the roll lasts fps x (n + 1) / 60 frames; a zero
// overlay flag makes it a cut-scene that stops layers 1 and 2 from updating
// and can be hurried (decide) or skipped (key 11).
class CTelop : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 78;
  static constexpr int kLayer = 3;
  static constexpr int kMinRequest = 3;
  // Caption pictures load into these texture slots, which no other part of
  // the game holds; a roll shows at most this many pictures of its own.
  static constexpr int kFirstPictureSlot = 74;
  static constexpr int kPictureSlots = 4;
  static constexpr const char* kPictureFolder = "res/texture/yushaTex/Event/";
  static constexpr uint32_t kPictureOwner = 0xE0000000u;
  static constexpr int kPictureGroup = 4;
  static constexpr int kTextSlot = 10;
  static constexpr int kLineStep = 20;
  static constexpr int kBaseDistance = 300;
  static constexpr float kStartY = 280.0f;
  // Speeds: normal, decide held, decide let go, skipping; the retro layout's in the second column.
  static constexpr int32_t kSpeedHurried[2] = {53, 20};
  static constexpr int32_t kSpeedReleased[2] = {2, 1};
  static constexpr int32_t kSpeedSkipping[2] = {106, 40};

  CTelop();
  ~CTelop() override;

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;
  int Exit() override;
  void DrawSkipHint() const;

  bool IsSetUp() const { return setUp_; }
  bool IsRetro() const { return retro_; }
  const std::string& TableName() const { return tableName_; }
  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  int32_t Counter() const { return counter_; }
  int32_t Speed() const { return speed_; }
  int32_t Length() const { return length_; }
  int32_t Distance() const { return distance_; }
  float ScrollY() const { return y_; }
  bool Skipped() const { return skipped_; }
  bool Skippable() const { return skippable_; }
  bool Restores() const { return restore_; }
  int32_t PicturesLoaded() const { return picturesLoaded_; }
  // The picture drawable of a row (null for text rows and pictures that could not be made).
  const CDrawTex* PictureOf(int32_t row) const;

 private:
  struct Picture {
    CDrawTex* drawable = nullptr;
    float width = 0.0f;   // drawn size, in the 480-wide layout
    float height = 0.0f;
  };

  // The table name with "_Retro" before its extension in the retro layout.
  std::string LayoutTableName(const char* name) const;
  void StopUnderlyingScenes();
  void LoadRows();
  void SetUpPicture(int32_t row);
  // The texture of a picture row's file: the slot already holding it, else
  // one of the caption slots loaded now; -1 when neither.
  int32_t PictureTexture(const char* file);
  void Release();

  CCscvTable table_;
  std::vector<tagTelopData> rows_;
  std::vector<Picture> pictures_;
  std::string tableName_;
  int32_t picturesLoaded_ = 0;
  int32_t counter_ = 0;
  int32_t speed_ = 0;
  int32_t length_ = 0;
  int32_t distance_ = 0;
  float centreX_ = 0.0f;
  float y_ = 0.0f;
  bool skipped_ = false;
  bool restore_ = false;
  bool skippable_ = false;
  uint32_t savedBits_[2] = {};
  bool stopped_ = false;  // the saved bits are there to give back
  bool setUp_ = false;
  bool retro_ = false;
  bool released_ = false;
};
