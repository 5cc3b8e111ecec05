// Frame cost of the device stand-in beside plain SDL drawing the same quads: the 4,096-quad list, a typical game frame and an empty frame, in OpenGL, software and no renderer.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "compat/Backend.h"
#include "compat/d3d9/Direct3D9.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

using namespace compat::d3d9;
using Clock = std::chrono::steady_clock;

// Draws a prepared list of quads, a Script, through the game's own graphics path and, where a real
// renderer is used, through plain SDL as a yardstick. DrawScript builds a StandIn first and then
// an SdlReference, warms both up, and alternates their frames while timing each apart. Both hold
// the Script by reference and use the same sheet images, so the Script must outlive them and its
// texture numbers must match the order of its sheets. Only the StandIn's time is reported as the
// benchmark's; the SDL time appears as counters.
constexpr int kWidth = CWin32Graphics::kScreenWidth;
constexpr int kHeight = CWin32Graphics::kScreenHeight;

// One textured quad of a frame, in screen pixels and texels.
struct Quad {
  // Index into Script::sheets, which is also the texture slot in StandIn and the position in
  // SdlReference::textures_.
  int texture;
  float x, y, w, h;
  // Left and top texel of the source area, then its width and height.
  float u, v, uw, vh;
  bool additive;
};

// A test picture in two colours, written as alpha, red, green, blue from the high byte down.
struct Sheet {
  int width, height;
  uint32_t fill, inner;
};

hgtools::ImageWriter SheetImage(const Sheet& sheet) {
  hgtools::ImageWriter image(uint32_t(sheet.width), uint32_t(sheet.height), sheet.fill);
  // Leaves a 4-pixel border of the fill colour: a 64 x 64 sheet gets an inner area of 56 x 56.
  // Sheets must be larger than 8 pixels each way, or the unsigned sizes would wrap.
  image.Fill(4, 4, uint32_t(sheet.width - 8), uint32_t(sheet.height - 8), sheet.inner);
  return image;
}

// A frame to draw: the textures it uses (slots 0..n-1) and its quads in drawing order.
struct Script {
  std::vector<Sheet> sheets;
  std::vector<Quad> quads;
};

// 4,096 quads of 64 x 64 from two textures in runs of 64, every eighth additive.
Script QuadList() {
  Script script;
  script.sheets = {{64, 64, 0xC0FF8040, 0xFF2080FF}, {64, 64, 0x80FFFFFF, 0x80FFFFFF}};
  for (int i = 0; i < CWin32Graphics::kQuadCapacity; ++i) {
    // The remainders are the screen size less 64, so each quad lies fully on the screen. Quad 103
    // uses texture 1 at x = 3811 % 1216 = 163, y = 5459 % 656 = 211, and is additive because 103 %
    // 8 is 7.
    script.quads.push_back(Quad{(i / 64) % 2, float((i * 37) % 1216), float((i * 53) % 656), 64, 64, 0, 0, 64, 64,
                                i % 8 == 7});
  }
  return script;
}

// What a busy field frame queues: the map's 40 x 23 tiles of 32 px from one
// sheet, then 600 sprites of characters (each character's six parts from its
// own sheet, four sheets), then 200 additive effect quads.
Script TypicalFrame() {
  Script script;
  script.sheets = {{256, 256, 0xFF406020, 0xFF80A040},
                   {256, 256, 0x00000000, 0xFFC08060},
                   {256, 256, 0x00000000, 0xFF6080C0},
                   {256, 256, 0x00000000, 0xFFC0C040},
                   {256, 256, 0x00000000, 0xFF40C0C0},
                   {128, 128, 0x00000000, 0x80FFE0A0}};
  for (int row = 0; row < 23; ++row) {
    for (int column = 0; column < 40; ++column) {
      // Picks one of the sheet's 8 x 8 cells of 32 texels. Row 2, column 5 gives tile 29, so u = 5
      // * 32 = 160 and v = 3 * 32 = 96. The 23rd row starts at y = 704 and runs past the bottom
      // edge.
      const int tile = (row * 7 + column * 3) % 64;
      script.quads.push_back(Quad{0, float(column * 32), float(row * 32), 32, 32, float(tile % 8 * 32),
                                  float(tile / 8 * 32), 32, 32, false});
    }
  }
  for (int i = 0; i < 600; ++i) {
    // Six quads in a row make one character, in two columns and three rows 24 pixels apart, so the
    // 48-pixel parts overlap. Quad 20 is part 2 of character 3: sheet 4, x = 291, y = 183 + 24 =
    // 207, texel 80, 48. The sheet changes with each character, so a run of one texture is only
    // six quads long.
    const int character = i / 6;
    const int part = i % 6;
    const float x = float((character * 97) % 1200 + part % 2 * 24);
    const float y = float((character * 61) % 620 + part / 2 * 24);
    script.quads.push_back(Quad{1 + character % 4, x, y, 48, 48, float(part * 40 % 208), float(part * 24), 48, 48,
                                false});
  }
  for (int i = 0; i < 200; ++i) {
    // Alternates between the two upper 64-texel cells of the 128-texel sheet; all share one
    // texture and blend, so they can go out as a single run.
    script.quads.push_back(
        Quad{5, float((i * 131) % 1216), float((i * 71) % 656), 64, 64, float(i % 2 * 64), 0, 64, 64, true});
  }
  return script;
}

