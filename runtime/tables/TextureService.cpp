// The texture service in use; without a texture manager every load fails quietly.
#include "runtime/tables/TextureService.h"

namespace {

class NoTextures final : public TextureService {
 public:
  int CreateTex(int, const char*) override { return kFailed; }
  int LoadSlot(const char*, int) override { return kFailed; }
  int LoadSlotAsync(const char*, int) override { return kFailed; }
  bool PollSlotLoad(int, bool) override { return false; }
  void ReleaseSlot(int, bool) override {}
  void BuildAllCats(int) override {}
  int FindSlotByName(const char*) override { return -1; }
};

TextureService* g_service = nullptr;

}  // namespace

TextureService& Textures() {
  static NoTextures none;
  return g_service != nullptr ? *g_service : none;
}

void SetTextureService(TextureService* service) { g_service = service; }
