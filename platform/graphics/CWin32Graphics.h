// CWin32Graphics: the texture manager (102 slots of images and packs, sub-textures, atlases, texture ids) and the frame's quad list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/d3d9/Sprite.h"
#include "compat/win32/File.h"
#include "platform/file/BlobList.h"
#include "platform/file/FileLoader.h"
#include "platform/graphics/CatEntry.h"
#include "platform/graphics/SpriteRecord.h"
#include "platform/graphics/TexQuad.h"
#include "platform/graphics/TextureSlot.h"

// Texture ids: 0-101 a slot's image; slot | 0x8000 | (index << 16) a
// sub-texture; -256 - 2k and -257 - 2k the small and large render target k;
// 1024 + n the first sub-texture of a player-part slot; -1 none.
inline constexpr int32_t kNoTexture = -1;
inline constexpr int32_t kSubTextureBit = 0x8000;
inline constexpr int32_t MakeSubTextureId(int slot, int index) { return slot | kSubTextureBit | (index << 16); }
inline constexpr int32_t SmallTargetId(int k) { return -256 - 2 * k; }
inline constexpr int32_t LargeTargetId(int k) { return -257 - 2 * k; }
inline constexpr int32_t kPlayerPartIdBase = 1024;

class CWin32Graphics {
 public:
  static constexpr int kSlotCount = 102;
  static constexpr int kQuadCapacity = 4096;
  static constexpr int kTargetCount = 4;
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 720;
  static constexpr int kClassicWidth = 480;
  static constexpr int kClassicHeight = 270;

  // Results of the slot loads.
  static constexpr int kLoaded = 1;
  static constexpr int kAlreadyLoaded = 0;
  static constexpr int kFailed = -1;
  static constexpr int kAnotherLoadPending = 2;
  static constexpr int kReadStarted = 4;

  // The first manager made is the one the flat interface uses.
  CWin32Graphics();
  ~CWin32Graphics();
  CWin32Graphics(const CWin32Graphics&) = delete;
  CWin32Graphics& operator=(const CWin32Graphics&) = delete;
  static CWin32Graphics* Instance();

  // --- Device binding and device loss ---

  // Binds the device: the quad list, the eight character targets, the two
  // classic targets and the sprite.
  void Init(compat::d3d9::Device* device);
  compat::d3d9::Device* Device() const { return device_; }
  // Before a reset: the sprite, the classic and the character targets.
  void ReleaseDeviceObjects();
  // After a reset: makes them again (the quad list is kept).
  void RestoreDeviceObjects();
  // Before a reset, for every slot: atlases let their render-target texture go
  // and are flagged for a rebuild.
  void MarkAllAtlasesForRebuild();
  // The next frame: builds every flagged atlas again.
  void RebuildAllFlaggedCats();

  // --- Texture ids ---

  compat::d3d9::Texture* GetTexture(int32_t id) const;
  // The slot of a player-part draw list (0-7), -1 for any other list.
  static int PlayerPartSlot(int list);

  // --- Images ---

  // 1 created, 0 the slot already holds that image, -1 failure.
  int CreateTex(int slot, const char* path);
  void ReleaseSlot(int slot, bool resetNames);
  int ReloadSlotTexture(int slot);
  const char* ImageFolder(int slot) const;
  const char* ImageName(int slot) const;

  // --- Packs ---

  int LoadSlot(const char* path, int slot);
  int LoadSlotAsync(const char* path, int slot);
  // True while the slot read is still running; wait blocks until it is done.
  bool PollSlotLoad(int slot, bool wait);
  int ReloadSlotAsync(int slot);
  void ReleaseSlotTextures(int slot);
  int FindSlotByName(const char* file) const;
  const TextureSlot& Slot(int slot) const;
  bool IsSlotLoadPending() const { return asyncPending_; }

  // --- Sub-textures ---