// The same script drawn straight through SDL, the fastest way each SDL
// renderer offers: OpenGL takes runs of one texture and blend as one
// geometry call; the software renderer blits each quad.
class SdlReference {
 public:
  // On failure the constructor returns early and target_ stays null, which Ready reports; the
  // destructor copes with the members left null.
  SdlReference(RendererKind kind, const Script& script) : kind_(kind), script_(script) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);  // the device has set the driver up
    if (kind == RendererKind::OpenGL) {
      window_ = SDL_CreateWindow("reference", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      for (int i = 0; window_ != nullptr && i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        // Drivers are chosen by index in SDL, so the list is searched for the one named opengl.
        // The batching hint is set first because SDL reads it when the renderer is created.
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) {
          SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
          renderer_ = SDL_CreateRenderer(window_, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        }
      }
    } else {
      // The software renderer draws into this surface but does not own it, so the surface has to
      // outlive the renderer.
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
      renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (renderer_ == nullptr) {
      return;
    }
    for (const Sheet& sheet : script.sheets) {
      const hgtools::ImageWriter image = SheetImage(sheet);
      const std::vector<uint32_t>& pixels = image.Picture().pixels;
      SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               sheet.width, sheet.height);
      // The pitch is in bytes, at four bytes a pixel.
      SDL_UpdateTexture(texture, nullptr, pixels.data(), sheet.width * 4);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
      textures_.push_back(texture);
    }
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    // Four corners and six indices a quad is the most a single run can need, so DrawRuns does not
    // grow these vectors during a timed frame.
    vertices_.reserve(script.quads.size() * 4);
    indices_.reserve(script.quads.size() * 6);
  }

  ~SdlReference() {
    // Textures go before their renderer, since destroying the renderer would free them too, and
    // the surface and window go after it. The last call pairs with the SDL_InitSubSystem of the
    // constructor.
    for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
    if (target_ != nullptr) SDL_DestroyTexture(target_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Ready() const { return target_ != nullptr; }

  // Into a target the size of the screen, copied to the window, presented,
  // then one pixel read back so that the rasterising is inside the timing.
  void Frame() {
    SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (kind_ == RendererKind::OpenGL) {
      DrawRuns();
    } else {
      DrawBlits();
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    const SDL_Rect one{0, 0, 1, 1};
    // The value is thrown away; reading it makes SDL carry out its queued commands first.
    uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  }

 private:
  void Blend(const Quad& quad) {
    // In SDL the blend mode belongs to the texture, so it is set again before each draw; otherwise
    // an additive quad would leave its mode to the next one from the same sheet.
    SDL_SetTextureBlendMode(textures_[size_t(quad.texture)],
                            quad.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  }

  // Joins only neighbouring quads, since blending makes the drawing order visible. In QuadList
  // every eighth quad is additive, so each eight quads make two runs, 1,024 calls for 4,096 quads;
  // TypicalFrame makes 1 + 100 + 1 = 102.
  void DrawRuns() {
    const SDL_Color white{255, 255, 255, 255};
    size_t first = 0;
    while (first < script_.quads.size()) {
      const Quad& lead = script_.quads[first];
      const Sheet& sheet = script_.sheets[size_t(lead.texture)];
      vertices_.clear();
      indices_.clear();
      size_t next = first;
      // The lead quad matches itself, so a run has at least one quad and the outer loop moves on.
      for (; next < script_.quads.size() && script_.quads[next].texture == lead.texture &&
             script_.quads[next].additive == lead.additive;
           ++next) {
        const Quad& q = script_.quads[next];
        // Geometry takes texture positions from 0 to 1: texels 160 to 192 of a 256-wide sheet
        // become 0.625 to 0.75.
        const float u0 = q.u / float(sheet.width);
        const float v0 = q.v / float(sheet.height);
        const float u1 = (q.u + q.uw) / float(sheet.width);
        const float v1 = (q.v + q.vh) / float(sheet.height);
        const int base = int(vertices_.size());
        vertices_.push_back({{q.x, q.y}, white, {u0, v0}});
        vertices_.push_back({{q.x + q.w, q.y}, white, {u1, v0}});
        vertices_.push_back({{q.x, q.y + q.h}, white, {u0, v1}});
        vertices_.push_back({{q.x + q.w, q.y + q.h}, white, {u1, v1}});
        // Corners are stored top left, top right, bottom left, bottom right, and two triangles
        // share the diagonal from 1 to 2. The second quad of a run has base 4 and gets 4, 5, 6, 5,
        // 7, 6.
        for (int k : {0, 1, 2, 1, 3, 2}) indices_.push_back(base + k);
      }
      Blend(lead);
      SDL_RenderGeometry(renderer_, textures_[size_t(lead.texture)], vertices_.data(), int(vertices_.size()),
                         indices_.data(), int(indices_.size()));
      first = next;
    }
  }

  void DrawBlits() {
    for (const Quad& q : script_.quads) {
      Blend(q);
      // The casts lose nothing, because the scripts use whole numbers, and source and destination
      // are the same size, so nothing is scaled.
      const SDL_Rect source{int(q.u), int(q.v), int(q.uw), int(q.vh)};
      const SDL_Rect destination{int(q.x), int(q.y), int(q.w), int(q.h)};
      SDL_RenderCopy(renderer_, textures_[size_t(q.texture)], &source, &destination);
    }
  }

  RendererKind kind_;
  const Script& script_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  std::vector<SDL_Texture*> textures_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

// A device of the asked-for kind with the script's textures loaded in slots, drawing as the game draws.
class StandIn {
 public:
  StandIn(RendererKind kind, const Script& script) : script_(script) {
    compat::OverrideHeadless(true);
    // The choice must stand before the device is created; it is lifted again right afterwards so
    // that it does not carry over to later devices.
    ChooseRenderer(kind);
    direct3d_ = Direct3DCreate9(kSdkVersion);
    PresentParameters parameters;
    parameters.backBufferWidth = kWidth;
    parameters.backBufferHeight = kHeight;
    direct3d_->CreateDevice(kDefaultAdapter, DeviceType::Hal, nullptr, kHardwareVertexProcessing, &parameters,
                            &device_);
    ChooseRenderer(std::nullopt);
    // The device may come up with another renderer than the one asked for; timing that under this
    // name would mislead, so the kind is compared.
    ready_ = device_ != nullptr && device_->Renderer() == kind;
    // The fixed state for the run: texture multiplied by vertex colour and alpha, no wrapping at
    // sheet edges, blending on, and quads drawn whichever way they wind.
    device_->SetTextureStageState(0, TextureStageState::ColorOp, kTopModulate);
    device_->SetTextureStageState(0, TextureStageState::AlphaOp, kTopModulate);
    device_->SetSamplerState(0, SamplerState::AddressU, kAddressClamp);
    device_->SetSamplerState(0, SamplerState::AddressV, kAddressClamp);
    device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device_->SetRenderState(RenderState::CullMode, kCullNone);
    device_->SetFVF(kFvfScreenVertex);
    graphics_ = std::make_unique<CWin32Graphics>();
    graphics_->Init(device_);
    for (size_t i = 0; i < script.sheets.size(); ++i) {
      const Sheet& sheet = script.sheets[i];
      // Sheets take the game's way in, as PNG files loaded by path, and sheet i lands in slot i,
      // the number that Quad::texture holds.
      const std::string path = "res/texture/sheet" + std::to_string(i) + ".png";
      folder_.Write(path, SheetImage(sheet).Png());
      graphics_->CreateTex(int(i), path.c_str());
    }
  }

  ~StandIn() {
    // The graphics object was given the device, so it goes first, then the device, then the
    // Direct3D object that made it. The headless override is lifted last.
    graphics_.reset();
    if (device_ != nullptr) device_->Release();
    direct3d_->Release();
    compat::OverrideHeadless(std::nullopt);
  }

  bool Ready() const { return ready_; }
  Device* device() { return device_; }

  void Frame() {
    device_->BeginScene();
    graphics_->BeginFrame();
    for (const Quad& q : script_.quads) {
      // The returned index names the quad just added, so its blend can be changed before
      // FlushQuads draws the list. Quads that are not additive keep the blend they were added
      // with.
      const int index = AddTexturedQuad(false, q.texture, q.x, q.y, q.w, q.h, q.u, q.v, q.uw, q.vh);
      if (q.additive) graphics_->SetQuadBlend(index, 2);
    }
    graphics_->FlushQuads();
    device_->EndScene();
    device_->Present();
    device_->Finish();
  }

 private:
  const Script& script_;
  hgtools::ScratchGameFolder folder_;
  Direct3D9* direct3d_ = nullptr;
  Device* device_ = nullptr;
  std::unique_ptr<CWin32Graphics> graphics_;
  bool ready_ = false;
};

double Milliseconds(Clock::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

// Each iteration draws one frame through the stand-in and, for a renderer,
// one through plain SDL, so that both see the same machine and the ratio
// holds however busy it is. The reported time is the stand-in's frame.
void DrawScript(benchmark::State& state, RendererKind kind, const Script& script) {
  // Must come before the SdlReference, which relies on the video driver this device sets up; being
  // declared first, it is also destroyed last.
  StandIn standIn(kind, script);
  if (!standIn.Ready()) {
    state.SkipWithError("renderer unavailable");
    return;
  }
  std::unique_ptr<SdlReference> reference;
  if (kind != RendererKind::None) {
    reference = std::make_unique<SdlReference>(kind, script);
    // Without a usable reference the benchmark still runs, but leaves out the two SDL counters.
    if (!reference->Ready()) reference.reset();
  }
  // First frames carry one-time set-up costs, so three are drawn untimed.
  for (int warm = 0; warm < 3; ++warm) {
    standIn.Frame();
    if (reference) reference->Frame();
  }
  double standInMs = 0;
  double referenceMs = 0;
  long game = 0;
  long libraries = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const benchalloc::Tally tally;
    standIn.Frame();
    game += tally.Game();
    libraries += tally.Libraries();
    const Clock::time_point drawn = Clock::now();
    // The library expects seconds here. The span ends before the reference frame starts, so SDL's
    // drawing is not in the reported time.
    state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
    standInMs += Milliseconds(drawn - start);
    if (reference) {
      const Clock::time_point referenceStart = Clock::now();
      reference->Frame();
      referenceMs += Milliseconds(Clock::now() - referenceStart);
    }
  }
  const double frames = double(state.iterations());
  // Milliseconds are turned into seconds: 100 frames in 250 ms give 100 / 0.25 = 400.
  state.counters["fps"] = frames / (standInMs / 1000);
  state.counters["allocs_per_frame"] = double(game) / frames;
  state.counters["driver_allocs_per_frame"] = double(libraries) / frames;
  if (reference) {
    state.counters["sdl_ms"] = referenceMs / frames;
    state.counters["ratio_to_sdl"] = standInMs / referenceMs;
  }
}

void QuadListFrame(benchmark::State& state, RendererKind kind) {
  // Static, because the library may call this function several times while it settles on an
  // iteration count; the script is built once and outlives the objects that refer to it.
  static const Script script = QuadList();
  DrawScript(state, kind, script);
}

void TypicalFrame(benchmark::State& state, RendererKind kind) {
  // Calls the overload without parameters, which builds the script.
  static const Script script = TypicalFrame();
  DrawScript(state, kind, script);
}

void EmptyFrame(benchmark::State& state, RendererKind kind) {
  // With no sheets and no quads, what remains is the fixed cost of a frame: beginning, flushing an
  // empty list and presenting, against SDL's clear, copy, present and read-back.
  static const Script script;
  DrawScript(state, kind, script);
}

// UseManualTime makes the library take the value given to SetIterationTime; its own clock would
// count the reference frame as well.
BENCHMARK_CAPTURE(QuadListFrame, opengl, RendererKind::OpenGL)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(QuadListFrame, software, RendererKind::Software)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(QuadListFrame, recording, RendererKind::None)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(TypicalFrame, opengl, RendererKind::OpenGL)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(TypicalFrame, software, RendererKind::Software)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(TypicalFrame, recording, RendererKind::None)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(EmptyFrame, opengl, RendererKind::OpenGL)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(EmptyFrame, software, RendererKind::Software)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
