// The running game on the sample data with the gallery opened the way the developer scenes open it: scene 12 requested on layer 1.
#pragma once

#include <gtest/gtest.h>

#include "frontend/CGalleryControl.h"
#include "frontend/CGalleryMenu.h"
#include "frontend/CGalleryViewer.h"
#include "runtime/save/SaveData.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/frontend/TitleFixture.h"

namespace hgtest {

class GalleryFixture : public TitleFixture {
 protected:
  // Virtual keys of the default key table.
  static constexpr int kUp = 38;
  static constexpr int kDown = 40;
  static constexpr int kLeft = 37;
  static constexpr int kRight = 39;
  static constexpr int kDecide = 'C';
  static constexpr int kCancel = 'X';
  static constexpr int kPrev = 'A';  // logical key 8
  static constexpr int kNext = 'D';  // logical key 9

  SaveData& Save() { return game_->State()->Progress(); }
  CGalleryControl* GalleryHost() { return dynamic_cast<CGalleryControl*>(Layers().SceneOf(1)); }
  CGalleryMenu* Menu() { return dynamic_cast<CGalleryMenu*>(Layers().SceneOf(2)); }
  CGalleryViewer* Viewer() { return dynamic_cast<CGalleryViewer*>(Layers().SceneOf(2)); }

  // The host on layer 1, then frames until its menu runs its design.
  bool OpenGallery() {
    Layer(1).SetNextSeq(0, CGalleryControl::kSceneId, "");
    return RunUntil([&] { return Menu() != nullptr && !IsUIWindowClosed("GalleryList"); }) &&
           game_->Frames(2) == 2;
  }
  // A key down for one frame, then up for one.
  void Press(int key) {
    game_->Input().SetKey(key, true);
    game_->Frame();
    game_->Input().SetKey(key, false);
    game_->Frame();
  }
  bool RunUntilViewerLoaded() {
    return RunUntil([&] { return Viewer() != nullptr && Viewer()->Loaded(); });
  }
};

}  // namespace hgtest
