// The classic modes' sample packs and their texture list rows.
#include "tools/sample/SampleClassicPacks.h"

#include <string>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleLooks.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {

// Turns one mode description into two matching outputs: list rows that give each picture's slot
// and file, and packs holding the pictures, drawn anew with each look's tint. Both walk the same
// picture table, so rows and entries stay in step.
void AddSampleModePackRows(TableWriter& list, const SampleModePack& mode) {
  for (const SampleModePicture& picture : mode.pictures) {
    TEX_LIST row{};
    row.slotAndFlags = picture.slot;
    // The folder is under res/texture whatever the look; only the pack paths vary by look.
    SetText(row.folder, std::string("res/texture/") + mode.folder);
    SetText(row.file, picture.file);
    list.AddRecord(row);
  }
}

void BuildSampleModePack(SampleTree& tree, const SampleModePack& mode) {
  for (const SampleLook& look : kSampleLooks) {
    const std::string folder = std::string("res/") + look.folder + "/" + mode.folder + "/";
    ContainerWriter pack;
    AddSampleCommonPackEntries(pack, look.tint);
    for (const SampleModePicture& picture : mode.pictures) {
      const ImageWriter image = mode.picture(picture.slot, look.tint);
      const std::string file(picture.file);
      const bool bitmap = file.ends_with(".bmp");
      // The extension moves from the name to the type: "a.bmp" is stored as "a" of type "bmp". Any
      // other ending is stored as PNG.
      pack.Add(file.substr(0, file.rfind('.')), bitmap ? "bmp" : "png", bitmap ? image.Bmp() : image.Png());
    }
    tree.AddFile(folder + mode.folder + ".bin", pack.Bytes());
    for (int language = 0; language < 6; ++language) {
      const std::string name = std::string(mode.languagePrefix) + SampleTree::kLanguages[language];
      ContainerWriter sheet;
      AddSampleLanguagePackEntries(sheet, language, look.tint);
      ImageWriter plate(64, 32, mode.plateColour ^ look.tint);
      // Stripes start at x = 4 for language 0 and 44 for language 5, ending at 50, inside the
      // 64-pixel plate.
      plate.Fill(4 + 8 * language, 4, 6, 24, mode.stripeColour ^ look.tint);
      sheet.Add(name, "png", plate.Png());
      tree.AddFile(folder + name + ".bin", sheet.Bytes());
    }
  }
}

}  // namespace hgtools