  CatEntry* FindCatEntry(int slot, const char* name, int* index = nullptr);
  // An empty record when the slot or index is out of range.
  CatEntry& GetCatEntry(int slot, int index);
  int32_t GetCatId(int slot, const char* name);
  int BuildCat(CatEntry& entry);
  int BuildCatAt(int slot, int index);
  int BuildCatByName(int slot, const char* name);
  void ReleaseCatEntry(CatEntry& entry);
  void ReleaseCatAt(int slot, int index);
  void ForceReleaseCatAt(int slot, int index);
  void MarkAtlasesForRebuild(int slot);
  void RebuildFlaggedCats(int slot);

  // --- Looks and layouts ---

  bool PreferPng() const { return preferPng_; }
  void SetPreferPng(bool prefer) { preferPng_ = prefer; }
  bool ClassicGraphics() const { return classicGraphics_; }
  void SetClassicGraphics(bool classic) { classicGraphics_ = classic; }
  uint32_t& ColorTableEntry(int index) { return colorTable_[index & 0xFF]; }

  // --- Quad list ---

  int AddQuadRaw(float x, float y, float w, float h, float z, uint32_t color, float u, float v, float uw, float vh,
                 compat::d3d9::Texture* texture, bool classicTarget);
  int AddQuad(float x, float y, float w, float h, float z, uint32_t color, float u, float v, float uw, float vh,
              int32_t textureId, bool classicTarget);
  // An untextured quad at depth 0.5 with its camera flag as given.
  int AddColorQuad(bool classicTarget, uint32_t color, float x, float y, float w, float h, bool camera);
  // A white quad of a texture id; a negative id gives a white untextured quad
  // outside the camera.
  int AddTexturedQuad(bool classicTarget, int32_t textureId, float x, float y, float w, float h, float u, float v,
                      float uw, float vh);
  // The draw manager's adapter: one quad for one draw request.
  int DrawSpriteRecord(const SpriteRecord& record);
  // An upright quad of the given width from (x1, y1) towards (x2, y2).
  int AddBeam(int32_t textureId, float x1, float y1, float x2, float y2, float width);
  int QuadCount() const { return quadCount_; }
  const TexQuad* Quad(int index) const;

  void SetQuadBlend(int index, int mode);
  void SetQuadCull(int index, bool cull);
  void SetQuadCamera(int index, bool camera);
  void SetQuadTilt(int index, bool tilt);
  void SetQuadColor(int index, uint32_t color);
  void SetQuadColors(int index, uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight);
  void RotateQuad(int index, float pivotX, float pivotY, float radians);
  void RotateQuadCosSin(int index, float pivotX, float pivotY, float cosine, float sine);
  void ScaleQuad(int index, float pivotX, float pivotY, float scaleX, float scaleY);

  void SetCameraOffset(float x, float y);
  void GetCameraOffset(float& x, float& y) const;
  void SetZoom(float centreX, float centreY, float zoom);
  void GetZoom(float& centreX, float& centreY, float& zoom) const {
    centreX = zoomCentreX_, centreY = zoomCentreY_, zoom = zoom_;
  }
  void SetTiltAmount(float amount) { tiltAmount_ = amount; }
  float GetTiltAmount() const { return tiltAmount_; }
  void SetTiltScale(float scale) { tiltScale_ = scale; }

  // Draws the queued quads in order and empties the list.
  void FlushQuads();
  void BeginFrame();
  void PresentFrame();

  // --- Render targets and region drawing ---

  void BeginRenderTarget(int k, bool small);
  void EndRenderTarget();
  bool IsTargetFresh(int k, bool small) const;
  void DrawSpriteRegions(float rowY, float advance, compat::d3d9::Texture* texture, float translateX,
                         float translateY, float translateZ, uint32_t color, int count, const SpriteRegion* regions);

  // Opens the text renderer's scaled sprite batch: text drawn through it
  // goes straight to the bound target, multiplied by scale; the renderer
  // ends the batch itself.
  compat::d3dx::Sprite* BeginSprite(float scale);

  // Fills cells of slot 84's image (the minimap canvas) with colour-table
  // entries; the rectangle is clipped to the image.
  void FillTextureCells(int row, int column, int width, int height, int color);

