// The caption table's 204-byte record tagTelopData: one line of text or one picture of a caption roll.
#pragma once

#include <cstddef>
#include <cstdint>

struct tagTelopData {
  static constexpr uint32_t kRecordSize = 204;
  static constexpr const char* kStructTag = "tagTelopData";
  static constexpr int kTextSize = 136;
  static constexpr int kParamsSize = 64;

  // Negative: a picture row (text is the picture's file name); 0 or more: a line of text.
  int32_t kind;
  char text[kTextSize];
  // Picture rows: "x_y_w_h_scaleX_scaleY", the source rectangle and the drawn scale.
  char pictureParams[kParamsSize];

  bool IsPicture() const { return kind < 0; }
};
static_assert(sizeof(tagTelopData) == tagTelopData::kRecordSize);
static_assert(offsetof(tagTelopData, text) == 4);
static_assert(offsetof(tagTelopData, pictureParams) == 140);
