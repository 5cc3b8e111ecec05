// TextureService: what the shared tables and the load queue ask of the texture manager, so they can run against a stand-in.
#pragma once

class TextureService {
 public:
  static constexpr int kSlotCount = 102;

  // Slot-load results, as the texture manager gives them.
  static constexpr int kLoaded = 1;
  static constexpr int kAlreadyLoaded = 0;
  static constexpr int kFailed = -1;
  static constexpr int kAnotherLoadPending = 2;
  static constexpr int kReadStarted = 4;

  virtual ~TextureService() = default;

  // An image file into a slot: 1 created, 0 the slot holds it already, -1 failure.
  virtual int CreateTex(int slot, const char* path) = 0;
  // A packed texture into a slot, at once or with an overlapped read.
  virtual int LoadSlot(const char* path, int slot) = 0;
  virtual int LoadSlotAsync(const char* path, int slot) = 0;
  // True while the overlapped slot read runs; wait blocks until it is done.
  virtual bool PollSlotLoad(int slot, bool wait) = 0;
  // Frees a slot's image whatever holds it; resetNames forgets its file name too.
  virtual void ReleaseSlot(int slot, bool resetNames) = 0;
  // Builds every sub-texture of a slot's pack.
  virtual void BuildAllCats(int slot) = 0;
  // The texture id of the slot holding a file of that base name, or -1.
  virtual int FindSlotByName(const char* file) = 0;
};

// The service in use: the one set last, else the game's texture manager.
TextureService& Textures();
// Not owned; nullptr returns to the texture manager.
void SetTextureService(TextureService* service);
