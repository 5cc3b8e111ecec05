// SaveData: the 18,128-byte block of all lasting progress, stored as it lies in memory (little-endian, fixed offsets).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/progress/FlagSet.h"
#include "runtime/save/KnightSaveRecord.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SatanSaveRecord.h"
#include "runtime/save/SaveHeader.h"
#include "runtime/save/StageRecord.h"

static_assert(std::endian::native == std::endian::little, "the save block is stored as it lies in memory");

// A stage's best result on one difficulty.
struct StageBest {
  uint8_t set = 0;
  uint8_t bestLevel = 0;
  uint8_t reserved2[6] = {};
  int32_t bestGold = 0;
  int32_t bestTime = 0;  // in 10 ms units
};
static_assert(sizeof(StageBest) == 16);

struct SaveData {
  static constexpr uint32_t kSize = 18128;
  static constexpr int kBestRecords = 64;
  static constexpr int kNameSize = 32;
  static constexpr int kHeroStages = 61;
  static constexpr int kSatanStages = SatanSaveRecord::kStages;
  static constexpr int kPrincessStages = 30;
  static constexpr int kPrincessFirstBit = 50;
  static constexpr int kKnightStages = KnightSaveRecord::kStages;
  static constexpr int kAssignmentSlots = 12;
  static constexpr int kPadButtons = 128;  // the controller's button array
  static constexpr int kMaxVolume = 5;

  // Constructs the stage records; zeroes the save flags and the evil-lord
  // record. The game zeroes the whole block after this (Zero).
  SaveData();

  // Every byte 0: a new game.
  void Zero();
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }

  // Completion in percent of each mode, truncating.
  int HeroCompletion() const;
  int SatanCompletion() const;
  int PrincessCompletion() const;
  int KnightCompletion() const;
  bool IsPrincessStageCleared(int stage) const;
  void SetPrincessStageCleared(int stage);

  // The stored pad button of assignment slot 0..11, when it can index the
  // controller's button array (64 and 65 name the z axis); a value outside it
  // is refused with a log line, so the caller keeps its current assignment.
  std::optional<int32_t> StoredPadButton(int slot) const;
  static bool IsValidPadButton(int32_t value) { return value >= 0 && value < kPadButtons; }
  // The stored keyboard key code of assignment slot 0..11 when it names a key
  // (1..254); refused like a pad button.
  std::optional<uint8_t> StoredKeyCode(int slot) const;
  static bool IsValidKeyCode(int32_t code) { return code >= 1 && code <= 254; }
  // The stored music and sound-effect volumes when within 0..kMaxVolume;
  // refused like a pad button.
  std::optional<int> StoredBgmVolume() const;
  std::optional<int> StoredSeVolume() const;

  SaveHeader header;                       //     0
  uint8_t hard_mode = 0;                   //    16
  char rankName[kNameSize] = {};           //    17
  uint8_t versusWinCount = 0;             //    49  versus games won online, at most 30
  uint16_t doriPlayed = 0;                 //    50
  int16_t bestTotalGrade[2] = {};          //    52  normal, hard: the whole run's best grade, 0-4
  int16_t doriCompletion = 0;              //    56
  int16_t bgmVolume = 0;                   //    58
  int16_t seVolume = 0;                    //    60
  int16_t controllerType = 0;              //    62  1: a game pad
  char doriName[kNameSize] = {};           //    64
  int32_t doriClearCnt = 0;                //    96
  uint16_t satanPlayed = 0;                //   100
  int16_t satanCompletion = 0;             //   102
  int16_t satanGrade = 0;                  //   104  the evil-lord campaign grade
  int16_t reserved104 = 0;                 //   106  shown by the evil-lord total result as a time
  char satanName[kNameSize] = {};          //   108
  int32_t satanClearCnt = 0;               //   140
  uint16_t princessPlayed = 0;             //   144
  int16_t princessCompletion = 0;          //   146
  char princessName[kNameSize] = {};       //   148
  int32_t princessClearCnt = 0;            //   180
  uint16_t knightPlayed = 0;               //   184
  int16_t knightRankTitle = 0;             //   186  the campaign's rank title, 0-4
  int16_t knightCompletion = 0;            //   188
  int16_t knightTimeSum = 0;               //   190  the best clear times' sum, its low 16 bits
  int16_t knightKnockOutSum = 0;           //   192
  uint8_t reserved194[2] = {};
  char knightName[kNameSize] = {};         //   196
  int32_t knightClearCnt = 0;              //   228
  uint8_t reserved232[4] = {};
  int32_t finalStagesReached = 0;          //   236  1: stage 58, 2: stage 59, 4: stage 60
  uint8_t doriTarnOpen = 0;                //   240
  uint8_t MusicPlayerOpen = 0;             //   241
  uint8_t reserved242[6] = {};
  uint64_t cappedTotal = 0;                //   248  never above 99,999,999
  uint64_t playFrames = 0;                 //   256
  uint8_t galleryFlags0[32] = {};          //   264
  uint8_t galleryFlags1[64] = {};          //   296
  uint8_t galleryFlags2[8] = {};           //   360
  uint8_t galleryFlags3[8] = {};           //   368
  StageBest bestRecords[2][kBestRecords];  //   376  normal, then hard at 1400; by stage
  int32_t resultGoldAdded = 0;             //  2424  gold of every booked stage result
  int32_t resultTimeAdded = 0;             //  2428  play time of every booked stage result, ms
  int32_t resultCounter = 0;               //  2432
  int32_t worldMapCursor = 0;              //  2436
  int32_t savedEquipment[6] = {};          //  2440  the hero's item per part: head, body, foot, right and left hand, ride
  StageRecord stages[kHeroStages];         //  2464
  FlagSet saveFlags;                       // 16860
  uint8_t reserved16950[2] = {};
  SatanSaveRecord satan;                   // 16952
  PrincessSaveRecord princess;             // 17332  its event flags at 17740; flag 50 + i: stage i cleared
  KnightSaveRecord knight;                 // 17772
  uint8_t keyCodes[kAssignmentSlots] = {};       // 18048  key code by assignment id
  uint8_t reserved18060[4] = {};
  int32_t padButtons[kAssignmentSlots] = {};     // 18064  button held by pad slot
  uint8_t reserved18112[16] = {};
};

