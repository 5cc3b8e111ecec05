// Loading the common textures.
#include "runtime/tables/CommonTextures.h"

#include <iterator>

#include "runtime/tables/TexList.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/tables/TextureService.h"

namespace {

// Loads texture list 0 and then walks a fixed table of paths, slots and flags. The low half of a
// row's flags picks the loader, while the high bits add steps around it: a language letter put
// into the path before loading, or the building of sub-textures after it. The controller type goes
// to the list and to the image files, not to the packs.
constexpr CommonTextures::Row kRows[] = {
    {"res/texture/commonTex/tutorial.bin", 88, CommonTextures::kPacked},
    {"res/texture/commonTex/sosasetumei.bin", 89, CommonTextures::kPacked},
    {"res/texture/commonTex/util/medal.png", 90, CommonTextures::kImageFile},
    {"res/texture/commonTex/util/addUI.png", 99, CommonTextures::kImageFile},
    {"res/texture/commonTex/effect/pluseffect.bin", 91, CommonTextures::kBuildAll | CommonTextures::kPacked},
    {"res/texture/commonTex/util/daisi_yushagauge.png", 61, CommonTextures::kImageFile},
    {"res/texture/commonTex/mapchips/ground.png", 22, CommonTextures::kImageFile},
    {"res/texture/commonTex/mapchips/objectl.png", 23, CommonTextures::kImageFile},
    {"res/texture/loading.bin", 92, CommonTextures::kPacked},
    {"res/texture/yushaTex/Event/bigfont.png", 94, CommonTextures::kImageFile},
    {"res/texture/yushaTex/Event/Staffroll.png", 95, CommonTextures::kImageFile},
    {"res/texture/yushaTex/Event/Tarn_Kolvologo.bin", 96, CommonTextures::kPacked},
    {"res/texture/yushaTex/Event/mpk.bin", 97, CommonTextures::kPacked},
};
// A row added or removed must change this count too.
static_assert(std::size(kRows) == 13);

// The position is the language index, so the order must not change.
constexpr const char* kLetters[] = {"e", "j", "f", "g", "i", "s"};

}  // namespace

const std::span<const CommonTextures::Row> CommonTextures::Rows() { return kRows; }

const char* CommonTextures::LanguageLetter(int languageIndex) {
  if (languageIndex < 0 || languageIndex >= static_cast<int>(std::size(kLetters))) return nullptr;
  return kLetters[languageIndex];
}

std::string CommonTextures::LocalizedPath(const char* path, std::optional<int> languageIndex) {
  std::string localized(path);
  // Without a language, index 0 applies and gives "e".
  const char* letter = LanguageLetter(languageIndex.value_or(0));
  const size_t mark = localized.rfind('?');
  // With index 1, "a?b?.png" becomes "a?bj.png": an earlier "?" stays.
  if (letter != nullptr && mark != std::string::npos) localized.replace(mark, 1, letter);
  return localized;
}

void CommonTextures::Load(const CCscvTable* list0, int controllerType, std::optional<int> languageIndex) {
  TexList::Load(list0, controllerType);
  for (const Row& row : kRows) {
    const std::string path =
        (row.flags & kLocalized) != 0 ? LocalizedPath(row.path, languageIndex) : std::string(row.path);
    // The mask strips the step bits first: kBuildAll | kPacked is 0x20001, which leaves 1, the
    // packed loader.
    if ((row.flags & kLoaderMask) == kImageFile) {
      LoadTextureFileFor(path.c_str(), row.slot, controllerType);
    } else {
      Textures().LoadSlot(path.c_str(), row.slot);
    }
    // Has to follow the load, because it works on what the slot now holds.
    if ((row.flags & kBuildAll) != 0) Textures().BuildAllCats(row.slot);
  }
}
