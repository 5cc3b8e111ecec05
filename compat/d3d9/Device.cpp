// The device stand-in: state keeping, culling and blending choices, then triangles to the backend.
#include "compat/d3d9/Device.h"

#include <algorithm>

#include "compat/Log.h"

namespace compat::d3d9 {
namespace {

// Records the state a Direct3D 9 caller sets and turns draw calls into indexed triangles for a
// rendering backend. State setters mostly just store values; DrawPrimitiveUP reads the vertex
// format, cull mode, blending and bound texture when it runs. Textures come from MakeTexture,
// which lists them by raw pointer, and OnTextureDestroyed takes a dying one out and drops bindings
// to it. Once the device is lost, clears and draws succeed without effect until a Reset goes
// through. Wherever a target is handed to the backend, null stands for the back buffer.
constexpr uint32_t kTextureArgCurrent = 1;
// Limits each side of a texture, and of the back buffer in Reset.
constexpr uint32_t kMaxTextureSide = 8192;

}  // namespace

// The overlay is built from the member backend_, since the parameter has been moved from by then.
// This works only while backend_ is declared before overlay_.
Device::Device(std::unique_ptr<RenderBackend> backend, const PresentParameters& parameters)
    : backend_(std::move(backend)), overlay_(std::make_unique<MovieOverlay>(*backend_)), parameters_(parameters) {
  SurfaceDesc desc;
  desc.format = Format::X8R8G8B8;
  desc.usage = kUsageRenderTarget;
  desc.pool = Pool::Default;
  desc.width = parameters.backBufferWidth;
  desc.height = parameters.backBufferHeight;
  // The device owns this texture, so the texture holds no reference back: the two would otherwise
  // keep each other alive. Its null handle matches the backend's convention for the back buffer.
  backBuffer_ = new Texture(this, desc, nullptr, /*holdsDevice=*/false, {});
  target_ = backBuffer_;
  SetInitialStates();
  // The scratch buffers are cleared but kept between draws, so after warming up a draw rarely
  // allocates. 384 indices are 128 triangles.
  scratchVertices_.reserve(256);
  scratchIndices_.reserve(384);
}

// The back buffer is released while the backend still exists, and its pointer is nulled only
// afterwards because OnTextureDestroyed recognises the back buffer by it. The overlay draws
// through the backend and so goes before it.
Device::~Device() {
  backBuffer_->Release();
  backBuffer_ = nullptr;
  overlay_.reset();
  backend_.reset();
}

// Runs at construction and again on Reset. It reads parameters_, which must already hold the new
// values; states not named here start at 0.
void Device::SetInitialStates() {
  renderStates_.fill(0);
  auto set = [this](RenderState state, uint32_t value) { renderStates_[size_t(state)] = value; };
  set(RenderState::ZEnable, parameters_.enableAutoDepthStencil ? 1 : 0);
  set(RenderState::ZWriteEnable, 1);
  set(RenderState::ZFunc, kCmpLessEqual);
  set(RenderState::AlphaBlendEnable, 0);
  set(RenderState::SrcBlend, kBlendOne);
  set(RenderState::DestBlend, kBlendZero);
  set(RenderState::CullMode, kCullCounterClockwise);
  set(RenderState::ShadeMode, kShadeGouraud);
  set(RenderState::Lighting, 1);
  set(RenderState::MultisampleAntialias, 1);
  // Listed in enum order: colour is texture times the current colour, alpha is taken from the
  // texture alone. These values are only kept for reading back; drawing does not consult them.
  stageStates_ = {kTopModulate, kTaTexture, kTextureArgCurrent, kTopSelectArg1, kTaTexture, kTextureArgCurrent};
  samplerStates_ = {kAddressWrap, kAddressWrap, kFilterPoint, kFilterPoint, kFilterNone};
  fvf_ = 0;
  texture_ = nullptr;
}

// Never answers kDeviceLost: a lost device here can be reset at once, so a caller waiting for
// kDeviceNotReset goes straight on to Reset.
HRESULT Device::TestCooperativeLevel() const { return lost_ ? kDeviceNotReset : kOk; }

HRESULT Device::BeginScene() {
  if (inScene_) {
    return kInvalidCall;
  }
  inScene_ = true;
  return kOk;
}

HRESULT Device::EndScene() {
  if (!inScene_) {
    return kInvalidCall;
  }
  inScene_ = false;
  backend_->Flush();
  return kOk;
}

HRESULT Device::Present() {
  if (lost_) {
    return kDeviceLost;
  }
  // Counted before the skip test, so skipped presents still show in the statistics, while those
  // refused on a lost device do not.
  ++stats_.presents;
  if (pixelsSkipped_) {
    return kOk;
  }
  if (overlay_->HasFrame()) {
    // The movie frame belongs on the back buffer even if the caller has a texture as target. The
    // flush comes before the caller's target is restored, so no overlay drawing is pending across
    // the switch.
    backend_->SetTarget(nullptr);
    overlay_->Draw(parameters_.deviceWindow, parameters_.backBufferWidth, parameters_.backBufferHeight);
    backend_->Flush();
    backend_->SetTarget(target_ == backBuffer_ ? nullptr : target_->handle_);
  }
  backend_->Present();
  return kOk;
}

// Checks come first and the device's own records change only after the backend has resized. Apart
// from a null argument, a refusal marks the device lost even if it was working before, so the
// caller must release its default-pool textures or choose another size and try again.
HRESULT Device::Reset(PresentParameters* parameters) {
  if (parameters == nullptr) {
    return kInvalidCall;
  }
  if (defaultPoolTextures_ > 0) {
    compat::LogLine("graphics: reset refused while %u default-pool textures are alive", defaultPoolTextures_);
    lost_ = true;
    return kInvalidCall;
  }
  PresentParameters next = *parameters;
  // One missing side discards the other too: a request for 800 x 0 on a 1280 x 720 device keeps
  // 1280 x 720.
  if (next.backBufferWidth == 0 || next.backBufferHeight == 0) {
    next.backBufferWidth = parameters_.backBufferWidth;
    next.backBufferHeight = parameters_.backBufferHeight;
  }
  // The resize stands last in the condition, so an oversized request never reaches the backend.
  if (next.backBufferWidth > kMaxTextureSide || next.backBufferHeight > kMaxTextureSide ||
      !backend_->ResizeBackBuffer(next.backBufferWidth, next.backBufferHeight)) {
    compat::LogLine("graphics: reset to %ux%u failed", next.backBufferWidth, next.backBufferHeight);
    lost_ = true;
    return kInvalidCall;
  }
  if (next.deviceWindow == nullptr) {
    next.deviceWindow = parameters_.deviceWindow;
  }
  // Must precede SetInitialStates, which derives the depth state from the new parameters.
  parameters_ = next;
  overlay_->DropTexture();
  // The same Texture object stays in use and only its description changes, so pointers to the back
  // buffer remain valid across a reset.
  backBuffer_->desc_.width = next.backBufferWidth;
  backBuffer_->desc_.height = next.backBufferHeight;
  target_ = backBuffer_;
  backend_->SetTarget(nullptr);
  SetInitialStates();
  inScene_ = false;
  lost_ = false;
  return kOk;
}

// Depth and stencil have no store here, so a clear without kClearTarget is counted and succeeds
// but touches nothing.
HRESULT Device::Clear(uint32_t flags, Color color, float /*z*/, uint32_t /*stencil*/) {
  ++stats_.clears;
  if (!lost_ && !SkippingPixels() && (flags & kClearTarget) != 0) {
    backend_->Clear(color);
  }
  return kOk;
}

HRESULT Device::CreateTexture(uint32_t width, uint32_t height, uint32_t /*levels*/, uint32_t usage, Format format,
                              Pool pool, Texture** texture) {
  return MakeTexture(width, height, usage, format, pool, {}, texture);
}

// Takes over the picture's pixels, which must number exactly width times height. MakeTexture only
// stores them, so the upload to the backend follows here.
HRESULT Device::CreateTextureFromPicture(compat::image::Image&& picture, Pool pool, Texture** texture) {
  if (picture.pixels.size() != size_t(picture.width) * picture.height) {
    return kInvalidCall;
  }
  const HRESULT made =
      MakeTexture(picture.width, picture.height, kUsageNone, Format::A8R8G8B8, pool, std::move(picture.pixels), texture);
  if (Succeeded(made)) {
    (*texture)->Upload();
  }
  return made;
}

// Both creation calls end here. Arguments are checked before the backend is asked for a handle, so
// a refused call leaves nothing to free. CreateTexture passes no pixels.
HRESULT Device::MakeTexture(uint32_t width, uint32_t height, uint32_t usage, Format format, Pool pool,
                            std::vector<uint32_t>&& pixels, Texture** texture) {
  if (texture == nullptr) {
    return kInvalidCall;
  }
  *texture = nullptr;
  const bool renderTarget = (usage & kUsageRenderTarget) != 0;
  if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide ||
      (renderTarget && pool != Pool::Default)) {
    return kInvalidCall;
  }
  if (format == Format::Unknown) {
    format = Format::A8R8G8B8;
  }
  if (format != Format::A8R8G8B8 && format != Format::X8R8G8B8) {
    return kInvalidCall;
  }
  BackendTexture handle = backend_->CreateTexture(width, height, renderTarget);
  // A backend of kind None may return no handle and the texture is still made; from any other
  // kind, null means the creation failed.
  if (handle == nullptr && backend_->Kind() != RendererKind::None) {
    return kOutOfMemory;
  }
  SurfaceDesc desc;
  desc.format = format;
  desc.usage = usage;
  desc.pool = pool;
  desc.width = width;
  desc.height = height;
  auto* made = new Texture(this, desc, handle, /*holdsDevice=*/true, std::move(pixels));
  textures_.push_back(made);
  if (pool == Pool::Default) {
    ++defaultPoolTextures_;
  }
  *texture = made;
  return kOk;
}

