// The drawing side of the manager: device objects, the quad list and its flush, frames, render targets and region rows.
#include <algorithm>
#include <cmath>

#include "compat/Log.h"
#include "compat/d3d9/D3DX.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/GraphicsEnvironment.h"

using compat::d3d9::Failed;
using compat::d3d9::Format;
using compat::d3d9::kBlendInvSrcAlpha;
using compat::d3d9::kBlendOne;
using compat::d3d9::kBlendSrcAlpha;
using compat::d3d9::kClearTarget;
using compat::d3d9::kClearZBuffer;
using compat::d3d9::kCullClockwise;
using compat::d3d9::kCullNone;
using compat::d3d9::kFvfScreenVertex;
using compat::d3d9::kUsageRenderTarget;
using compat::d3d9::Matrix;
using compat::d3d9::Pool;
using compat::d3d9::Primitive;
using compat::d3d9::RenderState;
using compat::d3d9::ScreenVertex;
using compat::d3d9::Surface;
using compat::d3d9::Texture;

namespace {

// Small and large targets share one height and differ only in width, so the same vertical layout
// fits both.
constexpr uint32_t kSmallTargetWidth = 512;
constexpr uint32_t kLargeTargetWidth = 1024;
constexpr uint32_t kTargetHeight = 640;
constexpr float kNearEdgeBias = 0.01f;  // keeps point sampling on the first texel at a rectangle's near edges
constexpr float kPi = 3.14159265358979f;

// Corner i of a rectangle in strip order: top-left, bottom-left, top-right, bottom-right.
bool FarX(int i) { return i > 1; }
bool FarY(int i) { return (i & 1) != 0; }

}  // namespace

// --- Device objects ---

Texture* CWin32Graphics::MakeTarget(uint32_t width, uint32_t height) {
  // Stays null when there is no device or creation fails, and callers store that null, so each
  // user of a target has to check it. Targets live in the default pool, which Direct3D 9 requires
  // to be emptied before a device reset.
  Texture* texture = nullptr;
  if (device_ == nullptr ||
      Failed(device_->CreateTexture(width, height, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default,
                                    &texture))) {
    compat::LogLine("graphics: no %ux%u render target", width, height);
    return nullptr;
  }
  return texture;
}

void CWin32Graphics::ReleaseTarget(Texture*& texture) { ReleaseTexture(texture); }

// The device is stored first because RestoreDeviceObjects creates everything through it. The quad
// array gets its full size here and is never grown while quads are added, so adding a quad only
// overwrites an existing element.
void CWin32Graphics::Init(compat::d3d9::Device* device) {
  device_ = device;
  quads_.assign(kQuadCapacity, TexQuad{});
  quadCapacity_ = kQuadCapacity;
  quadCount_ = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    DropImage(slot);
  }
  RestoreDeviceObjects();
}

// Makes only what is null, so it serves both the first start and the return from a reset, and a
// repeated call tries again whatever failed before. A target made here is marked fresh until
// BeginRenderTarget first selects it, which tells callers that its old contents are gone.
void CWin32Graphics::RestoreDeviceObjects() {
  for (int k = 0; k < kTargetCount; ++k) {
    if (smallTargets_[k] == nullptr) {
      smallTargets_[k] = MakeTarget(kSmallTargetWidth, kTargetHeight);
      smallFresh_[k] = true;
    }
    if (largeTargets_[k] == nullptr) {
      largeTargets_[k] = MakeTarget(kLargeTargetWidth, kTargetHeight);
      largeFresh_[k] = true;
    }
  }
  if (classicSmall_ == nullptr) {
    classicSmall_ = MakeTarget(kClassicWidth, kClassicHeight);
  }
  if (classicLarge_ == nullptr) {
    classicLarge_ = MakeTarget(kScreenWidth, kScreenHeight);
  }
  if (sprite_ == nullptr && device_ != nullptr) {
    compat::d3dx::CreateSprite(device_, &sprite_);
  }
}

