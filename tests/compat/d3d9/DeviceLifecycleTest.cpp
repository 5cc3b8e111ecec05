// Device loss and reset, reference counts, image loading and the recording renderer.
#include <gtest/gtest.h>


#include "compat/Backend.h"
#include "compat/win32/Window.h"
#include "tests/compat/d3d9/DeviceFixture.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace device_lifecycle_test {
namespace {

using namespace testing_graphics;

// Auto rather than None, because the test reads back-buffer pixels, which the recording renderer
// cannot give. Once the device is lost, Present answers kDeviceLost while TestCooperativeLevel
// answers kDeviceNotReset, so the two results are checked separately.
TEST(DeviceLifecycle, LostDeviceSwallowsDrawingUntilReset) {
  DeviceHolder holder(RendererKind::Auto);
  Device* device = holder.device();
  device->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(device->Present(), kOk);
  device->SimulateDeviceLoss();
  EXPECT_EQ(device->Present(), kDeviceLost);
  EXPECT_EQ(device->TestCooperativeLevel(), kDeviceNotReset);
  // The pixel (4, 4) lies inside this white 16 x 16 rectangle, so black there shows that the draw
  // was dropped. PixelAt's failure value 0xDEADBEEF is far from black too, so the check also
  // proves that the surface can still be read while the device is lost.
  DrawRect(device, 0, 0, 16, 16, 0xFFFFFFFF);
  EXPECT_TRUE(NearColor(PixelAt(device, 4, 4), 0x000000));
  EXPECT_EQ(device->Present(), kDeviceLost);  // stays lost

  PresentParameters parameters = device->Parameters();
  ASSERT_EQ(device->Reset(&parameters), kOk);
  EXPECT_EQ(device->TestCooperativeLevel(), kOk);
  EXPECT_EQ(device->Present(), kOk);
}

// A live default-pool texture blocks Reset, a managed one does not. The log capture starts after
// the device exists, so only messages from the steps below are counted.
TEST(DeviceLifecycle, ResetIsRefusedWhileDefaultPoolTexturesLive) {
  DeviceHolder holder(RendererKind::None);
  Device* device = holder.device();
  hgtools::LogCapture log;

  Texture* target = nullptr;
  ASSERT_EQ(device->CreateTexture(64, 64, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target), kOk);
  Texture* managed = MakeTexture(device, hgtools::ImageWriter(2, 2).Picture());
  // Two textures are alive here, but only the render target counts, since MakeTexture uses the
  // managed pool.
  EXPECT_EQ(device->LiveDefaultPoolTextures(), 1u);
  device->SimulateDeviceLoss();
  PresentParameters parameters = device->Parameters();
  parameters.backBufferWidth = 1400;
  parameters.backBufferHeight = 800;
  // A refused Reset leaves the device lost and writes one message. The same parameters succeed
  // further down once the target is released, so the texture alone was the obstacle.
  EXPECT_EQ(device->Reset(&parameters), kInvalidCall);
  EXPECT_TRUE(device->IsLost());
  EXPECT_EQ(log.Count(), 1u);

  target->Release();
  EXPECT_EQ(device->LiveDefaultPoolTextures(), 0u);
  ASSERT_EQ(device->Reset(&parameters), kOk);  // managed textures survive a reset
  EXPECT_EQ(device->BackBufferDesc().width, 1400u);
  EXPECT_EQ(device->BackBufferDesc().height, 800u);
  // DeviceHolder had switched blending on and set a vertex format, so the zeros come from Reset.
  // Code that draws after a reset must set its states again, as SetGameStates does.
  EXPECT_EQ(device->GetRenderState(RenderState::AlphaBlendEnable), 0u);  // states start over
  EXPECT_EQ(device->GetFVF(), 0u);
  managed->Release();
}

// A surface has its reference counted on the texture it belongs to: the texture's own 1 becomes 2
// with the surface, and releasing the surface answers 1, the count left on the texture.
TEST(DeviceLifecycle, ReferenceCountsAreAnsweredAndSurfacesHoldTheirTexture) {
  DeviceHolder holder(RendererKind::None);
  Device* device = holder.device();
  Texture* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, &texture), kOk);
  EXPECT_EQ(texture->AddRef(), 2u);
  EXPECT_EQ(texture->Release(), 1u);
  Surface* surface = nullptr;
  texture->GetSurfaceLevel(0, &surface);
  EXPECT_EQ(texture->ReferenceCount(), 2u);
  EXPECT_EQ(surface->Release(), 1u);

  // Bound as texture and target, then released whole: the device lets go of it.
  texture->GetSurfaceLevel(0, &surface);
  // By now the texture is bound twice, has an extra reference and an unreleased surface.
  // ReleaseWhole has to give back all of these and null the pointer, so the surface is not
  // released separately and must not be used afterwards.
  device->SetRenderTarget(0, surface);
  device->SetTexture(0, texture);
  texture->AddRef();
  ReleaseWhole(texture);
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(device->LiveTextures(), 0u);
  EXPECT_EQ(device->GetTexture(0), nullptr);
  Surface* current = nullptr;
  // With its target gone the device falls back to the back buffer. Both getters hand out a
  // reference, so each pointer is released although the two are equal.
  device->GetRenderTarget(0, &current);
  Surface* back = nullptr;
  device->GetBackBuffer(&back);
  EXPECT_EQ(current, back);
  current->Release();
  back->Release();
}

