// The princess mode's stage record "PrincessMapsetting.dat", its terrain bits and the balance row every princess object reads.
#pragma once

#include <cstddef>
#include <cstdint>

// One stage's setting, 1032 bytes; texts end inside their fields only when
// the file says so, so readers go through a bounded copy.
struct PRINCESS_MAPSETTING {
  static constexpr uint32_t kRecordSize = 1032;
  static constexpr const char* kStructTag = "PRINCESS_MAPSETTING";
  static constexpr const char* kFile = "PrincessMapsetting.dat";
  enum ScrollDirection : int32_t { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };

  int32_t stage;                // 0-based; the stage dictionary is stage + 1
  char caption[128];
  float pictureScale;
  int32_t nodeX, nodeY;         // the stage select's node
  int32_t smallPicture[4];      // x, y, w, h
  int32_t bigPicture[4];
  int32_t scrollDirection;      // the outward trip's direction
  int32_t finishMargin;         // the gate zone's and the finish walk's depth, pixels
  char mapFile[32];             // under "res/mapdata/oujoMap/"
  char outwardEvents[32];       // CRealTimeTable file, empty for none
  char returnEvents[32];
  char stageScript[32];         // CUnrealTimeTable file, empty for none
  char stageMusic[32];
  uint8_t featureFlag;          // the boss music flag the features read
  uint8_t unread345[31];
  int32_t featureKind;          // 1 to 8
  char preEventLabel[32];
  char postEventLabel[32];
  int32_t timeThresholds[4];    // seconds
  int32_t knightsLostThresholds[4];
  int32_t scoreThresholds[4];
  int32_t knightsLostLimit;     // class 8
  int32_t scoreLimit;           // class 7
  int32_t goldLimit;            // class 6
  int32_t requiredStages[4];    // negative for none
  char details[8][64];
};
static_assert(sizeof(PRINCESS_MAPSETTING) == PRINCESS_MAPSETTING::kRecordSize);
static_assert(offsetof(PRINCESS_MAPSETTING, scrollDirection) == 176);
static_assert(offsetof(PRINCESS_MAPSETTING, mapFile) == 184);
static_assert(offsetof(PRINCESS_MAPSETTING, stageMusic) == 312);
static_assert(offsetof(PRINCESS_MAPSETTING, featureFlag) == 344);
static_assert(offsetof(PRINCESS_MAPSETTING, featureKind) == 376);
static_assert(offsetof(PRINCESS_MAPSETTING, timeThresholds) == 444);
static_assert(offsetof(PRINCESS_MAPSETTING, requiredStages) == 504);
static_assert(offsetof(PRINCESS_MAPSETTING, details) == 520);

// The terrain a tile id of a princess map's collision layer stands for; a
// tile's bit is 1 << (its id's low five bits).
namespace princessterrain {
inline constexpr int kNames = 15;
inline constexpr const char* kNameList[kNames] = {"GROUND", "WALL",  "GRASS", "DESERT", "WASTELAND",
                                                  "POISON", "SNOW",  "FOREST", "BEACH", "WATER",
                                                  "SHIP",   "SKY",   "FIRE",  "SWAMP", "GODDESS"};
inline constexpr uint32_t kGrass = 1u << 2;
inline constexpr uint32_t kDesert = 1u << 3;
inline constexpr uint32_t kSnow = 1u << 6;
inline constexpr uint32_t kBeach = 1u << 8;
inline constexpr uint32_t kSwamp = 1u << 13;
inline constexpr uint32_t kGoddess = 1u << 14;
inline constexpr uint32_t BitOf(uint32_t tile) { return 1u << (tile & 31u); }
}  // namespace princessterrain

// A princess balance row ("PrincessBallance.dat", Global::FindPrincessBallance):
// a 32-byte name and eight float values.
struct PrincessBalanceRow {
  char name[32];
  float values[8];
};
static_assert(sizeof(PrincessBalanceRow) == 64);
