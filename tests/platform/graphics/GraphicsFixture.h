// Test helpers for the texture manager: a manager on a device, a scratch game folder, a settable environment, pack fixtures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/win32/FileRead.h"
#include "platform/file/DataPackSlots.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsEnvironment.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/graphics/LookFlag.h"
#include "tests/compat/d3d9/DeviceFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"

namespace testing_graphics {

// Letterbox, language, shake and message boxes as a test sets them.
class FakeEnvironment : public GraphicsEnvironment {
 public:
  FakeEnvironment() { SetGraphicsEnvironment(this); }
  ~FakeEnvironment() override { SetGraphicsEnvironment(nullptr); }

  void Letterbox(float& x, float& y) const override {
    x = letterboxX;
    y = letterboxY;
  }
  int LanguageIndex() const override { return language; }
  void ShakeOffset(float& x, float& y) const override {
    x = shakeX;
    y = shakeY;
  }
  void ShowMessage(const char* text) const override { messages.emplace_back(text); }

  float letterboxX = 0, letterboxY = 0;
  int language = 0;
  float shakeX = 0, shakeY = 0;
  mutable std::vector<std::string> messages;
};

// A pack of solid-colour images: entry "name" of type "png" or "bmp".
struct PackImage {
  const char* name;
  const char* type;
  uint32_t width, height, argb;
};

inline std::vector<uint8_t> ImageBytes(const char* type, uint32_t width, uint32_t height, uint32_t argb) {
  hgtools::ImageWriter writer(width, height, argb);
  return std::string(type) == "bmp" ? writer.Bmp(false) : writer.Png();
}

inline hgtools::ContainerWriter MakePack(std::initializer_list<PackImage> images) {
  hgtools::ContainerWriter pack;
  for (const PackImage& image : images) {
    pack.Add(image.name, image.type, ImageBytes(image.type, image.width, image.height, image.argb));
  }
  return pack;
}

// A manager bound to a device of the given renderer, in a scratch game
// folder, with the device states the shell sets for 2D drawing.
class GraphicsTest : public ::testing::Test {
 protected:
  explicit GraphicsTest(RendererKind kind = RendererKind::None, uint32_t width = 1280, uint32_t height = 720)
      : holder_(kind, width, height) {
    graphics_.Init(holder_.device());
    holder_.SetGameStates();
  }
  ~GraphicsTest() override {
    ReleaseDataPacks();
    SetClassicLook(false);
    compat::SetOverlappedMode(compat::OverlappedMode::Worker);
  }

  Device* device() { return holder_.device(); }
  void WriteImage(const std::string& path, uint32_t width, uint32_t height, uint32_t argb) {
    const std::string type = path.substr(path.size() - 3);
    folder_.Write(path, ImageBytes(type.c_str(), width, height, argb));
  }
  compat::image::Image Capture() {
    compat::image::Image picture;
    device()->CaptureBackBuffer(picture);
    return picture;
  }
  // Level 0 of a texture id: the kept pixels of an image, or the read-back of a target.
  compat::image::Image Pixels(int32_t id) {
    compat::image::Image picture;
    Texture* texture = graphics_.GetTexture(id);
    if (texture != nullptr) {
      Surface* surface = nullptr;
      texture->GetSurfaceLevel(0, &surface);
      device()->ReadSurface(surface, picture);
      surface->Release();
    }
    return picture;
  }

  // Makes a pack the data-pack slot 0 holds, so its entries stand in for files.
  void LoadDataPackWith(const hgtools::ContainerWriter& pack) {
    folder_.Write("res/datapack.bin", pack.Bytes());
    LoadDataPack(0, "res/datapack.bin");
  }
  static hgtools::ContainerWriter MakePackOfBytes(const char* name, const char* type, std::string_view bytes) {
    hgtools::ContainerWriter pack;
    pack.Add(name, type, bytes);
    return pack;
  }

  hgtools::ScratchGameFolder folder_;
  FakeEnvironment environment_;
  DeviceHolder holder_;
  CWin32Graphics graphics_;
};

}  // namespace testing_graphics
