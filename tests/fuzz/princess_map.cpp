// Fuzzes the princess map: a stage row and a map file from the input, loaded by the map controller, its layers spawned, the camera run to the turn and boxes swept over it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/sample/SamplePrincessMap.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace {

// Input: a stage row (PRINCESS_MAPSETTING, zero-padded when short), then the
// map file's bytes. The row's map name is the file's name when it is a plain
// name; any other name is looked for and not found.
constexpr int kFrames = 40;

std::vector<uint8_t> Input(const PRINCESS_MAPSETTING& row, const std::vector<uint8_t>& map) {
  std::vector<uint8_t> out(sizeof row);
  std::memcpy(out.data(), &row, sizeof row);
  out.insert(out.end(), map.begin(), map.end());
  return out;
}

PRINCESS_MAPSETTING Row(const char* mapFile, int32_t direction) {
  PRINCESS_MAPSETTING row{};
  std::snprintf(row.mapFile, sizeof row.mapFile, "%s", mapFile);
  row.scrollDirection = direction;
  return row;
}

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("sample", Input(Row(hgtools::kSamplePrincessMap, 0), hgtools::SamplePrincessMap()));
  hgtools::TileMapWriter tall(12, 40);
  tall.Fill(CMapChip::kCollision, 1).Set(CMapChip::kPlacement, 3, 3, hgtools::kSamplePrincessStartUnit);
  seeds.emplace_back("tall-up", Input(Row("tall.map", 3), tall.Bytes()));
  PRINCESS_MAPSETTING unended = Row("", 1);
  std::memset(unended.mapFile, 'q', sizeof unended.mapFile);
  seeds.emplace_back("unended-name", Input(unended, hgtools::TileMapWriter(20, 2).Bytes()));
  std::vector<uint8_t> cut = hgtools::SamplePrincessMap();
  cut.resize(cut.size() / 2);
  seeds.emplace_back("cut-map", Input(Row("cut.map", 0), cut));
  return seeds;
}

bool PlainName(const char* name) {
  // "." names the folder itself, which cannot be written as a file.
  if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strstr(name, "..") != nullptr) return false;
  for (const char* c = name; *c != '\0'; ++c) {
    if (!(std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '_' || *c == '-')) return false;
  }
  return true;
}

bool FuzzIdle() { return true; }

// A sweep only shortens a move (a box starting inside a wall may be sent back
// the way it came, never further than the move was long).
void CheckShortened(float in, float out) {
  if (std::isnan(in)) return;
  if (std::abs(out) > std::abs(in)) __builtin_trap();
}

CPrincessZemra* g_root = nullptr;
hgtools::ScratchGameFolder* g_folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  static hgtools::ScratchGameFolder folder;
  g_folder = &folder;
  for (const char* sheet : {CPrincessMapCtr::kGroundSheetFile, CPrincessMapCtr::kObjectSheetFile}) {
    folder.Write(sheet, hgtools::ImageWriter(16, 16).Bmp());
  }
  hgtools::UnitTableWriter units;
  units.Add({.id = hgtools::kSamplePrincessStartUnit, .name = "start", .category = 1})
      .Add({.id = hgtools::kSamplePrincessReturnUnit, .name = "return", .category = 12})
      .Add({.id = 2, .name = "two", .category = 5});
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("princessUnitTbl", "", units.Bytes()).Bytes());

  Global* global = Global::GetInstance();
  global->seqManager = new CSeqManagerMeta();
  g_root = new CPrincessZemra();
  CSeqManager& layer = global->seqManager->Layer(1);
  layer.scene = g_root;
  layer.currentSceneId = CPrincessZemra::kSceneId;
  g_root->unitTable = std::make_unique<CUnitTblReader>();
  g_root->unitTable->SetNameTables(PrincessUnitNames());
  g_root->unitTable->Load(CPrincessZemra::kUnitTableFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PRINCESS_MAPSETTING row{};
  std::memcpy(&row, data, std::min(size, sizeof row));
  const uint8_t* mapBytes = data + std::min(size, sizeof row);
  const size_t mapSize = size - std::min(size, sizeof row);

  char name[sizeof row.mapFile + 1] = {};
  std::memcpy(name, row.mapFile, sizeof row.mapFile);
  if (PlainName(name)) {
    g_folder->Write(std::string(CPrincessMapCtr::kMapFolder) + name, std::span(mapBytes, mapSize));
  }
  g_root->currentStage = &row;
  ClearPrincessFlags(true);

  auto map = std::make_unique<CPrincessMapCtr>();
  if (g_root->registry.map != map.get()) __builtin_trap();
  const bool loaded = map->LoadStage();
  g_root->engine = std::make_unique<CToviActionEngine>();
  g_root->engine->Setup(CPrincessZemra::kOwnerId, &map->Map());
  if (!loaded && map->TripLength() != CPrincessMapCtr::kUnmeasured) __builtin_trap();
  map->idleTest = &FuzzIdle;
  map->SpawnLayer(g_root->unitTable.get(), CPrincessMapCtr::kStartLayer);

  // Across the map and back: the progress never grows within one trip.
  int32_t last = map->RemainingDistance();
  bool reversed = map->Reversed();
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame == kFrames / 2) SetPrincessFlag(CPrincessMapCtr::kGoalFlag, true);
    map->scrollTarget = {frame < kFrames / 2 ? map->MapWidth() : 0.0f, frame < kFrames / 2 ? map->MapHeight() : 0.0f};
    map->UpdateScroll();
    if (map->Reversed() == reversed && map->RemainingDistance() > last) __builtin_trap();
    last = map->RemainingDistance();
    reversed = map->Reversed();
  }
  if (loaded && !map->Reversed()) __builtin_trap();

  // Boxes swept from the map's corners and middle by long and short moves.
  const PrincessBox box{-8.0f, -12.0f, 8.0f, 4.0f};
  const Vec2 starts[] = {{16, 16}, {map->MapWidth() / 2, map->MapHeight() / 2}, {map->MapWidth() - 1, -5}};
  const Vec2 moves[] = {{100, 0}, {-100, 37}, {0, -250}, {31, 31}, {1e7f, -1e7f}};
  for (const Vec2& start : starts) {
    for (const Vec2& move : moves) {
      for (const bool edges : {false, true}) {
        Vec2 d = move;
        SweepBoxOnMap(*map, start, box, 0xFFFFFFFFu ^ static_cast<uint32_t>(size), d, edges);
        CheckShortened(move.x, d.x);
        CheckShortened(move.y, d.y);
      }
    }
  }
  map.reset();
  if (g_root->registry.map != nullptr) __builtin_trap();
  g_root->engine.reset();
  g_root->currentStage = nullptr;
  return 0;
}
