// Fixture of the picture pages' tests: the sample pictures in their slots, the pages on layer 3 as scenes or inside a host that owns one, scripted keys, the sounds heard and the frame's drawn packets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frontend/EmbeddablePage.h"
#include "frontend/OptionControlMenu.h"
#include "frontend/OptionHowtoMenu.h"
#include "frontend/OptionPicturePage.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/frontend/MenuTestSupport.h"
#include "tools/sample/SampleOptionPictures.h"
#include "tools/writers/ScratchGameFolder.h"

namespace pagetest {

using menutest::kLeftKey;
using menutest::kRightKey;
constexpr int kPageLayer = EmbeddablePage::kOverlayLayer;
// An id the front end leaves unbound, for the host of an embedded page.
constexpr int kHostSceneId = 22;

// What an owning menu does with an embedded page: Init once, Update and Draw
// each frame, Exit and delete as soon as it reports the end. The request's
// integer names the page's scene id.
class PageHost : public CSeqSkeleton {
 public:
  int Init(int pageId, const char*) override {
    if (pageId == OptionHowtoMenu::kSceneId) page = std::make_unique<OptionHowtoMenu>(1);
    if (pageId == OptionControlMenu::kSceneId) page = std::make_unique<OptionControlMenu>(1);
    if (page != nullptr) page->Init(0, nullptr);
    return 0;
  }
  int Update() override {
    if (page == nullptr) return 0;
    page->Update();
    if (page->IsFinished()) {
      page->Exit();
      page.reset();
      ended = true;
    }
    return 0;
  }
  int Draw() override { return page != nullptr ? page->Draw() : 0; }

  std::unique_ptr<EmbeddablePage> page;
  bool ended = false;  // the page reported its end and was deleted
};

inline CSeqSkeleton* MakePageScene(int sceneId, int) {
  switch (sceneId) {
    case OptionHowtoMenu::kSceneId: return new OptionHowtoMenu();
    case OptionControlMenu::kSceneId: return new OptionControlMenu();
    case kHostSceneId: return new PageHost();
    default: return sceneId > kSceneEmpty ? new servicestest::QuietScene() : nullptr;
  }
}

// The sample pictures of both pages in their slots, as the game loads them.
class PageFixture : public menutest::MenuFixture {
 protected:
  PageFixture() {
    folder_.Write("res/texture/commonTex/tutorial.bin", hgtools::HowtoPicturePack(0).Bytes());
    folder_.Write("res/texture/commonTex/sosasetumei.bin", hgtools::ControlsPicturePack(0).Bytes());
    graphics_.LoadSlot("res/texture/commonTex/tutorial.bin", OptionPicturePage::kHowtoSlot);
    graphics_.LoadSlot("res/texture/commonTex/sosasetumei.bin", OptionPicturePage::kControlsSlot);
    Layers().SetFactory(&MakePageScene);
  }

  // The page as scene on layer 3 (embedded: inside a host scene there).
  void Open(int pageId, bool embedded) {
    if (embedded) {
      Layers().Layer(kPageLayer).SetNextSeq(pageId, kHostSceneId, "");
    } else {
      Layers().Layer(kPageLayer).SetNextSeq(0, pageId, "");
    }
    Layers().Update();
  }
  // The page on layer 3, run as a scene or by the host.
  template <class Page>
  Page* Shown() {
    CSeqSkeleton* scene = Layers().SceneOf(kPageLayer);
    if (auto* host = dynamic_cast<PageHost*>(scene)) return dynamic_cast<Page*>(host->page.get());
    return dynamic_cast<Page*>(scene);
  }
  PageHost* Host() { return dynamic_cast<PageHost*>(Layers().SceneOf(kPageLayer)); }

  // One frame (as the fixture's Frame) and the page layer's draw, whose
  // packets stay in the draw manager to be read; the effect heard.
  int Step(int heldKey = 0) {
    const int heard = Frame(heldKey);
    global_->drawMgr->Flush();
    if (CSeqSkeleton* scene = Layers().SceneOf(kPageLayer)) scene->Draw();
    return heard;
  }
  // Pressed for a frame, released in the next; the effect of the press.
  int Tap(int key) {
    const int heard = Step(key);
    Step();
    return heard;
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }

  // The packets of the last draw pass showing this texture.
  std::vector<DrawPacket> DrawnWith(int32_t textureId) {
    std::vector<DrawPacket> found;
    CDrawMgr& packets = *global_->drawMgr;
    for (int i = 0; i < packets.PacketCount(); ++i) {
      if (packets.OrderedPacket(i).textureId == textureId) found.push_back(packets.OrderedPacket(i));
    }
    return found;
  }
  // The x of the one packet of that texture drawn last pass (-9999 when there is none or more).
  float DrawnX(int32_t textureId) {
    const std::vector<DrawPacket> found = DrawnWith(textureId);
    return found.size() == 1 ? found[0].x : -9999.0f;
  }
  bool Built(int slot, int index) { return graphics_.GetTexture(MakeSubTextureId(slot, index)) != nullptr; }
  int LivePageDrawables() {
    int live = 0;
    for (int slot = 0; slot < CDrawMgr::kPoolSlots; ++slot) {
      const CDrawTex* drawable = global_->drawMgr->DrawTexInSlot(slot);
      live += drawable != nullptr && drawable->OwnerId() == OptionPicturePage::kOwnerId;
    }
    return live;
  }

  hgtools::ScratchGameFolder folder_;
};

}  // namespace pagetest
