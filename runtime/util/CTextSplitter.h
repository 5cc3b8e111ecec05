// CTextSplitter: cuts the separator-delimited number lists of the data tables into tokens and reads rectangles, vectors and colours from them.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/util/Geometry.h"

class CTextSplitter {
 public:
  CTextSplitter() = default;
  ~CTextSplitter() { Clear(); }
  CTextSplitter(const CTextSplitter&) = delete;
  CTextSplitter& operator=(const CTextSplitter&) = delete;

  // Takes heap copies of the text and a work buffer of the same size.
  void SetText(const char* text);
  // Uses the caller's buffers: the text is copied into copyBuffer (cut to
  // copySize - 1 characters) and split in workBuffer (cut to workSize - 1).
  void SetTextBuf(char* copyBuffer, const char* text, char* workBuffer, uint16_t copySize, uint16_t workSize);
  // Frees owned buffers and forgets the text.
  void Clear();

  // Copies the text into the work buffer, turning every separator character
  // into NUL; returns 1 + the separators found, or 0 for an empty text.
  int Split(const char* separators);
  // The n-th token (0-based) of the last split; null past the end.
  const char* GetToken(int n) const;

  // Split, then read up to 4, 2 or 3 tokens as integers; missing tokens give 0.
  RectF ParseRect(const char* separators);
  Vec2 ParseVec2(const char* separators);
  Vec3 ParseVec3(const char* separators);
  // Up to four numbers red, green, blue, alpha into 0xAARRGGBB, each taken to
  // one byte; a missing one stays 0xFF and tokens past the fourth are ignored.
  uint32_t ParseByte4(const char* separators);

 private:
  // Reads the first count tokens as integers into values; missing ones stay as they were.
  void ReadInts(const char* separators, int count, int32_t* values);

  bool ownsBuffers_ = false;
  char* text_ = nullptr;
  char* work_ = nullptr;
  int textLength_ = 0;
  uint16_t textSize_ = 0;
  uint16_t workSize_ = 0;
  int tokenCount_ = 0;
};
