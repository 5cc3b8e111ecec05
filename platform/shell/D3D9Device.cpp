// The shell's device on the Direct3D 9 stand-in.
#include "platform/shell/D3D9Device.h"

#include "compat/d3d9/Device.h"
#include "compat/d3d9/Direct3D9.h"
#include "compat/win32/Window.h"

namespace {

namespace d3d = compat::d3d9;

// Carries out the shell's device calls on Direct3D 9 and turns its result codes into bools and
// PresentResult. The order is CreateDirect3D, CreateDevice, SetDefaultRenderStates, then
// BeginScene, EndScene and Present for each frame, with Release at the end. CreateDevice and Reset
// both build their parameters through Presentation, so a reset device differs from the first one
// only in the size and format asked for. Calls made before their object exists fail or do nothing.
d3d::PresentParameters Presentation(const PresentParameters& asked, void* window) {
  d3d::PresentParameters parameters;
  parameters.backBufferWidth = asked.backBufferWidth;
  parameters.backBufferHeight = asked.backBufferHeight;
  // The format travels through the shell as a plain number, as GetDisplayMode returns it, and
  // becomes the enum again here.
  parameters.backBufferFormat = static_cast<d3d::Format>(asked.backBufferFormat);
  parameters.backBufferCount = 1;
  parameters.swapEffect = d3d::SwapEffect::Copy;
  parameters.deviceWindow = window;
  // Windowed whatever is asked for, which is why refreshRate stays 0 below: Direct3D 9 accepts no
  // other rate for a windowed device.
  parameters.windowed = true;
  parameters.enableAutoDepthStencil = true;
  parameters.autoDepthStencilFormat = d3d::Format::D16;
  parameters.flags = 0;
  parameters.refreshRate = 0;
  // Present does not wait for the vertical blank, so the frame rate has to be held elsewhere.
  parameters.presentationInterval = d3d::kPresentIntervalImmediate;
  return parameters;
}

}  // namespace

D3D9Device::~D3D9Device() { Release(); }

bool D3D9Device::CreateDirect3D() {
  if (direct3d_ == nullptr) direct3d_ = d3d::Direct3DCreate9(d3d::kSdkVersion);
  return direct3d_ != nullptr;
}

bool D3D9Device::GetDisplayMode(DisplayMode& out) {
  if (direct3d_ == nullptr) return false;
  d3d::DisplayMode mode;
  if (d3d::Failed(direct3d_->GetAdapterDisplayMode(d3d::kDefaultAdapter, &mode))) return false;
  out = DisplayMode{mode.width, mode.height, mode.refreshRate, static_cast<uint32_t>(mode.format)};
  return true;
}

bool D3D9Device::CreateDevice(DeviceKind kind, compat::win32::Window& window, const PresentParameters& parameters) {
  // An existing device counts as success and keeps its old parameters; changing them takes Reset.
  // Without the Direct3D object the answer is false.
  if (direct3d_ == nullptr || device_ != nullptr) return device_ != nullptr;
  // The reference kind gives Reference with software vertices and the hardware-vertex kind gives
  // Hal with hardware vertices; whatever else is asked for gives Hal with software vertices.
  d3d::DeviceType type = kind == DeviceKind::ReferenceWithSoftwareVertices ? d3d::DeviceType::Reference
                                                                           : d3d::DeviceType::Hal;
  uint32_t behaviour = kind == DeviceKind::HardwareWithHardwareVertices ? d3d::kHardwareVertexProcessing
                                                                         : d3d::kSoftwareVertexProcessing;
  // Kept in the member because Reset is given no window and presents to this one again.
  window_ = window.NativeHandle();
  d3d::PresentParameters presentation = Presentation(parameters, window_);
  return d3d::Succeeded(direct3d_->CreateDevice(d3d::kDefaultAdapter, type, window_, behaviour, &presentation, &device_)) &&
         device_ != nullptr;
}