TEST(DeviceLifecycle, TexturesHoldTheDevice) {
  DeviceHolder holder(RendererKind::None);
  Device* device = holder.device();
  // The count starts at 1, so AddRef answers 2 and the Release below brings it back. The later
  // rise to 2 is then due to the texture alone, and releasing the texture undoes it.
  EXPECT_EQ(device->AddRef(), 2u);
  device->Release();
  Texture* texture = MakeTexture(device, hgtools::ImageWriter(1, 1).Picture());
  EXPECT_EQ(device->ReferenceCount(), 2u);
  texture->Release();
  EXPECT_EQ(device->ReferenceCount(), 1u);
}

// With this renderer textures keep their pixels and draws are counted, but no picture is produced.
// That makes it enough for tests of counts, states and loading.
TEST(DeviceLifecycle, RecordingRendererKeepsTexturesButDrawsNothing) {
  DeviceHolder holder(RendererKind::None);
  Device* device = holder.device();
  EXPECT_EQ(device->Renderer(), RendererKind::None);
  Texture* texture = MakeTexture(device, hgtools::ImageWriter(3, 2, 0xFF112233).Picture());
  compat::image::Image picture;
  Surface* surface = nullptr;
  texture->GetSurfaceLevel(0, &surface);
  ASSERT_TRUE(device->ReadSurface(surface, picture));
  // (2, 1) is the last pixel of the 3 x 2 picture, so both rows must have arrived.
  EXPECT_EQ(picture.At(2, 1), 0xFF112233u);
  surface->Release();
  device->ResetStats();
  device->SetTexture(0, texture);
  DrawRect(device, 0, 0, 3, 2, 0xFFFFFFFF);
  // DrawRect sends one strip of four vertices: one call, two triangles.
  EXPECT_EQ(device->Stats().drawCalls, 1u);
  EXPECT_EQ(device->Stats().triangles, 2u);
  EXPECT_FALSE(device->CaptureBackBuffer(picture));
  device->SetTexture(0, nullptr);
  texture->Release();
}

TEST(DeviceLifecycle, RefusesMalformedCalls) {
  DeviceHolder holder(RendererKind::None);
  Device* device = holder.device();
  Texture* texture = nullptr;
  EXPECT_EQ(device->CreateTexture(0, 8, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, &texture), kInvalidCall);
  EXPECT_EQ(device->CreateTexture(9000, 8, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, &texture), kInvalidCall);
  // Render targets belong in the default pool, so asking for a managed one is refused.
  EXPECT_EQ(device->CreateTexture(8, 8, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Managed, &texture),
            kInvalidCall);
  compat::image::Image shortPicture{4, 4, std::vector<uint32_t>(15, 0xFFFFFFFF)};  // one pixel short
  EXPECT_EQ(device->CreateTextureFromPicture(std::move(shortPicture), Pool::Managed, &texture), kInvalidCall);
  EXPECT_EQ(texture, nullptr);
  ScreenVertex vertices[4] = {};
  // DrawRect fills seven values per ScreenVertex, 4 bytes each, which makes 28; a stride of 24 is
  // too short for that.
  EXPECT_EQ(device->DrawPrimitiveUP(Primitive::TriangleStrip, 2, vertices, 24), kInvalidCall);
  // Scenes do not nest. The refused second BeginScene leaves the first scene open, which is why
  // the first EndScene still succeeds and only the second fails.
  EXPECT_EQ(device->BeginScene(), kOk);
  EXPECT_EQ(device->BeginScene(), kInvalidCall);
  EXPECT_EQ(device->EndScene(), kOk);
  EXPECT_EQ(device->EndScene(), kInvalidCall);
  ASSERT_EQ(device->CreateTexture(8, 8, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, &texture), kOk);
  LockedRect locked;
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), kInvalidCall);  // targets live on the card
  texture->Release();
}

