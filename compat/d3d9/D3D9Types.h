// Result codes, states, formats and plain records of the Direct3D 9 stand-in (only what the game's calls need).
#pragma once

#include <cstddef>
#include <cstdint>

namespace compat::d3d9 {

using HRESULT = int32_t;

// Constants, enums and plain records that the device, texture and helper code pass between them.
// Calls report through an HRESULT whose sign alone separates success from failure. The render,
// stage and sampler state enums double as indices into the device's state arrays, so their order
// is part of how the device works, while the blend, cull and filter numbers are the values stored
// in those arrays.
inline constexpr HRESULT kOk = 0;
// Failure codes have the top bit set, so the cast to int32_t makes them negative, which is what
// Failed tests: 0x80004005 becomes -2147467259.
inline constexpr HRESULT kFail = int32_t(0x80004005u);
inline constexpr HRESULT kOutOfMemory = int32_t(0x8007000Eu);
inline constexpr HRESULT kDeviceLost = int32_t(0x88760868u);
inline constexpr HRESULT kDeviceNotReset = int32_t(0x88760869u);
inline constexpr HRESULT kNotAvailable = int32_t(0x8876086Au);
inline constexpr HRESULT kInvalidCall = int32_t(0x8876086Cu);
inline constexpr HRESULT kInvalidData = int32_t(0x88760B59u);  // an image the loader cannot read

inline constexpr bool Failed(HRESULT result) { return result < 0; }
inline constexpr bool Succeeded(HRESULT result) { return result >= 0; }

// 0xAARRGGBB.
using Color = uint32_t;
// Each channel is masked to eight bits before it is shifted, so a value that is too large wraps
// within its own channel instead of spilling into the next: MakeArgb(255, 256, 0, 128) gives
// 0xFF000080.
inline constexpr Color MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

inline constexpr uint32_t kSdkVersion = 32;
inline constexpr uint32_t kDefaultAdapter = 0;

enum class DeviceType : uint32_t { Hal = 1, Reference = 2 };
enum CreateFlags : uint32_t {
  kSoftwareVertexProcessing = 0x20,
  kHardwareVertexProcessing = 0x40,
};

enum class Format : uint32_t { Unknown = 0, A8R8G8B8 = 21, X8R8G8B8 = 22, D16 = 80 };
enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2 };
enum Usage : uint32_t { kUsageNone = 0, kUsageRenderTarget = 1 };

enum class SwapEffect : uint32_t { Discard = 1, Flip = 2, Copy = 3 };
inline constexpr uint32_t kPresentIntervalImmediate = 0x80000000u;

// Render states the game sets; the stand-in keeps every one and draws with
// those that shape a 2D picture (blending and culling).
enum class RenderState : uint32_t {
  // Positions count up from 0 because the device indexes its array with them. They differ from the
  // numbers of the real Direct3D 9 states, where depth testing is 7, so raw numbers must not be
  // cast to this type.
  ZEnable,
  ZWriteEnable,
  ZFunc,
  AlphaBlendEnable,
  SrcBlend,
  DestBlend,
  CullMode,
  ShadeMode,
  Lighting,
  NormalizeNormals,
  Ambient,
  DitherEnable,
  SpecularEnable,
  StencilEnable,
  MultisampleAntialias,
  // Sizes the device's array and bounds SetRenderState, here 15. A new state has to go before it.
  Count
};

enum Blend : uint32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColor = 9,
  kBlendInvDestColor = 10,
};

enum Cull : uint32_t { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };
enum CompareFunc : uint32_t { kCmpLessEqual = 4 };
enum ShadeMode : uint32_t { kShadeGouraud = 2 };

// SetInitialStates fills these by position, so reordering the enumerators means reordering its
// list as well.
enum class TextureStageState : uint32_t { ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, Count };
enum TextureOp : uint32_t { kTopDisable = 1, kTopSelectArg1 = 2, kTopSelectArg2 = 3, kTopModulate = 4 };
enum TextureArg : uint32_t { kTaDiffuse = 0, kTaTexture = 2 };

enum class SamplerState : uint32_t { AddressU, AddressV, MagFilter, MinFilter, MipFilter, Count };
enum TextureAddress : uint32_t { kAddressWrap = 1, kAddressMirror = 2, kAddressClamp = 3 };
enum TextureFilter : uint32_t { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2 };

enum ClearFlags : uint32_t { kClearTarget = 1, kClearZBuffer = 2, kClearStencil = 4 };

// Flexible vertex format bits; the game draws 0x144 only.
enum Fvf : uint32_t { kFvfXyzRhw = 0x004, kFvfDiffuse = 0x040, kFvfTex1 = 0x100 };
// DrawPrimitiveUP refuses to draw while the vertex format is anything else.
inline constexpr uint32_t kFvfScreenVertex = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;

enum class Primitive : uint32_t { TriangleList = 4, TriangleStrip = 5 };

enum LockFlags : uint32_t { kLockNone = 0, kLockReadOnly = 0x10 };

// A pre-transformed, coloured, textured vertex (format 0x144).
struct ScreenVertex {
  // Member order follows the format bits: position, colour, texture coordinates. Drawing passes on
  // x, y, colour, u and v; z and rhw only keep their place in the layout.
  float x, y, z, rhw;
  Color color;
  float u, v;
};
// Seven members of four bytes. DrawPrimitiveUP casts the caller's memory to this struct and
// compares the stride with its size, so padding or an added member would break both.
static_assert(sizeof(ScreenVertex) == 28);

struct Rect {
  int32_t left, top, right, bottom;
};

struct SurfaceDesc {
  Format format = Format::Unknown;
  uint32_t usage = 0;
  Pool pool = Pool::Managed;
  uint32_t width = 0;
  uint32_t height = 0;
};

struct LockedRect {
  int32_t pitch = 0;
  void* bits = nullptr;
};

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;
  Format format = Format::Unknown;
};

struct PresentParameters {
  // If either side is 0, both are replaced: by 1280 x 720 in CreateDevice, by the current size in
  // Reset.
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  Format backBufferFormat = Format::Unknown;
  uint32_t backBufferCount = 1;
  SwapEffect swapEffect = SwapEffect::Copy;
  void* deviceWindow = nullptr;  // an SDL_Window*, or null for a window the device makes itself
  bool windowed = true;
  bool enableAutoDepthStencil = false;
  Format autoDepthStencilFormat = Format::Unknown;
  uint32_t flags = 0;
  uint32_t refreshRate = 0;
  uint32_t presentationInterval = kPresentIntervalImmediate;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
};

// Row-vector convention: a point p becomes p * m.
struct Matrix {
  // Starts as the identity; MatrixScaling relies on that and writes only three diagonal elements.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

}  // namespace compat::d3d9
