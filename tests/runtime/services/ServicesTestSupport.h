// Fixtures of the service tests: the game state without its initialisation, given a texture manager, a draw manager, a text device and scene layers as a test needs them.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/LookFlag.h"
#include "platform/input/CWin32Input.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/text/CFontDevice.h"
#include "tests/compat/d3d9/DeviceFixture.h"

namespace servicestest {

// A scene that does nothing, standing in for any id but the fade layer's.
class QuietScene : public CSeqSkeleton {};

// The fade layer for id 3, a quiet scene for every other id above 1.
inline CSeqSkeleton* MakeTestScene(int sceneId, int) {
  if (sceneId == kScenePost) return new CPostSeq();
  return sceneId > kSceneEmpty ? new QuietScene() : nullptr;
}

// The game state, made fresh for each test and deleted with everything it was given.
class GlobalFixture : public ::testing::Test {
 protected:
  GlobalFixture() : holder_(compat::d3d9::RendererKind::None, 1280, 720) {
    graphics_.Init(holder_.device());
    global_ = Global::GetInstance();
  }
  ~GlobalFixture() override {
    Global::DeleteInstance();
    SetClassicLook(false);
    CurrentGameContext() = GameContext{};
    CWin32Input::Instance().SetOwnerMask(0);
  }

  // A draw manager over the test's texture manager and a text device drawing through it.
  void AddDrawing() {
    global_->drawMgr = new CDrawMgr(&graphics_);
    global_->fontDevice = new CFontDevice(FontDeviceLinks{.drawMgr = global_->drawMgr});
  }
  // Scene layers showing the given ids (the fade layer on layer 5 unless given).
  void AddLayers(std::map<int, int> shown = {}) {
    shown.try_emplace(5, kScenePost);
    global_->seqManager = new CSeqManagerMeta();
    global_->seqManager->SetFactory(&MakeTestScene);
    for (const auto& [layer, sceneId] : shown) global_->seqManager->Layer(layer).SetNextSeq(0, sceneId, "");
    global_->seqManager->Update();
  }
  CPostSeq* FadeLayer() { return CPostSeq::Of(*global_->seqManager); }
  const TexQuad& LastQuad() const { return *graphics_.Quad(graphics_.QuadCount() - 1); }

  testing_graphics::DeviceHolder holder_;
  CWin32Graphics graphics_;
  Global* global_ = nullptr;
};

}  // namespace servicestest