// Reads the dying texture's description, so it must be called while that is intact. The
// default-pool count drops only when the texture was found in the list, which keeps the count that
// Reset tests in step with the list.
void Device::OnTextureDestroyed(Texture* texture) {
  if (texture == backBuffer_) {
    return;
  }
  auto found = std::find(textures_.begin(), textures_.end(), texture);
  if (found != textures_.end()) {
    textures_.erase(found);
    if (texture->desc_.pool == Pool::Default) {
      --defaultPoolTextures_;
    }
  }
  if (texture_ == texture) {
    texture_ = nullptr;
  }
  if (target_ == texture) {
    target_ = backBuffer_;  // the backend falls back to its back buffer as well
  }
}

HRESULT Device::GetBackBuffer(Surface** surface) { return backBuffer_->GetSurfaceLevel(0, surface); }

HRESULT Device::GetRenderTarget(uint32_t index, Surface** surface) {
  if (index != 0) {
    return kNotAvailable;
  }
  return target_->GetSurfaceLevel(0, surface);
}

// Null is refused, so going back to the back buffer takes its surface from GetBackBuffer. Setting
// the current target again is accepted without bothering the backend.
HRESULT Device::SetRenderTarget(uint32_t index, Surface* surface) {
  if (index != 0 || surface == nullptr || !surface->Container()->IsRenderTarget()) {
    return kInvalidCall;
  }
  Texture* next = surface->Container();
  if (next != target_) {
    ++stats_.targetChanges;
    target_ = next;
    backend_->SetTarget(next == backBuffer_ ? nullptr : next->handle_);
  }
  return kOk;
}

