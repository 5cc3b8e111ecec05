// Image files into texture slots.
#include "runtime/tables/TextureFiles.h"

#include "runtime/tables/DataPath.h"
#include "runtime/tables/TextureService.h"

namespace {

// Picks the image file that suits the controller type, then loads it into a slot or looks up the
// slot holding it. Both uses share one path substitution, so a lookup finds the sheet that a load
// with the same controller type put there.
struct PadTwin {
  std::string_view name;
  std::string_view twin;
};
constexpr PadTwin kPadTwins[] = {
    {"SystemUI_base.bmp", "SystemUI_base_ctrlr.bmp"},
    {"SystemUI_base02.bmp", "SystemUI_base02_ctrlr.bmp"},
};

}  // namespace

std::string PadTexturePath(std::string_view path, int controllerType) {
  if (controllerType != kControllerTypePad) return std::string(path);
  const size_t cut = path.find_last_of("/\\");
  // For "ui/SystemUI_base.bmp" nameStart is 3: "ui/" is kept and only the name is swapped.
  const size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
  const std::string_view name = path.substr(nameStart);
  for (const PadTwin& pad : kPadTwins) {
    if (name == pad.name) return std::string(path.substr(0, nameStart)).append(pad.twin);
  }
  return std::string(path);
}

int LoadTextureFileFor(const char* path, int slot, int controllerType) {
  if (path == nullptr) return TextureService::kFailed;
  const std::string padded = PadTexturePath(path, controllerType);
  // Checked after the substitution, so the path tested is the one opened.
  if (!AcceptDataPath(padded, "texture")) return TextureService::kFailed;
  return Textures().CreateTex(slot, padded.c_str());
}

int GetTextureIdByFileFor(const char* path, int controllerType) {
  if (path == nullptr) return -1;
  return Textures().FindSlotByName(PadTexturePath(path, controllerType).c_str());
}
