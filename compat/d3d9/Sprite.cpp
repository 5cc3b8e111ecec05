// The sprite batch draws its queue as strips with its own blend states and gives the device its states back.
#include "compat/d3d9/Sprite.h"

namespace compat::d3dx {

using compat::d3d9::Color;
using compat::d3d9::Device;
using compat::d3d9::kBlendInvSrcAlpha;
using compat::d3d9::kBlendSrcAlpha;
using compat::d3d9::kCullNone;
using compat::d3d9::kFvfScreenVertex;
using compat::d3d9::kInvalidCall;
using compat::d3d9::kOk;
using compat::d3d9::Matrix;
using compat::d3d9::Primitive;
using compat::d3d9::Rect;
using compat::d3d9::RenderState;
using compat::d3d9::ScreenVertex;
using compat::d3d9::SurfaceDesc;
using compat::d3d9::Texture;
using compat::d3d9::Vector3;

// Turns textured rectangles into transformed vertices at once but hands them to the device later.
// Draw applies the current transform to the four corners and queues them with one reference to the
// texture; Flush draws the queue in the order it was filled, one call per sprite, then drops those
// references and empties it. Draw, Flush and End are refused outside a batch opened by Begin, and
// End flushes before it closes the batch. The transform is kept from one batch to the next.
HRESULT CreateSprite(Device* device, Sprite** sprite) {
  if (device == nullptr || sprite == nullptr) {
    return kInvalidCall;
  }
  *sprite = new Sprite(device);
  return kOk;
}

Sprite::Sprite(Device* device) : device_(device) {
  device_->AddRef();
  queue_.reserve(64);
}

Sprite::~Sprite() {
  // Sprites still queued at this point are not drawn, but the references Draw took on their
  // textures have to be given back.
  for (Queued& queued : queue_) {
    queued.texture->Release();
  }
  device_->Release();
}

HRESULT Sprite::Begin(uint32_t flags) {
  if (begun_) {
    return kInvalidCall;
  }
  begun_ = true;
  flags_ = flags;
  return kOk;
}

HRESULT Sprite::SetTransform(const Matrix* transform) {
  if (transform == nullptr) {
    return kInvalidCall;
  }
  // Corners already queued were computed with the old matrix, so a new one reaches later draws
  // only and needs no flush first.
  transform_ = *transform;
  return kOk;
}

HRESULT Sprite::GetTransform(Matrix* transform) const {
  if (transform == nullptr) {
    return kInvalidCall;
  }
  *transform = transform_;
  return kOk;
}

HRESULT Sprite::Draw(Texture* texture, const Rect* source, const Vector3* centre, const Vector3* position,
                     Color color) {
  if (!begun_ || texture == nullptr) {
    return kInvalidCall;
  }
  const SurfaceDesc& desc = texture->Desc();
  const Rect whole{0, 0, int32_t(desc.width), int32_t(desc.height)};
  const Rect& area = source != nullptr ? *source : whole;
  const Vector3 origin = centre != nullptr ? *centre : Vector3{};
  const Vector3 place = position != nullptr ? *position : Vector3{};
  const float width = float(area.right - area.left);
  const float height = float(area.bottom - area.top);
  const float tw = float(desc.width);
  const float th = float(desc.height);

  Queued queued{texture, {}};
  // Top-left, bottom-left, top-right, bottom-right, as a strip.
  for (int i = 0; i < 4; ++i) {
    // The upper bit of i picks the right edge and the lower bit the bottom: i = 1 gives (0,
    // height), i = 2 gives (width, 0).
    const float cx = i > 1 ? width : 0.0f;
    const float cy = (i & 1) != 0 ? height : 0.0f;
    const float x = cx - origin.x + place.x;
    const float y = cy - origin.y + place.y;
    const float z = place.z - origin.z;
    const auto& m = transform_.m;
    ScreenVertex& v = queued.corners[i];
    // A row vector times the matrix, with the translation in the fourth row. The fourth column is
    // not read and rhw stays 1, so there is no perspective divide.
    v.x = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    v.y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    v.z = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
    v.rhw = 1.0f;
    v.color = color;
    // Texels become fractions of the whole texture: an area from 32 to 48 in a texture 64 wide
    // gives u from 0.5 to 0.75.
    v.u = (float(area.left) + cx) / tw;
    v.v = (float(area.top) + cy) / th;
  }
  // The caller may release its texture before Flush draws it, so the queue needs a reference of
  // its own.
  texture->AddRef();
  queue_.push_back(queued);
  return kOk;
}

HRESULT Sprite::Flush() {
  if (!begun_) {
    return kInvalidCall;
  }
  if (queue_.empty()) {
    return kOk;
  }
  const uint32_t blendEnable = device_->GetRenderState(RenderState::AlphaBlendEnable);
  const uint32_t source = device_->GetRenderState(RenderState::SrcBlend);
  const uint32_t destination = device_->GetRenderState(RenderState::DestBlend);
  const uint32_t cull = device_->GetRenderState(RenderState::CullMode);
  const uint32_t fvf = device_->GetFVF();
  Texture* bound = device_->GetTexture(0);

  device_->SetRenderState(RenderState::AlphaBlendEnable, (flags_ & kSpriteAlphaBlend) != 0 ? 1 : 0);
  device_->SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device_->SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
  device_->SetRenderState(RenderState::CullMode, kCullNone);
  device_->SetFVF(kFvfScreenVertex);
  for (Queued& queued : queue_) {
    device_->SetTexture(0, queued.texture);
    device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, queued.corners, sizeof(ScreenVertex));
  }
  // The stage lets go of the last sprite's texture before the queue's references are dropped,
  // since one of those may be the last.
  device_->SetTexture(0, nullptr);
  for (Queued& queued : queue_) {
    queued.texture->Release();
  }
  queue_.clear();

  device_->SetRenderState(RenderState::AlphaBlendEnable, blendEnable);
  device_->SetRenderState(RenderState::SrcBlend, source);
  device_->SetRenderState(RenderState::DestBlend, destination);
  device_->SetRenderState(RenderState::CullMode, cull);
  device_->SetFVF(fvf);
  device_->SetTexture(0, bound);
  return kOk;
}

HRESULT Sprite::End() {
  if (!begun_) {
    return kInvalidCall;
  }
  // Flush has to run while begun_ is still true, or it would refuse and leave the queue undrawn.
  const HRESULT flushed = Flush();
  begun_ = false;
  return flushed;
}

}  // namespace compat::d3dx