// Takes no reference: the binding lasts until it is replaced, the device is reset or the texture
// is destroyed.
HRESULT Device::SetTexture(uint32_t stage, Texture* texture) {
  if (stage != 0) {
    return kInvalidCall;
  }
  if (texture != texture_) {
    ++stats_.textureChanges;
    texture_ = texture;
  }
  return kOk;
}

HRESULT Device::SetRenderState(RenderState state, uint32_t value) {
  if (size_t(state) >= renderStates_.size()) {
    return kInvalidCall;
  }
  renderStates_[size_t(state)] = value;
  return kOk;
}

HRESULT Device::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
  if (stage != 0 || size_t(state) >= stageStates_.size()) {
    return kInvalidCall;
  }
  stageStates_[size_t(state)] = value;
  return kOk;
}

uint32_t Device::GetTextureStageState(uint32_t stage, TextureStageState state) const {
  return stage == 0 && size_t(state) < stageStates_.size() ? stageStates_[size_t(state)] : 0;
}

HRESULT Device::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
  if (sampler != 0 || size_t(state) >= samplerStates_.size()) {
    return kInvalidCall;
  }
  samplerStates_[size_t(state)] = value;
  return kOk;
}

uint32_t Device::GetSamplerState(uint32_t sampler, SamplerState state) const {
  return sampler == 0 && size_t(state) < samplerStates_.size() ? samplerStates_[size_t(state)] : 0;
}

// Accepts any format; an unsupported one is refused only when drawing.
HRESULT Device::SetFVF(uint32_t fvf) {
  fvf_ = fvf;
  return kOk;
}

BlendState Device::CurrentBlend() const {
  BlendState blend;
  blend.enabled = GetRenderState(RenderState::AlphaBlendEnable) != 0;
  blend.source = GetRenderState(RenderState::SrcBlend);
  blend.destination = GetRenderState(RenderState::DestBlend);
  return blend;
}

