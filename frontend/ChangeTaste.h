// ChangeTaste: the look switch, which reloads every resident texture in the other look and returns to the start menu.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CToviInitializerASync;
class CWin32Graphics;
class LoadingScreen;

class ChangeTaste : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 103;
  static constexpr int kLastSlot = 101;
  static constexpr int kFadeFrames = 15;
  static constexpr int kBuiltSlot = 91;
  static constexpr const char* kStatName = "GameTaste";

  ChangeTaste();
  // Stores the look in force as the "GameTaste" stat; a switch left before
  // its reload ended gives the old look back first.
  ~ChangeTaste() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // One frame of the reload: sub-texture packs first, then main textures, one
  // a frame. True when every job is done or every slot has been visited.
  bool ReloadTextures();

  // The slots the running screens hold; they keep their textures.
  static bool IsKeptSlot(int slot);

  int32_t CurrentState() const { return state_; }
  int32_t Total() const { return total_; }
  int32_t Done() const { return done_; }

 private:
  void StartPackLoad();
  // The walk over the slots' sub-texture packs; it moves on to the main
  // textures once it has passed the last slot.
  void ReloadPacks(CWin32Graphics& graphics);
  // Reloads the next main texture; true once no slot is left.
  bool ReloadMainTexture(CWin32Graphics& graphics);

  int32_t state_ = 0;
  int32_t total_ = 0;
  int32_t done_ = 0;
  uint8_t phase_ = 0;
  int32_t slot_ = 0;
  uint8_t waiting_ = 0;
  std::unique_ptr<CToviInitializerASync> loader_;
  std::unique_ptr<LoadingScreen> loadingScreen_;
  bool toggled_ = false;  // Init has switched the look
};
