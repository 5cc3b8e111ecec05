// The texture service in use: the game's texture manager, whose absence makes every load fail quietly.
#include "runtime/tables/TextureService.h"

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"

namespace {

// Forwards texture requests to the graphics manager, unless another service has been set. The
// manager is fetched anew on each call that needs it and may be null: loads then fail, polls
// report no running read and releases do nothing.
class TextureManagerService final : public TextureService {
 public:
  // The leading "::" is needed, or the call would find this method again and recurse.
  int CreateTex(int slot, const char* path) override { return ::CreateTex(slot, path); }
  int LoadSlot(const char* path, int slot) override {
    CWin32Graphics* manager = CWin32Graphics::Instance();
    return manager != nullptr ? manager->LoadSlot(path, slot) : kFailed;
  }
  int LoadSlotAsync(const char* path, int slot) override {
    CWin32Graphics* manager = CWin32Graphics::Instance();
    return manager != nullptr ? manager->LoadSlotAsync(path, slot) : kFailed;
  }
  bool PollSlotLoad(int slot, bool wait) override {
    CWin32Graphics* manager = CWin32Graphics::Instance();
    return manager != nullptr && manager->PollSlotLoad(slot, wait);
  }
  void ReleaseSlot(int slot, bool resetNames) override {
    if (CWin32Graphics* manager = CWin32Graphics::Instance()) manager->ReleaseSlot(slot, resetNames);
  }
  void BuildAllCats(int slot) override { ::BuildAllCats(slot); }
  int FindSlotByName(const char* file) override {
    CWin32Graphics* manager = CWin32Graphics::Instance();
    return manager != nullptr ? manager->FindSlotByName(file) : -1;
  }
};

TextureService* g_service = nullptr;

}  // namespace

TextureService& Textures() {
  // Built on first use and without state of its own, so switching services carries nothing over.
  static TextureManagerService manager;
  return g_service != nullptr ? *g_service : manager;
}

// The object must outlive its use here, or be replaced before it is destroyed.
void SetTextureService(TextureService* service) { g_service = service; }