TEST(DeviceCreation, InjectedFaultsFailTheCallsAsked) {
  InjectFaults({.failCreate = true});
  EXPECT_EQ(Direct3DCreate9(kSdkVersion), nullptr);
  // This call replaces the earlier set of faults: failCreate is no longer asked for, so
  // Direct3DCreate9 works again on the next line.
  InjectFaults({.failDisplayMode = true, .failDeviceCreations = 2});
  Direct3D9* direct3d = Direct3DCreate9(kSdkVersion);
  ASSERT_NE(direct3d, nullptr);
  DisplayMode mode;
  EXPECT_EQ(direct3d->GetAdapterDisplayMode(kDefaultAdapter, &mode), kNotAvailable);
  PresentParameters parameters;
  Device* device = nullptr;
  ChooseRenderer(RendererKind::None);
  // failDeviceCreations counts down: with 2, this call and the next fail and the third succeeds.
  EXPECT_EQ(direct3d->CreateDevice(kDefaultAdapter, DeviceType::Hal, nullptr, 0, &parameters, &device), kNotAvailable);
  EXPECT_EQ(direct3d->CreateDevice(kDefaultAdapter, DeviceType::Hal, nullptr, 0, &parameters, &device), kNotAvailable);
  ASSERT_EQ(direct3d->CreateDevice(kDefaultAdapter, DeviceType::Reference, nullptr, 0, &parameters, &device), kOk);
  // The parameters were never filled in, so this is the default back-buffer size.
  EXPECT_EQ(device->BackBufferDesc().width, 1280u);
  EXPECT_EQ(device->BackBufferDesc().height, 720u);
  ChooseRenderer(std::nullopt);
  // Renderer choice and faults are set through free functions and outlast the objects here, so
  // both are put back for later tests. Clearing the faults first also means that the null for
  // version 31 below is due to the version alone.
  InjectFaults({});
  device->Release();
  EXPECT_EQ(Direct3DCreate9(31), nullptr);
  direct3d->Release();
}

TEST(DeviceCreation, DrawsIntoTheWindowTheGameMade) {
  // The driver variable has to be set before the window is created, and headless mode is
  // overridden so that a real window is attempted. Both are undone straight after Create, before
  // the skip below can leave the test early.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  compat::OverrideHeadless(false);
  std::unique_ptr<compat::win32::Window> window = compat::win32::Window::Create("test", 640, 360);
  compat::OverrideHeadless(std::nullopt);
  unsetenv("SDL_VIDEODRIVER");
  if (window->NativeHandle() == nullptr) {
    GTEST_SKIP() << "SDL's offscreen video driver is not available here";
  }
  ChooseRenderer(RendererKind::OpenGL);
  Direct3D9* direct3d = Direct3DCreate9(kSdkVersion);
  PresentParameters parameters;
  parameters.backBufferWidth = 1280;  // shown stretched over the 640 x 360 client area
  parameters.backBufferHeight = 720;
  Device* device = nullptr;
  ASSERT_EQ(direct3d->CreateDevice(kDefaultAdapter, DeviceType::Hal, window->NativeHandle(), kHardwareVertexProcessing,
                                   &parameters, &device),
            kOk);
  ChooseRenderer(std::nullopt);
  EXPECT_EQ(device->Renderer(), RendererKind::OpenGL);
  // deviceWindow was left unset in the parameters; the device fills in the handle passed to
  // CreateDevice.
  EXPECT_EQ(device->Parameters().deviceWindow, window->NativeHandle());
  ASSERT_EQ(device->BeginScene(), kOk);
  device->Clear(kClearTarget, 0xFF336699, 1.0f, 0);
  EXPECT_EQ(device->EndScene(), kOk);
  EXPECT_EQ(device->Present(), kOk);
  // The last pixel of the 1280 x 720 back buffer lies beyond the 640 x 360 window, so the picture
  // is read at back-buffer size, not window size.
  EXPECT_TRUE(NearColor(PixelAt(device, 1279, 719), 0x336699));
  device->Release();
  direct3d->Release();
}

// The recording renderer is enough here, because loaded pixels are read back from the texture and
// nothing is drawn.
class ImageLoading : public ::testing::Test {
 protected:
  DeviceHolder holder_{RendererKind::None};
  Device* device() { return holder_.device(); }

  // Loads the bytes, checks the result against the expected one and reads level 0 back. When no
  // texture is made the picture stays empty, with width 0. The texture is released before
  // returning, so callers can check for leftovers. The check is an EXPECT because gtest's fatal
  // assertions need a function returning void.
  compat::image::Image Load(const std::vector<uint8_t>& bytes, Color key, HRESULT expected = kOk) {
    Texture* texture = nullptr;
    compat::d3dx::TextureLoad load;
    load.colorKey = key;
    EXPECT_EQ(compat::d3dx::CreateTextureFromFileInMemoryEx(device(), bytes.data(), uint32_t(bytes.size()), load,
                                                            &texture),
              expected);
    compat::image::Image picture;
    if (texture != nullptr) {
      Surface* surface = nullptr;
      texture->GetSurfaceLevel(0, &surface);
      device()->ReadSurface(surface, picture);
      surface->Release();
      texture->Release();
    }
    return picture;
  }
};

