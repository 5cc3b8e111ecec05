// CVobCharaTest: the character viewer: a player character dressed from six numbered parts, turned and re-dressed by keys.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CDrawDori;

class CVobCharaTest : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 19;
  static constexpr int kTexList = 1;
  static constexpr int kParts = 6;
  // Part numbers run 0-39.
  static constexpr int kPartValues = 40;
  // The parts in the viewer's order, as its lines name them.
  enum Part : int { kHead = 0, kBody = 1, kFoot = 2, kRightHand = 3, kLeftHand = 4, kRide = 5 };
  static constexpr int kFacing = 2;
  static constexpr float kX = 640.0f;
  static constexpr float kY = 240.0f;
  static constexpr float kScale = 2.0f;
  static constexpr float kCloseUpX = 80.0f;
  static constexpr float kCloseUpY = 50.0f;
  static constexpr float kCloseUpScale = 4.0f;
  static constexpr uint32_t kOwner = 0x10000;
  static constexpr uint32_t kCursorColour = 0xFFFF5050u;

  CVobCharaTest();
  ~CVobCharaTest() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;
  int PostDraw() override;

  int32_t Value(int part) const { return part >= 0 && part < kParts ? values_[static_cast<size_t>(part)] : 0; }
  int Cursor() const { return cursor_; }
  const CDrawDori* Drawer() const { return drawer_.get(); }

 private:
  // Every part given to the drawn character again, facing down.
  void Dress();

  std::array<int32_t, kParts> values_{0, 0, 0, 1, 1, 0};
  int32_t cursor_ = 0;
  std::unique_ptr<CDrawDori> drawer_;
};