 private:
  bool ValidSlot(int slot) const { return slot >= 0 && slot < kSlotCount; }
  void ReleaseTexture(compat::d3d9::Texture*& texture);
  void ReleaseTarget(compat::d3d9::Texture*& texture);
  compat::d3d9::Texture* MakeTarget(uint32_t width, uint32_t height);
  compat::d3d9::Texture* TextureFromBytes(const uint8_t* data, uint32_t size, uint32_t colorKey);
  // An image slot's texture, made now when its picture is still waiting.
  compat::d3d9::Texture* ImageAt(int slot) const;
  // Lets the slot's texture, or its waiting picture, go.
  void DropImage(int slot);
  static constexpr int kReadFile = -2;
  int PrepareSlotLoad(const char* path, int slot, std::string& localized);
  bool SetSlotPackName(int slot, const std::string& path);
  // Abandons the pending overlapped slot read, if any.
  void DropSlotRead();
  void ClearSlotPackName(int slot);
  void ParsePack(int slot);
  static void ParseEntry(const BlobEntry& blob, CatEntry& entry);
  int BuildImageEntry(CatEntry& entry);
  int ComposeAtlas(CatEntry& entry);
  TexQuad* QuadAt(int index);
  void SetBlendStates(uint32_t source, uint32_t destination, bool cull);
  void DrawStrip(const compat::d3d9::ScreenVertex* vertices);
  void Letterbox(float& x, float& y) const;

  TextureSlot slots_[kSlotCount];

  // The one overlapped slot read.
  compat::File asyncFile_;
  ReadRequest asyncRequest_;
  std::vector<uint8_t> asyncBuffer_;
  bool asyncPending_ = false;
  int asyncSlot_ = -1;

  bool preferPng_ = true;
  bool classicGraphics_ = false;
  compat::d3d9::Device* device_ = nullptr;

  std::vector<TexQuad> quads_;
  int quadCapacity_ = 0;
  int quadCount_ = 0;
  float cameraX_ = 0, cameraY_ = 0;
  float zoomCentreX_ = 0, zoomCentreY_ = 0, zoom_ = 1.0f;
  float tiltAmount_ = 1.0f, tiltScale_ = 1.0f;

  char imageFolders_[kSlotCount][256];
  char imageNames_[kSlotCount][64];
  // An image slot's picture, checked by CreateTex and made a texture when it
  // is first asked for: most of the images the start loads are not drawn for
  // a while, and decoding them all made the first frame late.
  struct WaitingImage {
    bool waiting = false;
    uint32_t colorKey = 0;
    std::string path;             // the file, when no data pack held the picture
    std::vector<uint8_t> packed;  // else the data pack entry's bytes
  };
  mutable compat::d3d9::Texture* images_[kSlotCount] = {};
  mutable WaitingImage waiting_[kSlotCount];

  compat::d3d9::Surface* savedTarget_ = nullptr;
  compat::d3d9::Surface* boundTarget_ = nullptr;
  compat::d3d9::Texture* smallTargets_[kTargetCount] = {};
  compat::d3d9::Texture* largeTargets_[kTargetCount] = {};
  bool smallFresh_[kTargetCount] = {};
  bool largeFresh_[kTargetCount] = {};
  compat::d3d9::Texture* classicSmall_ = nullptr;  // 480 x 270
  compat::d3d9::Texture* classicLarge_ = nullptr;  // 1280 x 720
  compat::d3d9::Surface* classicSmallSurface_ = nullptr;
  compat::d3d9::Surface* classicLargeSurface_ = nullptr;
  bool currentClassicTarget_ = false;
  compat::d3dx::Sprite* sprite_ = nullptr;

  uint32_t colorTable_[256] = {};
  uint32_t clearColor_ = 0xFF000000u;
};

// Folder mapping of the look: "texture" <-> "classic" by the look flag.
// Both answer a static 256-character buffer, valid until the next call.
const char* ResolveTexturePath(const char* path);
// "adhocselect" images carry the language's suffix.
const char* LocalizeFileName(const char* path);