static_assert(sizeof(SaveData) == SaveData::kSize);
static_assert(offsetof(SaveData, header) == 0);
static_assert(offsetof(SaveData, hard_mode) == 16);
static_assert(offsetof(SaveData, rankName) == 17);
static_assert(offsetof(SaveData, versusWinCount) == 49);
static_assert(offsetof(SaveData, doriPlayed) == 50);
static_assert(offsetof(SaveData, bestTotalGrade) == 52);
static_assert(offsetof(SaveData, doriCompletion) == 56);
static_assert(offsetof(SaveData, bgmVolume) == 58);
static_assert(offsetof(SaveData, seVolume) == 60);
static_assert(offsetof(SaveData, controllerType) == 62);
static_assert(offsetof(SaveData, doriName) == 64);
static_assert(offsetof(SaveData, doriClearCnt) == 96);
static_assert(offsetof(SaveData, satanPlayed) == 100);
static_assert(offsetof(SaveData, satanCompletion) == 102);
static_assert(offsetof(SaveData, satanName) == 108);
static_assert(offsetof(SaveData, satanClearCnt) == 140);
static_assert(offsetof(SaveData, princessPlayed) == 144);
static_assert(offsetof(SaveData, princessCompletion) == 146);
static_assert(offsetof(SaveData, princessName) == 148);
static_assert(offsetof(SaveData, princessClearCnt) == 180);
static_assert(offsetof(SaveData, knightPlayed) == 184);
static_assert(offsetof(SaveData, knightRankTitle) == 186);
static_assert(offsetof(SaveData, knightCompletion) == 188);
static_assert(offsetof(SaveData, knightTimeSum) == 190);
static_assert(offsetof(SaveData, knightKnockOutSum) == 192);
static_assert(offsetof(SaveData, knightName) == 196);
static_assert(offsetof(SaveData, knightClearCnt) == 228);
static_assert(offsetof(SaveData, finalStagesReached) == 236);
static_assert(offsetof(SaveData, bestRecords) == 376);
static_assert(offsetof(SaveData, resultGoldAdded) == 2424);
static_assert(offsetof(SaveData, resultCounter) == 2432);
static_assert(offsetof(SaveData, doriTarnOpen) == 240);
static_assert(offsetof(SaveData, MusicPlayerOpen) == 241);
static_assert(offsetof(SaveData, cappedTotal) == 248);
static_assert(offsetof(SaveData, playFrames) == 256);
static_assert(offsetof(SaveData, galleryFlags0) == 264);
static_assert(offsetof(SaveData, galleryFlags1) == 296);
static_assert(offsetof(SaveData, galleryFlags2) == 360);
static_assert(offsetof(SaveData, galleryFlags3) == 368);
static_assert(offsetof(SaveData, savedEquipment) == 2440);
static_assert(offsetof(SaveData, stages) == 2464);
static_assert(offsetof(SaveData, saveFlags) == 16860);
static_assert(offsetof(SaveData, satanGrade) == 104);
static_assert(offsetof(SaveData, reserved104) == 106);
static_assert(offsetof(SaveData, satan) == 16952);
static_assert(offsetof(SaveData, princess) == 17332);
static_assert(offsetof(SaveData, princess) + offsetof(PrincessSaveRecord, eventFlags) == 17740);
static_assert(offsetof(SaveData, knight) == 17772);
static_assert(offsetof(SaveData, knight) + offsetof(KnightSaveRecord, guts) == 17780);
static_assert(offsetof(SaveData, knight) + offsetof(KnightSaveRecord, trapLevels) == 17788);
static_assert(offsetof(SaveData, knight) + offsetof(KnightSaveRecord, stages) == 17808);
static_assert(offsetof(SaveData, keyCodes) == 18048);
static_assert(offsetof(SaveData, padButtons) == 18064);
