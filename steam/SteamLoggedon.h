// SteamLoggedon: the logged-on notice (scene 105) that a Steam menu opens while the user is offline: it ends the menu's layers.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class SteamLoggedon final : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 105;

  // Takes the mode (1 or 2, anything else 0).
  int Init(int requestInt, const char* requestText) override;
  // First update: empties the lowest of layers 1-4 that runs this scene and every layer above it.
  int Update() override;

  int32_t Mode() const { return mode_; }

 private:
  int32_t mode_ = 0;
  bool done_ = false;
};
