// CSeqSkeleton: the base of every scene, with its frame count, its request values and the eight operations a layer runs.
#pragma once

#include <cstdint>

class CSeqSkeleton {
 public:
  static constexpr int kRequestTextSize = 256;

  CSeqSkeleton() = default;
  CSeqSkeleton(const CSeqSkeleton&) = delete;
  CSeqSkeleton& operator=(const CSeqSkeleton&) = delete;
  // Detaches the designs this scene owns: their callbacks must not reach it once it is gone.
  virtual ~CSeqSkeleton();

  // The layers ignore every result; 0 by default.
  virtual int Init(int requestInt, const char* requestText);
  virtual int Exit();
  virtual int PreUpdate();
  virtual int Update();
  virtual int PostUpdate();
  virtual int PreDraw();
  virtual int Draw();
  virtual int PostDraw();

  // Counted up before the first update pass of every scene update.
  int frameCount = 0;
  // Copies of the layer's request, written before Init.
  int requestInt = 0;
  char requestText[kRequestTextSize] = {};
};