// The two surface references go first: a surface still held keeps its default-pool texture alive,
// and the device reset would then fail. Nulling savedTarget_ also keeps a later EndRenderTarget
// from rebinding a surface of the old device state.
void CWin32Graphics::ReleaseDeviceObjects() {
  if (savedTarget_ != nullptr) {
    savedTarget_->Release();
    savedTarget_ = nullptr;
  }
  if (boundTarget_ != nullptr) {
    boundTarget_->Release();
    boundTarget_ = nullptr;
  }
  ReleaseWhole(sprite_);
  ReleaseTarget(classicSmall_);
  ReleaseTarget(classicLarge_);
  for (int k = 0; k < kTargetCount; ++k) {
    ReleaseTarget(smallTargets_[k]);
    ReleaseTarget(largeTargets_[k]);
  }
}

void CWin32Graphics::Letterbox(float& x, float& y) const { CurrentGraphicsEnvironment().Letterbox(x, y); }

// These states stay on the device until the next call, which is why FlushQuads sets them for each
// quad it draws. An unmirrored quad in strip order runs counter-clockwise on screen and survives
// culling; one mirrored along a single axis runs clockwise and disappears.
void CWin32Graphics::SetBlendStates(uint32_t source, uint32_t destination, bool cull) {
  device_->SetRenderState(RenderState::SrcBlend, source);
  device_->SetRenderState(RenderState::DestBlend, destination);
  device_->SetRenderState(RenderState::CullMode, cull ? kCullClockwise : kCullNone);
}

// Four vertices give two triangles. Direct3D has finished with the caller's memory when the call
// returns, so arrays on the stack may be passed.
void CWin32Graphics::DrawStrip(const ScreenVertex* vertices) {
  device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, vertices, sizeof(ScreenVertex));
}

// --- Quad list ---

TexQuad* CWin32Graphics::QuadAt(int index) {
  // The limit is the number of queued quads, not the capacity. The setters therefore ignore the -1
  // of a full list, and an index kept from before a flush is refused until the list has grown past
  // it again.
  return index >= 0 && index < quadCount_ ? &quads_[size_t(index)] : nullptr;
}

const TexQuad* CWin32Graphics::Quad(int index) const {
  return index >= 0 && index < quadCount_ ? &quads_[size_t(index)] : nullptr;
}

// The source rectangle is given in texels and divided by the texture size: with a 256 wide
// texture, u 64 and uw 32 give 64.01 / 256 on the left and 96 / 256 = 0.375 on the right. A full
// list returns -1 and leaves the queued quads alone. No reference is added to the texture, so it
// must live until the flush.
int CWin32Graphics::AddQuadRaw(float x, float y, float w, float h, float z, uint32_t color, float u, float v,
                               float uw, float vh, Texture* texture, bool classicTarget) {
  const int n = quadCount_;
  if (n >= quadCapacity_) {
    return -1;
  }
  TexQuad& quad = quads_[size_t(n)];
  float tw = 0;
  float th = 0;
  if (texture != nullptr) {
    tw = float(texture->Desc().width);
    th = float(texture->Desc().height);
  }
  for (int i = 0; i < 4; ++i) {
    ScreenVertex& vertex = quad.vertices[i];
    vertex.x = x + (FarX(i) ? w : 0.0f);
    vertex.y = y + (FarY(i) ? h : 0.0f);
    vertex.z = z;
    // With rhw 1 the vertices count as already transformed and x and y are pixels. Device matrices
    // do not touch them, so FlushQuads has to apply camera, zoom and tilt itself.
    vertex.rhw = 1.0f;
    vertex.color = color;
    vertex.u = texture != nullptr ? (FarX(i) ? u + uw : u + kNearEdgeBias) / tw : 0.0f;
    vertex.v = texture != nullptr ? (FarY(i) ? v + vh : v + kNearEdgeBias) / th : 0.0f;
  }
  // Elements are reused from frame to frame, so every state is set again here; otherwise a quad
  // would inherit the blend or tilt of an earlier one. Quads follow the camera unless
  // SetQuadCamera turns that off.
  quad.texture = texture;
  quad.blend = 0;
  quad.cull = 0;
  quad.camera = 1;
  quad.tilt = 0;
  quad.classicTarget = classicTarget ? 1 : 0;
  quad.dropped = 0;
  quadCount_ = n + 1;
  return n;
}