// Screen y grows downwards, so a positive cross product is a clockwise turn.
// Every second triangle of a strip runs the other way round by construction.
bool Device::Culled(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, bool flip) const {
  // Any value other than the two windings, kCullNone included, culls nothing.
  const uint32_t mode = GetRenderState(RenderState::CullMode);
  if (mode != kCullClockwise && mode != kCullCounterClockwise) {
    return false;
  }
  // For (0,0), (10,0), (0,10) this is 10 * 10 - 0 * 0 = 100, a clockwise turn: dropped under
  // kCullClockwise, kept under the initial kCullCounterClockwise.
  float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (flip) {
    cross = -cross;
  }
  // A triangle without area gives 0 and is kept in either mode.
  return mode == kCullClockwise ? cross > 0 : cross < 0;
}

BackendTexture Device::Handle(const Texture* texture) const { return texture != nullptr ? texture->handle_ : nullptr; }

// Culls first, then copies the vertices and sends what is left in one backend call, so nothing is
// copied when every triangle is culled. The caller's memory must hold all the vertices the count
// implies: two triangles read 4 as a strip, 6 as a list.
HRESULT Device::DrawPrimitiveUP(Primitive type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  if (vertices == nullptr || stride != sizeof(ScreenVertex) || primitiveCount == 0 || fvf_ != kFvfScreenVertex ||
      (type != Primitive::TriangleStrip && type != Primitive::TriangleList)) {
    return kInvalidCall;
  }
  ++stats_.drawCalls;
  stats_.triangles += primitiveCount;
  if (lost_ || SkippingPixels()) {
    return kOk;  // a lost device swallows drawing until it is reset
  }
  const auto* in = static_cast<const ScreenVertex*>(vertices);
  const bool strip = type == Primitive::TriangleStrip;
  const uint32_t vertexCount = strip ? primitiveCount + 2 : primitiveCount * 3;
  scratchIndices_.clear();
  for (uint32_t t = 0; t < primitiveCount; ++t) {
    const uint32_t first = strip ? t : t * 3;
    // In the strip (0,0), (10,0), (0,10), (10,10) the first triangle gives 100 and the second,
    // from vertices 1 to 3, gives -100. Flipping odd triangles makes it 100 again, so both halves
    // of a quad are kept or dropped together.
    if (Culled(in[first], in[first + 1], in[first + 2], strip && (t & 1) != 0)) {
      ++stats_.culled;
      continue;
    }
    scratchIndices_.push_back(int(first));
    scratchIndices_.push_back(int(first + 1));
    scratchIndices_.push_back(int(first + 2));
  }
  if (scratchIndices_.empty()) {
    return kOk;
  }
  // Vertices of culled triangles are copied too, so the indices gathered above stay valid without
  // renumbering.
  scratchVertices_.clear();
  for (uint32_t i = 0; i < vertexCount; ++i) {
    scratchVertices_.push_back(FlatVertex{in[i].x, in[i].y, in[i].color, in[i].u, in[i].v});
  }
  backend_->DrawTriangles(Handle(texture_), CurrentBlend(), scratchVertices_.data(), int(vertexCount),
                          scratchIndices_.data(), int(scratchIndices_.size()));
  return kOk;
}

// Ordinary textures are answered from the pixels kept in memory; render targets are read back from
// the backend, which writes through a bare pointer and so needs the buffer sized beforehand.
bool Device::ReadSurface(Surface* surface, compat::image::Image& out) {
  Texture* texture = surface != nullptr ? surface->Container() : backBuffer_;
  out.width = texture->desc_.width;
  out.height = texture->desc_.height;
  if (!texture->IsRenderTarget()) {
    out.pixels = texture->pixels_;
    return true;
  }
  out.pixels.assign(size_t(out.width) * out.height, 0);
  return backend_->ReadPixels(texture == backBuffer_ ? nullptr : texture->handle_, out.width, out.height,
                              out.pixels.data());
}

bool Device::SaveBackBufferPng(const std::string& path) {
  compat::image::Image picture;
  if (!CaptureBackBuffer(picture)) {
    compat::LogLine("graphics: no picture to save to %s", path.c_str());
    return false;
  }
  // The back buffer's alpha is not part of the picture on screen.
  for (uint32_t& pixel : picture.pixels) {
    pixel |= 0xFF000000u;
  }
  return compat::image::WritePng(path, picture);
}

}  // namespace compat::d3d9
