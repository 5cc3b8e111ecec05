// The picture pages' leaving, their drawables and the placing of their pictures.
#include "frontend/OptionPicturePage.h"

#include "compat/d3d9/D3D9Types.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/input/CWin32Input.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"

namespace {

// Gives the picture pages their way out and their drawing helpers. A page creates its drawables,
// places sub-textures into them as it runs, and calls ReleaseAll at the end. TakeCancel records
// the scene to ask for and moves the page's state, and the page acts on that scene later, from its
// finished state.
constexpr int kCancelKey = 6;
constexpr int kLastTextSlot = 3;

}  // namespace

bool OptionPicturePage::TakeCancel(int32_t nextState) {
  if (CWin32Input::Instance().GetKeyState(kCancelKey) != kKeyPressed) return false;
  // Only recorded here, so that a page may fade before it leaves: the controls page passes its
  // fading-out state, while the how-to page goes straight to finished.
  nextId_ = kOptionsScene;
  state_ = nextState;
  PlaySE(CSoundMgr::kCancel);
  return true;
}

void OptionPicturePage::ReleaseAll() {
  for (int slot = 0; slot <= kLastTextSlot; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  // Pointers to these drawables are stale from here on, which is why both pages null theirs right
  // after the call.
  ReleaseDrawTex(kOwnerId);
}

CDrawTex* OptionPicturePage::CreatePicture(float width, float height, uint32_t colour, float depth) {
  CDrawTex* drawable =
      CreateDrawTexV(kOwnerId, DrawPacket::kNoTexture, 0.0f, 0.0f, width, height, 0.0f, 0.0f, 0.0f, 0.0f);
  if (drawable == nullptr) return nullptr;
  // Screen space, whatever the camera shows.
  drawable->packet.kind = DrawPacket::kScreenSpriteCopy;
  drawable->packet.SetColour(colour);
  drawable->packet.depth = depth;
  return drawable;
}

bool OptionPicturePage::Place(CDrawTex* drawable, int slot, int index) {
  if (drawable == nullptr) return false;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  const int32_t id = MakeSubTextureId(slot, index);
  compat::d3d9::SurfaceDesc desc{};
  const bool built = graphics != nullptr && graphics->BuildCatAt(slot, index) == index && GetTextureDesc(id, &desc);
  DrawPacket& packet = drawable->packet;
  packet.textureId = built ? id : DrawPacket::kNoTexture;
  const auto width = built ? static_cast<float>(desc.width) : 0.0f;
  const auto height = built ? static_cast<float>(desc.height) : 0.0f;
  packet.SetSrc({0.0f, 0.0f, width, height});
  packet.SetDest({0.0f, 0.0f, width, height});
  // Must follow the resizing, as the centre depends on the packet's size; a 1400-pixel width would
  // give x = -60.
  packet.x = static_cast<float>(CentredX(*drawable));
  packet.y = static_cast<float>(CentredY(*drawable));
  return built;
}

int OptionPicturePage::Width(const CDrawTex& drawable) { return static_cast<int>(drawable.packet.width); }

int OptionPicturePage::CentredX(const CDrawTex& drawable) { return (kScreenWidth - Width(drawable)) / 2; }

int OptionPicturePage::CentredY(const CDrawTex& drawable) {
  return (kScreenHeight - static_cast<int>(drawable.packet.height)) / 2;
}

void OptionPicturePage::DrawAtX(CDrawTex* drawable, int x) {
  if (drawable == nullptr) return;
  // The y is worked out from the size on each call, so a sliding picture moves only sideways.
  drawable->DrawAtXY(static_cast<float>(x), static_cast<float>(CentredY(*drawable)));
}

void OptionPicturePage::Release(int slot, int index) {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseCatAt(slot, index);
}