int CWin32Graphics::AddQuad(float x, float y, float w, float h, float z, uint32_t color, float u, float v, float uw,
                            float vh, int32_t textureId, bool classicTarget) {
  // The id is turned into a texture pointer now, when the quad is queued, not at the flush.
  return AddQuadRaw(x, y, w, h, z, color, u, v, uw, vh, GetTexture(textureId), classicTarget);
}

// Builds an upright quad that stands on (x1, y1) and reaches up by the distance, then turns it
// about that point. For a target straight to the right the angle is 0 - 90 degrees, which swings
// the top edge to the right; for one straight up it is 90 - 90 = 0.
int CWin32Graphics::AddBeam(int32_t textureId, float x1, float y1, float x2, float y2, float width) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Two equal points skip the division by zero and give a quad of no height.
  if (length > 0) {
    dx /= length;
    dy /= length;
  }
  // Rounding can leave dx slightly beyond 1, where acos would return NaN and spoil all four
  // vertices.
  float angle = std::acos(std::clamp(dx, -1.0f, 1.0f));
  // acos only covers 0 to 180 degrees, so the sign of dy tells downward beams from upward ones.
  if (dy > 0) {
    angle = -angle;
  }
  angle -= kPi / 2;
  const int index = AddTexturedQuad(classicGraphics_, textureId, x1 - width / 2, y1 - length, width, length, 0, 0,
                                    255, 255);
  RotateQuad(index, x1, y1, angle);
  return index;
}

int CWin32Graphics::AddColorQuad(bool classicTarget, uint32_t color, float x, float y, float w, float h,
                                 bool camera) {
  const int index = AddQuadRaw(x, y, w, h, 0.5f, color, 0, 0, 0, 0, nullptr, classicTarget);
  // With a full list the index is -1 and this call does nothing, so the -1 reaches the caller
  // unchanged.
  SetQuadCamera(index, camera);
  return index;
}

int CWin32Graphics::AddTexturedQuad(bool classicTarget, int32_t textureId, float x, float y, float w, float h,
                                    float u, float v, float uw, float vh) {
  if (textureId < 0) {
    return AddColorQuad(classicTarget, colour::kWhite, x, y, w, h, false);
  }
  return AddQuad(x, y, w, h, 0.5f, colour::kWhite, u, v, uw, vh, textureId, classicTarget);
}

int CWin32Graphics::DrawSpriteRecord(const SpriteRecord& record) {
  const float left = record.x + record.offsetX;
  const float top = record.y + record.offsetY;
  int index = -1;
  // Kind 6 reads the fields differently: the offset is the beam's start, width and height are its
  // end point, and the source width is its thickness.
  if (record.kind == 6) {
    index = AddBeam(record.textureId, record.offsetX, record.offsetY, record.width, record.height,
                    record.sourceWidth);
  } else {
    index = AddQuad(left, top, record.width, record.height, 0.5f, colour::kWhite, record.sourceU, record.sourceV,
                    record.sourceWidth, record.sourceHeight, record.textureId, record.classic);
  }
  if (index < 0) {
    return index;
  }
  const float centreX = left + record.width / 2;
  const float centreY = top + record.height / 2;
  // Mode 3 carries a ready cosine and sine in the pivot fields and turns about the centre.
  // Otherwise the rotation is in radians, and its pivot is relative to the record's position in
  // mode 1, absolute in mode 2 and the centre in the rest.
  if (record.pivotMode == 3) {
    // A pair of zeros means no turn; applied as cosine and sine it would collapse the quad into
    // its centre.
    if (record.pivotX != 0 || record.pivotY != 0) {
      RotateQuadCosSin(index, centreX, centreY, record.pivotX, record.pivotY);
    }
  } else if (record.rotation != 0) {
    switch (record.pivotMode) {
      case 1: RotateQuad(index, record.x + record.pivotX, record.y + record.pivotY, record.rotation); break;
      case 2: RotateQuad(index, record.pivotX, record.pivotY, record.rotation); break;
      default: RotateQuad(index, centreX, centreY, record.rotation); break;
    }
  }
  // Scaling follows the turn and works along the screen axes, so unequal factors slant a turned
  // quad. Swapping the two steps would change the picture.
  if (record.scaleX != 1 || record.scaleY != 1) {
    ScaleQuad(index, record.x, record.y, record.scaleX, record.scaleY);
  }
  SetQuadColors(index, record.colors[0], record.colors[1], record.colors[2], record.colors[3]);
  SetQuadBlend(index, record.blend == 1 || record.blend == 2 ? record.blend : 0);
  return index;
}

