// The sample tree and the list of its builders.
#include "tools/sample/SampleTree.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SamplePrincessMap.h"
#include "tools/sample/SamplePrincessDesigns.h"

#include <fstream>
#include <stdexcept>

#include "tools/writers/ContainerWriter.h"

namespace hgtools {
namespace {

// Every area's builder; add yours here.
constexpr SampleBuilder kBuilders[] = {
    &BuildSampleTables,
    &BuildSampleTexts,
    &BuildSampleTextures,
    &BuildSampleSounds,
    &BuildSampleLists,
    &BuildSampleGlyphs,
    &BuildSampleDesigns,
    &BuildSampleSatanBattleDesigns,
    &BuildSampleSatanEventDesigns,
    &BuildSampleKnightBattleDesigns,
    &BuildSampleKnightEventDesigns,
    &BuildSampleKnightSceneDesigns,
    &BuildSampleKnightTrapDesigns,
    &BuildSampleKnightResultDesigns,
    &BuildSampleMaps,
    &BuildSampleEffects,
    &BuildSampleCharacters,
    &BuildSampleDoriBackgrounds,
    &BuildSampleDoriTownPictures,
    &BuildSampleUnits,
    &BuildSampleItems,
    &BuildSamplePlayerParts,
    &BuildSampleModePacks,
    &BuildSampleBoot,
    &BuildSampleTitle,
    &BuildSampleStages,
    &BuildSampleDoriStages,
    &BuildSampleVersusRace,
    &BuildSampleVersusScenes,
    &BuildSampleStaffroll,
    &BuildSampleDoriCaravan,
    &BuildSampleDoriGameOver,
    &BuildSampleDoriTelop,
    &BuildSampleSteam,
    &BuildSampleGallery,
    &BuildSampleSaves,
    &BuildSampleWorldMap,
    &BuildSampleSatanStages,
    &BuildSampleSatanTextures,
    &BuildSampleSatanSaves,
    &BuildSampleSatanSelectDesigns,
    &BuildSampleSatanRootDesigns,
    &BuildSampleSatanSummonDesigns,
    &BuildSampleKnightTables,
    &BuildSampleKnightStages,
    &BuildSampleKnightTextures,
    &BuildSampleKnightSaves,
    &BuildSamplePrincessRoot,
    &BuildSamplePrincessSaves,
    &BuildSamplePrincessMap,
    &BuildSamplePrincessDesigns,
};

// Cuts at the last dot only, so "doriBallance.dat" gives "doriBallance" and "a.b.dat" would give
// "a.b"; a name without a dot is kept whole.
std::string EntryName(const std::string& fileName) {
  size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

}  // namespace

void SampleTree::AddFile(const std::string& path, std::vector<uint8_t> bytes) {
  // emplace never replaces an entry, so on a duplicate the file added first stays in the tree and
  // the caller gets the exception.
  if (!files_.emplace(path, std::move(bytes)).second) throw std::invalid_argument("sample file added twice: " + path);
}

// Stores the characters as they are, with no terminator or line-end conversion, and shares the
// duplicate check of the byte overload.
void SampleTree::AddFile(const std::string& path, std::string_view text) {
  AddFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The vector keeps the order of adding, which is also the order in which Finish hands the tables
// to the dictionary.
void SampleTree::AddGlobalTable(const std::string& fileName, std::vector<uint8_t> payload) {
  for (const auto& [name, bytes] : globalTables_) {
    if (name == fileName) throw std::invalid_argument("global table added twice: " + fileName);
  }
  globalTables_.emplace_back(fileName, std::move(payload));
}

// Call it once, after the last AddGlobalTable: a later table would reach no dictionary, and a
// second call throws because the first language's path is already taken.
void SampleTree::Finish() {
  ContainerWriter dictionary;
  for (const auto& [fileName, payload] : globalTables_) dictionary.Add(EntryName(fileName), "", payload);
  for (const char* language : kLanguages) {
    // Every language gets the same tables; only the path differs, as in "res/cscv/cscv_eng.dct".
    AddFile(std::string("res/cscv/cscv_") + language + ".dct", dictionary.Bytes());
  }
  globalTables_.clear();
}

// The path must match exactly. The pointer refers to the tree's own bytes and stays valid when
// more files are added, since map nodes do not move.
const std::vector<uint8_t>* SampleTree::Find(const std::string& path) const {
  auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

// Goes in path order and stops at the first failure, leaving the files already written in place.
// Existing targets are overwritten.
bool SampleTree::WriteTo(const std::filesystem::path& folder, std::string* error) const {
  for (const auto& [path, bytes] : files_) {
    std::filesystem::path target = folder / std::filesystem::path(path);
    std::error_code made;
    // The error code keeps this from throwing. It is not read, because a missing folder makes the
    // open fail, and the stream test below reports that.
    std::filesystem::create_directories(target.parent_path(), made);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      if (error != nullptr) *error = "cannot write " + target.string();
      return false;
    }
  }
  return true;
}

void BuildSampleTree(SampleTree& tree) {
  // A path or table name that two builders share throws here and ends the build before Finish.
  for (SampleBuilder build : kBuilders) build(tree);
  tree.Finish();
}

}  // namespace hgtools
