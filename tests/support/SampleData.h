// The sample data tree that mkres builds, shared read-only by every test process of one test program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace hgtools {
class SampleTree;
}

namespace hgtest {

// The folder holding res/...; built on first use beside the test program and
// reused by its later processes until the program is rebuilt. The game only
// reads it, so the processes that ctest runs side by side can share it.
const std::filesystem::path& SampleDataFolder();

// Makes folder a game folder of its own for a run that saves: the shared
// folder's files linked in, and an empty local save folder where the game
// writes its save file, so that the shared folder stays as mkres wrote it.
void LinkSampleGameFolder(const std::filesystem::path& folder);

// The sample tree in memory (for checks of its files): the shared folder's
// files, read once per process.
const hgtools::SampleTree& SampleTreeInMemory();

// The sample save blocks that mkres writes beside res/.
enum class SampleSaveKind { NewGame, Returning, Cleared, EvilLordPlayed, KnightPlayed, KnightLastStage, PrincessLastStage };
// Its bytes as stored in the sample folder (a sealed block of 18,128 bytes).
std::vector<uint8_t> SampleSave(SampleSaveKind kind);

}  // namespace hgtest
