// Sample world map: the map picture and every hero stage's place on it, with the routes between the quest's stages.
#include <cstdio>
#include <iterator>
#include <vector>

#include "runtime/tables/MapSetting.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ImageWriter.h"

namespace hgtools {
namespace {

// The map stretches its picture over 2048 x 2048 pixels; a small one does.
constexpr uint32_t kMapPictureSide = 256;
constexpr uint32_t kSea = 0xFF2858A0u;
constexpr uint32_t kLand = 0xFF58A048u;
constexpr uint32_t kSand = 0xFFD8C078u;
constexpr uint32_t kRockColour = 0xFF807060u;

// The quest's stages 0 to 5 lie on a path from left to right and back.
constexpr const char* kRoutes[] = {"r_1", "l_0|r_2", "l_1|r_3", "l_2|r_4", "l_3|r_5", "l_4"};

}  // namespace

void SetSampleMapPlace(tagCscvMapSetting& record) {
  const int32_t id = record.id;
  // Positions are written in the map's half-scale units; ten stages a row.
  std::snprintf(record.mapPosition, sizeof record.mapPosition, "%d_%d_0", 40 + (id % 10) * 48, 60 + (id / 10) * 76);
  if (id >= 0 && id < static_cast<int32_t>(std::size(kRoutes))) {
    std::snprintf(record.routes, sizeof record.routes, "%s", kRoutes[id]);
  }
}

std::vector<uint8_t> SampleWorldMapPicture() {
  ImageWriter picture(kMapPictureSide, kMapPictureSide, kSea);
  picture.Fill(8, 16, 240, 216, kLand);
  picture.Fill(8, 16, 240, 6, kSand);
  picture.Fill(8, 222, 240, 6, kSand);
  picture.Fill(120, 80, 24, 96, kRockColour);
  picture.Fill(180, 40, 40, 30, kSea);
  return picture.Bmp();
}

void BuildSampleWorldMap(SampleTree& tree) {
  tree.AddFile(kSampleWorldMapPicture, SampleWorldMapPicture());
}

}  // namespace hgtools
