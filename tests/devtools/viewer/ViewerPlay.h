// The viewers' tests play the running game on the sample data: a scene put on layer 2 over an empty layer 1, keys held and tapped, frames captured for looking at.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/support/HeadlessGame.h"

namespace viewerplay {

// The keyboard key of a logical key in the default layout.
inline int Key(int logical) { return KeyTable()[static_cast<size_t>(logical)].key; }

class ViewerPlay : public ::testing::Test {
 protected:
  explicit ViewerPlay(bool pixels = false)
      : game_(hgtest::HeadlessOptions{.renderer = pixels ? compat::d3d9::RendererKind::OpenGL
                                                         : compat::d3d9::RendererKind::None}) {}
  ~ViewerPlay() override {
    game_.Input().ReleaseAllKeys();
    game_.Shutdown();
  }

  // The game up with the scene alone on layer 2; the scene, or null.
  template <class Scene>
  Scene* Open(int sceneId) {
    if (!game_.Start()) return nullptr;
    game_.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
    game_.Frame();
    game_.State()->seqManager->Layer(2).SetNextSeq(0, sceneId, "");
    game_.Frame();
    return Current<Scene>();
  }
  template <class Scene>
  Scene* Current() const {
    return dynamic_cast<Scene*>(game_.State()->seqManager->SceneOf(2));
  }

  // Keys (logical) held down from the next frame on, or let go.
  void Hold(std::initializer_list<int> logical, bool down = true) {
    for (int key : logical) game_.Input().SetKey(Key(key), down);
  }
  // The logical key held for one frame and let go in the next.
  void Tap(int logical) { game_.PressKey(Key(logical)); }

  // The next frame as a picture, also written where HOURGLASS_PICTURES names a folder.
  compat::image::Image Shot(const char* name) {
    game_.Frame();
    compat::image::Image picture;
    EXPECT_TRUE(game_.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
    if (const char* folder = std::getenv("HOURGLASS_PICTURES")) {
      compat::image::WritePng(std::string(folder) + "/" + name + ".png", picture);
    }
    return picture;
  }
  // Pixels of the picture that are not black.
  static long Inked(const compat::image::Image& picture) {
    long inked = 0;
    for (uint32_t pixel : picture.pixels) inked += (pixel & 0x00FFFFFFu) != 0 ? 1 : 0;
    return inked;
  }

  hgtest::HeadlessGame game_;
};

}  // namespace viewerplay
