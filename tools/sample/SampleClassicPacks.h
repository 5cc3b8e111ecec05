// SampleClassicPacks: a classic battle mode's picture pack and language sheets in both looks, and the texture list rows that name its pictures.
#pragma once

#include <cstdint>
#include <span>

#include "tools/writers/ImageWriter.h"

namespace hgtools {

class SampleTree;
class TableWriter;

struct SampleModePicture {
  int slot;
  const char* file;  // an entry of the mode's pack, named with its extension
};

struct SampleModePack {
  const char* folder;          // under res/<look>/, also the pack's name: "maouTex" -> "maouTex.bin"
  const char* languagePrefix;  // the language sheets' names: "maou_" -> "maou_eng.bin"
  std::span<const SampleModePicture> pictures;
  ImageWriter (*picture)(int slot, uint32_t tint);
  // Each language sheet shows a plate with a stripe at its language index.
  uint32_t plateColour;
  uint32_t stripeColour;
};

// The texture list rows, one per picture, under "res/texture/<folder>".
void AddSampleModePackRows(TableWriter& list, const SampleModePack& mode);
// The pack and the six language sheets of both looks. The mode's root puts
// them where the common packs were, so they carry the common entries as well.
void BuildSampleModePack(SampleTree& tree, const SampleModePack& mode);

}  // namespace hgtools