void CWin32Graphics::SetQuadBlend(int index, int mode) {
  if (TexQuad* quad = QuadAt(index)) {
    quad->blend = mode;
  }
}

void CWin32Graphics::SetQuadCull(int index, bool cull) {
  if (TexQuad* quad = QuadAt(index)) {
    quad->cull = cull ? 1 : 0;
  }
}

void CWin32Graphics::SetQuadCamera(int index, bool camera) {
  if (TexQuad* quad = QuadAt(index)) {
    quad->camera = camera ? 1 : 0;
  }
}

void CWin32Graphics::SetQuadTilt(int index, bool tilt) {
  if (TexQuad* quad = QuadAt(index)) {
    quad->tilt = tilt ? 1 : 0;
  }
}

void CWin32Graphics::SetQuadColor(int index, uint32_t color) { SetQuadColors(index, color, color, color, color); }

// Colours arrive row by row while the vertices are in strip order, hence bottom-left goes to
// vertex 1 and top-right to vertex 2.
void CWin32Graphics::SetQuadColors(int index, uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                                   uint32_t bottomRight) {
  if (TexQuad* quad = QuadAt(index)) {
    quad->vertices[0].color = topLeft;
    quad->vertices[1].color = bottomLeft;
    quad->vertices[2].color = topRight;
    quad->vertices[3].color = bottomRight;
  }
}

void CWin32Graphics::RotateQuad(int index, float pivotX, float pivotY, float radians) {
  RotateQuadCosSin(index, pivotX, pivotY, std::cos(radians), std::sin(radians));
}

// Positive angles turn counter-clockwise on screen, where y grows downwards: at 90 degrees a
// corner 10 to the right of the pivot ends 10 above it. The queued vertices are changed in place,
// so several turns and scalings add up in call order.
void CWin32Graphics::RotateQuadCosSin(int index, float pivotX, float pivotY, float cosine, float sine) {
  TexQuad* quad = QuadAt(index);
  if (quad == nullptr) {
    return;
  }
  for (ScreenVertex& vertex : quad->vertices) {
    const float dx = vertex.x - pivotX;
    const float dy = vertex.y - pivotY;
    vertex.x = pivotX + dx * cosine + dy * sine;
    vertex.y = pivotY - dx * sine + dy * cosine;
  }
}

// Texture coordinates stay as they are, so the image stretches with the quad and a negative factor
// mirrors it. With the pivot at 100, a vertex at 110 and a factor of 2, the vertex moves to 120.
void CWin32Graphics::ScaleQuad(int index, float pivotX, float pivotY, float scaleX, float scaleY) {
  TexQuad* quad = QuadAt(index);
  if (quad == nullptr) {
    return;
  }
  for (ScreenVertex& vertex : quad->vertices) {
    vertex.x = pivotX + (vertex.x - pivotX) * scaleX;
    vertex.y = pivotY + (vertex.y - pivotY) * scaleY;
  }
}

// Read only at the flush, so the last offset set before it moves every queued camera quad,
// including those added earlier. The same holds for zoom and tilt.
void CWin32Graphics::SetCameraOffset(float x, float y) {
  cameraX_ = x;
  cameraY_ = y;
}

void CWin32Graphics::GetCameraOffset(float& x, float& y) const {
  x = cameraX_;
  y = cameraY_;
}

void CWin32Graphics::SetZoom(float centreX, float centreY, float zoom) {
  zoomCentreX_ = centreX;
  zoomCentreY_ = centreY;
  zoom_ = zoom;
}