void D3D9Device::SetDefaultRenderStates() {
  if (device_ == nullptr) return;
  d3d::Device& device = *device_;
  using d3d::RenderState;
  using d3d::TextureStageState;
  // Colour and alpha are both texture times vertex colour, so a texture alpha of 0.5 under a
  // vertex alpha of 0.5 draws at 0.25.
  device.SetTextureStageState(0, TextureStageState::ColorOp, d3d::kTopModulate);
  device.SetTextureStageState(0, TextureStageState::ColorArg1, d3d::kTaTexture);
  device.SetTextureStageState(0, TextureStageState::ColorArg2, d3d::kTaDiffuse);
  device.SetTextureStageState(0, TextureStageState::AlphaOp, d3d::kTopModulate);
  device.SetTextureStageState(0, TextureStageState::AlphaArg1, d3d::kTaTexture);
  device.SetTextureStageState(0, TextureStageState::AlphaArg2, d3d::kTaDiffuse);
  // Clamping repeats the edge texel outside 0 to 1, so filtering at a picture's border does not
  // pull in the opposite edge.
  device.SetSamplerState(0, d3d::SamplerState::AddressU, d3d::kAddressClamp);
  device.SetSamplerState(0, d3d::SamplerState::AddressV, d3d::kAddressClamp);
  device.SetRenderState(RenderState::ShadeMode, d3d::kShadeGouraud);
  device.SetRenderState(RenderState::ShadeMode, d3d::kShadeGouraud);
  device.SetRenderState(RenderState::Lighting, 1);
  device.SetRenderState(RenderState::NormalizeNormals, 1);
  device.SetRenderState(RenderState::Ambient, 0x00202020u);
  device.SetRenderState(RenderState::Ambient, 0x44444444u);
  device.SetRenderState(RenderState::DitherEnable, 1);
  device.SetRenderState(RenderState::SpecularEnable, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZWriteEnable, 1);
  // Less-or-equal lets a later draw at the same depth cover an earlier one, so draw order decides
  // between them.
  device.SetRenderState(RenderState::ZFunc, d3d::kCmpLessEqual);
  // Both windings are drawn, so a mirrored quad stays visible.
  device.SetRenderState(RenderState::CullMode, d3d::kCullNone);
  device.SetRenderState(RenderState::StencilEnable, 1);
  device.SetRenderState(RenderState::MultisampleAntialias, 0);
  // Ordinary transparency: at alpha 0.25 the result is a quarter source and three quarters of what
  // was there.
  device.SetRenderState(RenderState::SrcBlend, d3d::kBlendSrcAlpha);
  device.SetRenderState(RenderState::DestBlend, d3d::kBlendInvSrcAlpha);
  device.SetFVF(d3d::kFvfScreenVertex);
}

// A Direct3D 9 reset puts render states back to their defaults, so SetDefaultRenderStates has to
// follow a successful one.
bool D3D9Device::Reset(const PresentParameters& parameters) {
  if (device_ == nullptr) return false;
  d3d::PresentParameters presentation = Presentation(parameters, window_);
  return d3d::Succeeded(device_->Reset(&presentation));
}

bool D3D9Device::BeginScene() { return device_ != nullptr && d3d::Succeeded(device_->BeginScene()); }

void D3D9Device::EndScene() {
  if (device_ != nullptr) device_->EndScene();
}

PresentResult D3D9Device::Present() {
  if (device_ == nullptr) return PresentResult::Failed;
  d3d::HRESULT result = device_->Present();
  // Loss is told apart from other failures because a reset can recover from it.
  if (result == d3d::kDeviceLost) return PresentResult::DeviceLost;
  return d3d::Succeeded(result) ? PresentResult::Ok : PresentResult::Failed;
}

bool D3D9Device::SaveBackBufferPng(const std::string& path) const {
  return device_ != nullptr && device_->SaveBackBufferPng(path);
}

void D3D9Device::Release() {
  // The device goes before the Direct3D object that created it.
  d3d::ReleaseWhole(device_);
  d3d::ReleaseWhole(direct3d_);
  window_ = nullptr;
}