TEST_F(ImageLoading, KeepsTheExactSizeAndKeysOpaqueBlackOut) {
  // Neither side is a power of two, so a size rounded up to 4 x 8 would show. Three-pixel rows
  // also take 9 bytes in a 24-bit bitmap, which the format pads to 12.
  hgtools::ImageWriter writer(3, 5, 0xFF000000);
  writer.Set(1, 1, 0xFF0A0B0C).Set(2, 4, 0x80000000).Set(0, 4, 0xFF000001);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool keepsAlpha;
  } cases[] = {{"png", writer.Png(), true}, {"bmp 24", writer.Bmp(false), false}, {"bmp 32", writer.Bmp(true), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    compat::image::Image picture = Load(c.bytes, 0xFF000000);
    ASSERT_EQ(picture.width, 3u);
    ASSERT_EQ(picture.height, 5u);
    EXPECT_EQ(picture.At(0, 0), 0x00000000u);  // keyed out
    EXPECT_EQ(picture.At(1, 1), 0xFF0A0B0Cu);
    EXPECT_EQ(picture.At(0, 4), 0xFF000001u);  // near black stays
    // Half-transparent black is not the key; a 24-bit bitmap has no alpha, so it is opaque black there.
    EXPECT_EQ(picture.At(2, 4), c.keepsAlpha ? 0x80000000u : 0x00000000u);
    // A key of 0 switches keying off, so opaque black stays opaque.
    EXPECT_EQ(Load(c.bytes, 0).At(0, 0), 0xFF000000u);  // no key
  }
}

TEST(ImageLoadingDrawn, ALoadedPictureIsOnTheRendererAtOnce) {
  DeviceHolder holder(RendererKind::Auto);
  Device* device = holder.device();
  const std::vector<uint8_t> png = hgtools::ImageWriter(4, 4, 0xFF20C040).Png();
  Texture* texture = nullptr;
  // Nothing locks or unlocks the texture between this load and the draw, so loading alone has to
  // bring the pixels to the renderer.
  ASSERT_EQ(compat::d3dx::CreateTextureFromFileInMemoryEx(device, png.data(), uint32_t(png.size()), {}, &texture),
            kOk);
  device->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  device->SetTexture(0, texture);
  DrawRect(device, 0, 0, 8, 8, 0xFFFFFFFF);
  device->SetTexture(0, nullptr);
  EXPECT_TRUE(NearColor(PixelAt(device, 3, 3), 0x20C040));
  texture->Release();
}

TEST_F(ImageLoading, RefusesDamagedImagesWithoutATexture) {
  std::vector<uint8_t> png = hgtools::ImageWriter(4, 4, 0xFFFFFFFF).Png();
  std::vector<uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
  std::vector<uint8_t> garbage(100, 0x5A);
  // A bitmap header claiming 100000 x 100000 pixels.
  std::vector<uint8_t> huge = hgtools::ImageWriter(2, 2).Bmp(false);
  // Bytes 18 to 21 of a bitmap hold the width and 22 to 25 the height, low byte first: A0 86 01 00
  // is 0x000186A0, or 100000. The product, 10,000,000,000 pixels, does not fit in 32 bits, while
  // the file holds only 2 x 2.
  huge[18] = 0xA0, huge[19] = 0x86, huge[20] = 0x01, huge[21] = 0x00;
  huge[22] = 0xA0, huge[23] = 0x86, huge[24] = 0x01, huge[25] = 0x00;
  for (const auto* bytes : {&truncated, &garbage, &huge}) {
    EXPECT_EQ(Load(*bytes, 0, kInvalidData).width, 0u);
  }
  EXPECT_EQ(device()->LiveTextures(), 0u);
}

TEST_F(ImageLoading, ReadsFilesAndReportsMissingOnes) {
  hgtools::ScratchGameFolder folder;
  folder.Write("Res/Fixture.bmp", hgtools::ImageWriter(6, 2, 0xFF00FF00).Bmp());
  const std::string path = "res\\fixture.bmp";  // game paths: either separator, any case
  Texture* texture = nullptr;
  ASSERT_EQ(compat::d3dx::CreateTextureFromFileEx(device(), path.c_str(), {}, &texture), kOk);
  SurfaceDesc desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.width, 6u);
  EXPECT_EQ(desc.height, 2u);
  // The default load options give a managed texture, the kind that does not block a reset.
  EXPECT_EQ(desc.pool, Pool::Managed);
  texture->Release();
  // The pointer still holds the released texture's address here, so the null check below proves
  // that a failed load overwrites it.
  EXPECT_EQ(compat::d3dx::CreateTextureFromFileEx(device(), (path + ".missing").c_str(), {}, &texture),
            kNotAvailable);
  EXPECT_EQ(texture, nullptr);
}

}  // namespace
}  // namespace device_lifecycle_test