// Blend mode 1 adds the source at full strength and keeps the destination by
// the source's inverse alpha, as after an ordinary quad: glows drawn with
// alpha 0 add their colour, while shadows and outlines drawn with alpha still
// darken what lies below, whatever was drawn before them.
void CWin32Graphics::FlushQuads() {
  // The list is emptied even without a device, so it cannot fill up and refuse later quads.
  if (device_ == nullptr) {
    quadCount_ = 0;
    return;
  }
  float lx = 0;
  float ly = 0;
  Letterbox(lx, ly);
  float shakeX = 0;
  float shakeY = 0;
  CurrentGraphicsEnvironment().ShakeOffset(shakeX, shakeY);
  float W = kScreenWidth;
  float H = kScreenHeight;
  float T = 360;
  // The two-target path needs both textures; if either is missing, quads go straight to the
  // current target in 1280 x 720 coordinates.
  const bool classic = classicGraphics_ && classicSmall_ != nullptr && classicLarge_ != nullptr;
  Surface* saved = nullptr;
  device_->SetFVF(kFvfScreenVertex);
  if (classic) {
    W = kClassicWidth;
    H = kClassicHeight;
    T = 135;
    // In the classic look PresentFrame adds the letterbox offset when it copies the targets, so
    // adding it here would shift the picture twice.
    lx = ly = 0;
    device_->GetRenderTarget(0, &saved);
    classicSmall_->GetSurfaceLevel(0, &classicSmallSurface_);
    classicLarge_->GetSurfaceLevel(0, &classicLargeSurface_);
    device_->SetRenderTarget(0, classicSmallSurface_);
    SetBlendStates(kBlendSrcAlpha, kBlendInvSrcAlpha, false);
    // Must agree with the target just bound, because the loop below changes targets only when a
    // quad's flag differs from this one.
    currentClassicTarget_ = true;
  }
  bool anyBound = false;
  Texture* bound = nullptr;
  for (int n = 0; n < quadCount_; ++n) {
    TexQuad& quad = quads_[size_t(n)];
    // A dropped quad keeps its place in the list, so the indices of the others remain valid.
    if (quad.dropped != 0) {
      continue;
    }
    // anyBound forces the first SetTexture: an untextured first quad equals the initial null, yet
    // the device may still have an older texture set.
    if (!anyBound || quad.texture != bound) {
      device_->SetTexture(0, quad.texture);
      bound = quad.texture;
      anyBound = true;
    }
    if (classic && (quad.classicTarget != 0) != currentClassicTarget_) {
      currentClassicTarget_ = quad.classicTarget != 0;
      device_->SetRenderTarget(0, currentClassicTarget_ ? classicSmallSurface_ : classicLargeSurface_);
      SetBlendStates(kBlendSrcAlpha, kBlendInvSrcAlpha, false);
    }
    for (ScreenVertex& vertex : quad.vertices) {
      float x = vertex.x + lx;
      float y = vertex.y + ly;
      if (quad.camera != 0) {
        // Camera and shake come off before the zoom, so the zoom centre is a screen position. With
        // x 800, camera 100, centre 640 and zoom 2, x becomes 700 and then 760.
        x -= cameraX_ + shakeX;
        y -= cameraY_ + shakeY;
        x = (x - zoomCentreX_) * zoom_ + zoomCentreX_;
        y = (y - zoomCentreY_) * zoom_ + zoomCentreY_;
      }
      if (quad.tilt != 0) {
        // Amount 1 and scale 1 leave the quad unchanged; amount and scale must not be 0, as both
        // are divisors. With amount 0.5, scale 1 and height 720, y 0 moves to 90 with x spread
        // 1.34 times about the middle, and y 720 moves to 810 with 2.09 times, so the picture
        // widens downwards.
        const float a = tiltAmount_;
        const float sH = tiltScale_ * H;
        const float p = (y + T) + (H - (y + T)) * a;
        const float q = p / sH;
        const float y1 = (y - sH / 2) * q;
        const float r = (y1 + T) + (sH - (y1 + T)) * a;
        const float u = r / sH;
        y = y1 + sH / 2;
        x = W / 2 + (x - W / 2) * (u / a + (1 - u) / 2);
      }
      vertex.x = x;
      vertex.y = y;
    }
    switch (quad.blend) {
      case 1: SetBlendStates(kBlendOne, kBlendInvSrcAlpha, quad.cull != 0); break;
      case 2: SetBlendStates(kBlendSrcAlpha, kBlendOne, quad.cull != 0); break;
      default: SetBlendStates(kBlendSrcAlpha, kBlendInvSrcAlpha, quad.cull != 0); break;
    }
    DrawStrip(quad.vertices);
    // Leaves no pointer in the reused element to a texture that may be released before the next
    // frame.
    quad.texture = nullptr;
  }
  // The device holds a reference to a bound texture, and the last one may be a target that is
  // drawn into next, so it is unbound.
  device_->SetTexture(0, nullptr);
  device_->SetVertexShader(nullptr);
  device_->SetPixelShader(nullptr);
  device_->SetVertexDeclaration(nullptr);
  // Comes after the vertex declaration is cleared, because both calls set the same device state
  // and the later one wins.
  device_->SetFVF(kFvfScreenVertex);
  quadCount_ = 0;
  if (classic) {
    // GetSurfaceLevel and GetRenderTarget each added a reference; any left over would block a
    // device reset.
    classicSmallSurface_->Release();
    classicLargeSurface_->Release();
    classicSmallSurface_ = classicLargeSurface_ = nullptr;
    device_->SetRenderTarget(0, saved);
    saved->Release();
  }
}

