// Each look shows its own pictures: a scene of the running game draws a common texture, and the frame shows the look's colour of it.
#include <gtest/gtest.h>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/frontend/ColourNear.h"
#include "tests/support/HeadlessGame.h"

namespace {

using colourtest::Near;

// A developer sandbox's id, which the game has no scene for yet.
constexpr int kProbeSceneId = 22;
constexpr uint32_t kProbeOwner = 0x7E570000u;
constexpr int32_t kMedalSlot = 90;  // a common texture, loaded from the common pack at start

// Draws the medal picture 1:1 with its top-left corner at (100, 100).
class MedalScene : public CSeqSkeleton {
 public:
  int Init(int, const char*) override {
    drawMgr_ = Global::GetInstance()->drawMgr;
    drawable_ = drawMgr_->CreateDrawTexEx(4, kProbeOwner, kMedalSlot);
    if (drawable_ != nullptr) drawable_->packet.kind = DrawPacket::kScreenSprite;
    return 0;
  }
  int Exit() override {
    drawMgr_->ReleaseDrawTex(kProbeOwner);
    drawable_ = nullptr;
    return 0;
  }
  int Draw() override {
    if (drawable_ != nullptr) drawable_->DrawEx({0, 0, 128, 128}, {0, 0, 128, 128}, 100, 100, 500, 1, 1, 0);
    return 0;
  }

 private:
  CDrawMgr* drawMgr_ = nullptr;
  CDrawTex* drawable_ = nullptr;
};

struct LookCase {
  int32_t taste;
  uint32_t medal;  // the colour of the sample medal's first cell in that look's common pack
};

TEST(LookOnScreen, TheMedalShowsInTheColourOfTheLooksOwnPack) {
  struct Forget {
    ~Forget() { UnregisterSceneClass(kProbeSceneId); }
  } forget;
  for (const LookCase& look : {LookCase{0, 0xD0A020u}, LookCase{1, 0x20A0D0u}}) {
    hgtest::HeadlessOptions options;
    options.stats["GameTaste"] = look.taste;
    hgtest::HeadlessGame game(options);
    ASSERT_TRUE(game.Start());
    // Without the title host behind it, which reloads the common textures and draws its backdrop.
    game.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
    // After start-up, so no scene class the game registers takes the id back.
    ASSERT_TRUE(RegisterSceneClass<MedalScene>(kProbeSceneId));
    game.Frame();
    game.State()->seqManager->Layer(2).SetNextSeq(0, kProbeSceneId, "");
    game.Frame();
    compat::image::Image picture;
    ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
    const uint32_t inside = picture.At(116, 116) & 0xFFFFFFu;
    EXPECT_TRUE(Near(inside, look.medal)) << "look " << look.taste << ": " << std::hex << inside;
    EXPECT_TRUE(Near(picture.At(300, 300) & 0xFFFFFFu, 0)) << "look " << look.taste << ": nothing else is drawn";
  }
}

}  // namespace
