// CGeneralAutoSave (scene 107): the autosave between two scenes: a fade in, the autosave dialog, a fade out, then the packed next scene.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqMimicry.h"

class CGeneralAutoSave : public CSeqMimicry {
 public:
  static constexpr int kSceneId = 107;
  static constexpr int kFadeLength = 15;

  enum State : int32_t { kFadingIn = 0, kSaving = 1, kFadingOut = 2, kDone = 3 };

  // The request integer the callers build: layer code << 29 | scene << 14 | parameter.
  static constexpr int32_t Pack(int layerCode, int sceneId, int parameter) {
    return static_cast<int32_t>((static_cast<uint32_t>(layerCode) << 29) + (static_cast<uint32_t>(sceneId) << 14) +
                                static_cast<uint32_t>(parameter));
  }

  CGeneralAutoSave() = default;

  // Unpacks the request integer and starts the fade in from black.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override { return 0; }
  int Update() override;

  virtual void StepFadingIn();
  virtual void StepSaving();
  virtual void StepFadingOut();

  int32_t CurrentState() const { return state_; }
  int32_t LayerCode() const { return layerCode_; }
  int32_t NextScene() const { return nextScene_; }
  int32_t NextParameter() const { return nextParameter_; }

 private:
  int32_t state_ = kFadingIn;
  int32_t layerCode_ = 1;
  int32_t nextScene_ = 0;
  int32_t nextParameter_ = 0;
};