// --- Frames ---

void CWin32Graphics::BeginFrame() {
  if (device_ == nullptr) {
    return;
  }
  device_->Clear(kClearTarget | kClearZBuffer, clearColor_, 1.0f, 0);
  Surface* saved = nullptr;
  device_->GetRenderTarget(0, &saved);
  for (Texture* target : {classicSmall_, classicLarge_}) {
    if (target == nullptr) {
      continue;
    }
    Surface* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    device_->SetRenderTarget(0, surface);
    // Cleared to transparent black, not to the frame colour, so that PresentFrame can blend the
    // targets over what lies below.
    device_->Clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0);
    surface->Release();
  }
  device_->SetRenderTarget(0, saved);
  saved->Release();
}

// Call it after FlushQuads, which fills the two targets and binds the frame's own target again.
// Texture coordinates from 0 to 1 stretch the 480 x 270 target over the full 1280 x 720 area.
void CWin32Graphics::PresentFrame() {
  if (!classicGraphics_ || device_ == nullptr) {
    return;
  }
  float lx = 0;
  float ly = 0;
  Letterbox(lx, ly);
  device_->SetFVF(kFvfScreenVertex);
  SetBlendStates(kBlendSrcAlpha, kBlendInvSrcAlpha, false);
  const float x = lx;
  const float y = ly;
  const float w = kScreenWidth;
  const float h = kScreenHeight;
  const ScreenVertex strip[4] = {{x, y, 0, 1, colour::kWhite, 0, 0},
                                 {x, y + h, 0, 1, colour::kWhite, 0, 1},
                                 {x + w, y, 0, 1, colour::kWhite, 1, 0},
                                 {x + w, y + h, 0, 1, colour::kWhite, 1, 1}};
  // The order makes the layers: everything in the large target lies above everything in the small
  // one, whatever order the quads were queued in.
  for (Texture* target : {classicSmall_, classicLarge_}) {
    if (target != nullptr) {
      device_->SetTexture(0, target);
      DrawStrip(strip);
    }
  }
  device_->SetTexture(0, nullptr);
}

// --- Render targets ---

void CWin32Graphics::BeginRenderTarget(int k, bool small) {
  if (device_ == nullptr) {
    return;
  }
  // Saved only once, so a second Begin without an End between them still returns to the target
  // that was bound before the first.
  if (savedTarget_ == nullptr) {
    device_->GetRenderTarget(0, &savedTarget_);
  }
  if (k >= 0 && k < kTargetCount) {
    Texture* target = small ? smallTargets_[k] : largeTargets_[k];
    (small ? smallFresh_[k] : largeFresh_[k]) = false;
    if (target != nullptr) {
      if (boundTarget_ != nullptr) {
        boundTarget_->Release();
      }
      target->GetSurfaceLevel(0, &boundTarget_);
      device_->SetRenderTarget(0, boundTarget_);
    }
  }
  device_->Clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0);
  SetBlendStates(kBlendSrcAlpha, kBlendInvSrcAlpha, false);
}

