// Frame cost of the quad list: 4,096 textured, blended quads per frame into headless OpenGL, the software renderer, and no renderer.
#include <benchmark/benchmark.h>

#include "compat/Backend.h"
#include "compat/d3d9/Direct3D9.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

using namespace compat::d3d9;

constexpr int kQuadsPerFrame = CWin32Graphics::kQuadCapacity;
constexpr float kQuadSide = 64;

void SetStates(Device* device) {
  device->SetTextureStageState(0, TextureStageState::ColorOp, kTopModulate);
  device->SetTextureStageState(0, TextureStageState::AlphaOp, kTopModulate);
  device->SetSamplerState(0, SamplerState::AddressU, kAddressClamp);
  device->SetSamplerState(0, SamplerState::AddressV, kAddressClamp);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::CullMode, kCullNone);
  device->SetFVF(kFvfScreenVertex);
}

// One frame as the game draws it: begin, clear, 4,096 quads from two
// textures in runs (every eighth quad additive), flush, end, present, and
// wait for the renderer so that the rasterising is inside the timing.
void QuadListFrame(benchmark::State& state, RendererKind kind) {
  compat::OverrideHeadless(true);
  ChooseRenderer(kind);
  Direct3D9* direct3d = Direct3DCreate9(kSdkVersion);
  PresentParameters parameters;
  parameters.backBufferWidth = CWin32Graphics::kScreenWidth;
  parameters.backBufferHeight = CWin32Graphics::kScreenHeight;
  Device* device = nullptr;
  direct3d->CreateDevice(kDefaultAdapter, DeviceType::Hal, nullptr, kHardwareVertexProcessing, &parameters, &device);
  ChooseRenderer(std::nullopt);
  if (device->Renderer() != kind) {
    state.SkipWithError("renderer unavailable");
  }
  SetStates(device);
  {
    hgtools::ScratchGameFolder folder;
    folder.Write("res/texture/a.png", hgtools::ImageWriter(64, 64, 0xC0FF8040).Fill(8, 8, 48, 48, 0xFF2080FF).Png());
    folder.Write("res/texture/b.png", hgtools::ImageWriter(64, 64, 0x80FFFFFF).Png());
    CWin32Graphics graphics;
    graphics.Init(device);
    graphics.CreateTex(0, "res/texture/a.png");
    graphics.CreateTex(1, "res/texture/b.png");
    for (auto _ : state) {
      device->BeginScene();
      graphics.BeginFrame();
      for (int i = 0; i < kQuadsPerFrame; ++i) {
        const float x = float((i * 37) % 1216);
        const float y = float((i * 53) % 656);
        const int index = AddTexturedQuad(false, (i / 64) % 2, x, y, kQuadSide, kQuadSide, 0, 0, 64, 64);
        if (i % 8 == 7) {
          graphics.SetQuadBlend(index, 2);
        }
      }
      graphics.FlushQuads();
      device->EndScene();
      device->Present();
      device->Finish();
    }
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["per_quad"] = benchmark::Counter(double(state.iterations()) * kQuadsPerFrame,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  device->Release();
  direct3d->Release();
  compat::OverrideHeadless(std::nullopt);
}

BENCHMARK_CAPTURE(QuadListFrame, opengl, RendererKind::OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(QuadListFrame, software, RendererKind::Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(QuadListFrame, recording, RendererKind::None)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
