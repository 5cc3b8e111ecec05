// The picture pages' drawables and the placing of their pictures.
#include "frontend/OptionPicture.h"

#include "compat/d3d9/D3D9Types.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"

namespace optionpicture {
namespace {

// Makes and positions full-screen pictures held as draw packets. Create gives an untextured
// drawable under one shared owner, Place later binds a sub-texture to it and takes its size and
// centring from the texture's description, and ReleaseAll ends the owner's drawables together.
// References taken by Place are given back one at a time through Release.
constexpr int kLastTextSlot = 3;

}  // namespace

CDrawTex* Create(float width, float height, uint32_t colour, float depth) {
  CDrawTex* drawable = CreateDrawTexV(kOwnerId, DrawPacket::kNoTexture, 0.0f, 0.0f, width, height, 0.0f, 0.0f,
                                      0.0f, 0.0f);
  if (drawable == nullptr) return nullptr;
  // Screen space, whatever the camera shows.
  drawable->packet.kind = DrawPacket::kScreenSpriteCopy;
  drawable->packet.SetColour(colour);
  drawable->packet.depth = depth;
  return drawable;
}

bool Place(CDrawTex* drawable, int slot, int index) {
  if (drawable == nullptr) return false;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  const int32_t id = MakeSubTextureId(slot, index);
  compat::d3d9::SurfaceDesc desc{};
  // The description is read only after the build has answered with the requested index, so a
  // failed build never supplies a size; the drawable then loses its texture and gets an empty
  // rectangle.
  const bool built = graphics != nullptr && graphics->BuildCatAt(slot, index) == index && GetTextureDesc(id, &desc);
  DrawPacket& packet = drawable->packet;
  packet.textureId = built ? id : DrawPacket::kNoTexture;
  const auto width = built ? static_cast<float>(desc.width) : 0.0f;
  const auto height = built ? static_cast<float>(desc.height) : 0.0f;
  packet.SetSrc({0.0f, 0.0f, width, height});
  packet.SetDest({0.0f, 0.0f, width, height});
  // Centring reads the packet's size, so it follows the rectangles: a 1000-pixel width gives x =
  // 140.
  packet.x = static_cast<float>(CentredX(*drawable));
  packet.y = static_cast<float>(CentredY(*drawable));
  return built;
}

int Width(const CDrawTex& drawable) { return static_cast<int>(drawable.packet.width); }

int CentredX(const CDrawTex& drawable) { return (kScreenWidth - Width(drawable)) / 2; }

int CentredY(const CDrawTex& drawable) { return (kScreenHeight - static_cast<int>(drawable.packet.height)) / 2; }

void Release(int slot, int index) {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseCatAt(slot, index);
}

void ReleaseAll() {
  for (int slot = 0; slot <= kLastTextSlot; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  ReleaseDrawTex(kOwnerId);
}

}  // namespace optionpicture