// The restored target is cleared to the frame colour at the end, so whatever was drawn on it
// earlier is lost. Work on render targets therefore belongs before the frame's own drawing.
void CWin32Graphics::EndRenderTarget() {
  if (device_ == nullptr) {
    return;
  }
  if (savedTarget_ != nullptr) {
    device_->SetRenderTarget(0, savedTarget_);
    savedTarget_->Release();
    savedTarget_ = nullptr;
  }
  if (boundTarget_ != nullptr) {
    boundTarget_->Release();
    boundTarget_ = nullptr;
  }
  device_->SetTexture(0, nullptr);
  device_->Clear(kClearTarget | kClearZBuffer, clearColor_, 1.0f, 0);
}

bool CWin32Graphics::IsTargetFresh(int k, bool small) const {
  if (k < 0 || k >= kTargetCount) {
    return false;
  }
  return small ? smallFresh_[k] : largeFresh_[k];
}

// Draws at once instead of queueing, so camera, zoom, tilt and letterbox do not apply, and the
// blend states are those set last, for example by BeginRenderTarget.
void CWin32Graphics::DrawSpriteRegions(float rowY, float advance, Texture* texture, float /*translateX*/,
                                       float /*translateY*/, float /*translateZ*/, uint32_t color, int count,
                                       const SpriteRegion* regions) {
  // The record's translation would only be added before the turn and taken
  // off after it, so it moves nothing.
  if (device_ == nullptr || regions == nullptr || count <= 0) {
    return;
  }
  float tw = 0;
  float th = 0;
  if (texture != nullptr) {
    tw = float(texture->Desc().width);
    th = float(texture->Desc().height);
  }
  device_->SetFVF(kFvfScreenVertex);
  device_->SetTexture(0, texture);
  for (int k = 0; k < count; ++k) {
    const SpriteRegion& region = regions[k];
    const float w = float(region.w);
    const float h = float(region.h);
    // Each region is centred in its own cell of the row: with an advance of 20, region 2 has its
    // centre at 2 * 20 + 10 = 50, plus its own shift.
    const float centreX = float(k) * advance + advance / 2 + region.dx;
    const float centreY = rowY + region.dy;
    const float radians = region.angle * kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    ScreenVertex strip[4];
    for (int i = 0; i < 4; ++i) {
      float cx = FarX(i) ? w / 2 : -w / 2;
      float cy = FarY(i) ? h / 2 : -h / 2;
      // Angles are in degrees and turn clockwise on screen, opposite to RotateQuadCosSin: at 90
      // degrees a corner 10 to the right of the centre ends 10 below it.
      if (region.angle != 0) {
        const float turnedX = cx * c - cy * s;
        cy = cx * s + cy * c;
        cx = turnedX;
      }
      strip[i].x = centreX + cx;
      strip[i].y = centreY + cy;
      strip[i].z = 0;
      strip[i].rhw = 1;
      strip[i].color = color;
      strip[i].u = texture != nullptr ? (FarX(i) ? float(region.x) + w : float(region.x) + kNearEdgeBias) / tw : 0;
      strip[i].v = texture != nullptr ? (FarY(i) ? float(region.y) + h : float(region.y) + kNearEdgeBias) / th : 0;
    }
    DrawStrip(strip);
  }
}

// --- The text renderer's batch ---

compat::d3dx::Sprite* CWin32Graphics::BeginSprite(float scale) {
  if (sprite_ == nullptr) {
    return nullptr;
  }
  Matrix transform;
  compat::d3dx::MatrixScaling(&transform, scale, scale, 1.0f);
  sprite_->SetTransform(&transform);
  sprite_->Begin(compat::d3dx::kSpriteAlphaBlend);
  return sprite_;
}
