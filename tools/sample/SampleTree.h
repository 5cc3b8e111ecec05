// SampleTree: the sample data tree that mkres writes: files by path, and the global dictionary's tables gathered from every area's builder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/writers/TextField.h"

struct tagCscvMapSetting;
struct SaveData;

namespace hgtools {

class AnimationTableWriter;
class ContainerWriter;
class TableWriter;

class SampleTree {
 public:
  // The six languages' file suffixes, in language index order.
  static constexpr const char* kLanguages[6] = {"eng", "jpn", "fch", "gmn", "itl", "spn"};

  // A file by its path under the output folder, '/' separated ("res/Text/TextTable_eng.bin").
  // Throws std::invalid_argument when the path is taken already.
  void AddFile(const std::string& path, std::vector<uint8_t> bytes);
  void AddFile(const std::string& path, std::string_view text);
  // A table of the global dictionary of every language, by its file name
  // ("doriBallance.dat"); its entry is the name without the extension.
  void AddGlobalTable(const std::string& fileName, std::vector<uint8_t> payload);

  // Writes the dictionaries ("res/cscv/cscv_<language>.dct") from the tables added.
  void Finish();

  const std::map<std::string, std::vector<uint8_t>>& Files() const { return files_; }
  const std::vector<uint8_t>* Find(const std::string& path) const;

  // Writes every file under folder, creating folders; false (with the reason) on the first failure.
  bool WriteTo(const std::filesystem::path& folder, std::string* error = nullptr) const;

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> globalTables_;
};

// Each area's builder adds its files and tables; BuildSampleTree runs every
// builder of the list in SampleTree.cpp, then finishes the tree.
using SampleBuilder = void (*)(SampleTree& tree);
void BuildSampleTables(SampleTree& tree);
void BuildSampleTexts(SampleTree& tree);
void BuildSampleTextures(SampleTree& tree);
// The common pack's and a common language pack's entries: a mode that puts its
// own packs in their slots carries these too, since later screens still look
// the common pictures up there.
void AddSampleCommonPackEntries(ContainerWriter& pack, uint32_t tint);
void AddSampleLanguagePackEntries(ContainerWriter& pack, int language, uint32_t tint);
void BuildSampleSounds(SampleTree& tree);
void BuildSampleLists(SampleTree& tree);
// The string list's sub-table of the modes' labels as BuildSampleLists writes
// it: the knight's rank names, trap guides and result lines among them.
std::vector<uint8_t> SampleModeTexts();
void BuildSampleGlyphs(SampleTree& tree);
void BuildSampleDesigns(SampleTree& tree);
void BuildSampleMaps(SampleTree& tree);
void BuildSampleEffects(SampleTree& tree);
void BuildSampleCharacters(SampleTree& tree);
void BuildSampleUnits(SampleTree& tree);
void BuildSampleItems(SampleTree& tree);
void BuildSamplePlayerParts(SampleTree& tree);
void BuildSampleModePacks(SampleTree& tree);
void BuildSampleBoot(SampleTree& tree);
void BuildSampleTitle(SampleTree& tree);
void BuildSampleStages(SampleTree& tree);
// The staff roll's designs and staff table, and the stage result list.
void BuildSampleStaffroll(SampleTree& tree);
// The caravan's epilogue table "Epilogue.dat" (stage 0: one flagged row, then three lines with an empty one).
void BuildSampleDoriCaravan(SampleTree& tree);
std::vector<uint8_t> SampleEpilogue();
// The game over's picture packs of both looks under "eventTex": "y_gameover.bin"
// (the hero quest and the extra quests) and "gameover.bin" (the guest heroes).
void BuildSampleDoriGameOver(SampleTree& tree);
// The caption table the first stage's old key plays over the field, and its picture in the event folder.
inline constexpr const char* kSampleTelopTable = "Telop_OldKey.dat";
inline constexpr const char* kSampleTelopPicture = "telop_key.png";
void BuildSampleDoriTelop(SampleTree& tree);
std::vector<uint8_t> SampleTelop();
// The staff roll's control and roll designs as one design table.
std::vector<uint8_t> SampleStaffrollDesigns();
// The hero quest's shared designs (message windows, event pictures, page
// cursor, select window) as one design table, named in the design list.
inline constexpr const char* kSampleDoriDesignFile = "UI_Dori.dat";
std::vector<uint8_t> SampleDoriDesigns();
// The evil-lord world map's and results' designs, in the design list.
inline constexpr const char* kSampleSatanSelectDesignFile = "UI_SatanSelect.dat";
std::vector<uint8_t> SampleSatanSelectDesigns();
void BuildSampleSatanSelectDesigns(SampleTree& tree);
// The evil-lord battle's pause menu designs, named in the design list.
inline constexpr const char* kSampleSatanBattleDesignFile = "UI_SatanBattle.dat";
std::vector<uint8_t> SampleSatanBattleDesigns();
void BuildSampleSatanBattleDesigns(SampleTree& tree);
// The knight battle's pause menu designs, named in the design list.
inline constexpr const char* kSampleKnightBattleDesignFile = "UI_KnightBattle.dat";
std::vector<uint8_t> SampleKnightBattleDesigns();
void BuildSampleKnightBattleDesigns(SampleTree& tree);
// The evil-lord battle's summon HUD ("Satan_SummonButton"), a design table named in the design list.
inline constexpr const char* kSampleSatanSummonDesignFile = "UI_SatanSummon.dat";
void BuildSampleSatanSummonDesigns(SampleTree& tree);
std::vector<uint8_t> SampleSatanSummonDesigns();
// The evil-lord battle's event designs (message windows, event images, the
// stop-row cursor, the choice window) as one design table, named in the design list.
inline constexpr const char* kSampleSatanEventDesignFile = "UI_SatanEvent.dat";
std::vector<uint8_t> SampleSatanEventDesigns();
void BuildSampleSatanEventDesigns(SampleTree& tree);
// The knight battle's choice window ("UIISelectWindow_K"), a design table named
// in the design list; its other event designs are the hero quest's.
inline constexpr const char* kSampleKnightEventDesignFile = "UI_KnightEvent.dat";
std::vector<uint8_t> SampleKnightEventDesigns();
void BuildSampleKnightEventDesigns(SampleTree& tree);
// The knight game over with its dialog, and the total result with its title window.
inline constexpr const char* kSampleKnightSceneDesignFile = "UI_KnightScenes.dat";
std::vector<uint8_t> SampleKnightSceneDesigns();
void BuildSampleKnightSceneDesigns(SampleTree& tree);
// The knight's trap-making night ("KnightTrapMake"), a design table named in the design list.
inline constexpr const char* kSampleKnightTrapDesignFile = "UI_KnightTrap.dat";
std::vector<uint8_t> SampleKnightTrapDesigns();
void BuildSampleKnightTrapDesigns(SampleTree& tree);
inline constexpr const char* kSampleKnightResultDesignFile = "UI_KnightResult.dat";
std::vector<uint8_t> SampleKnightResultDesigns();
void BuildSampleKnightResultDesigns(SampleTree& tree);
// The Steam stand-in's sample storage root, beside res/: local accounts 1-8
// and 101-118 (account 1's friends are 2-8), the boards of stage 0, course 100,
// map 150 and "MULTI_VICTORY" with 25 rows each (7 of them friends of account
// 1, none of account 1), and account 2's shared "ghost0" attached to its
// stage-0 clear-time row.
inline constexpr const char* kSampleSteamFolder = "steamdata";
void BuildSampleSteam(SampleTree& tree);
// The gallery list, its pictures, the goddess sheet and the gallery's designs
// (a design table of their own, named in the design list).
inline constexpr const char* kSampleGalleryDesignFile = "UI_Gallery.dat";
void BuildSampleGallery(SampleTree& tree);
// The gallery's falling objects and goddess figures among the common animations.
void AddSampleGalleryAnimations(AnimationTableWriter& table);
// The sample item table's plain parts, which every hero stage starts with.
inline constexpr int32_t kSampleItemWoodenStick = 95;
inline constexpr int32_t kSampleItemBandana = 127;
inline constexpr int32_t kSampleItemClothes = 159;
inline constexpr int32_t kSampleItemSandals = 191;
inline constexpr int32_t kSampleItemPotLid = 223;
// The cure item the sample towns sell.
inline constexpr int32_t kSampleItemHerb = 1;
// The flag item whose owning brings the sample companion into battles; its
// look is the companion's object row.
inline constexpr int32_t kSampleItemCompanion = 6;
inline constexpr int32_t kSampleCompanionObject = 30;
// The hero mode's sample stages: every row of the stage list has a stage
// dictionary ("res/cscv/cscv_eng_s000.dct" ...) and a 16 x 12 field map;
// stages 0 to 5 are the quest, each leading to the next, the last to the
// total result. With them the common event tables and the companion list
// (one companion, brought by its own item).
inline constexpr const char* kSampleCommonTimeTable = "Common_Dori_rtt.dat";
inline constexpr const char* kSampleCommonScript = "Common_Dori_urtt.dat";
void BuildSampleDoriStages(SampleTree& tree);
// The first versus map is a race: a 12 x 8 field whose goal (bottom-right
// corner of the open ground) names the player who reaches it first (flag
// 95 + n on player n's machine, flag 193 + n) and ends the race (flag 99);
// once 99 is set, the end label stops the timer and shows the result. Its
// four start tiles all lie up and left of the goal. With it the two
// total-time tables, each ending the race through "adhoc_even".
inline constexpr int32_t kSampleVersusRaceStage = 150;
inline constexpr int32_t kSampleVersusRaceSeconds = 180;
inline constexpr const char* kSampleVersusEndLabel = "VERSUS_END";
void BuildSampleVersusRace(SampleTree& tree);
// The race's start text: the four players' start tiles and its time.
std::vector<std::string> SampleVersusRaceStartText();
void SampleVersusRaceGoal(int* x, int* y);
// The versus scenes' pictures and packs under res/texture/adhoc (both looks)
// and the result window's design "Adhoc_Result", named in the design list.
inline constexpr const char* kSampleVersusDesignFile = "UI_DoriAdhoc.dat";
void BuildSampleVersusScenes(SampleTree& tree);
// The stage ids of the stage list: 0 to 60, the courses 100 and 101 and the versus maps 150 to 159.
std::vector<int32_t> SampleStageIds();
// Names the tables, map, towns and music of a sample stage in its record; true.
bool NameSampleStageTables(tagCscvMapSetting& record);
// The start tile of a sample stage (where its field's path begins).
void SampleStageStart(int32_t stageId, int* x, int* y);
// The caravan's stop of the sample stages: its wagon and the way on.
std::vector<uint8_t> SampleCaravanTown();
// The stage that follows a sample stage: the quest's next stage, 100 (the
// total result) after its last, none for the others.
int32_t SampleNextStage(int32_t stageId);
// Sample save blocks beside res/ ("saves/NewGame.sav"): a new game (hero mode
// never played) and a returning player (hero played once, named "Hero",
// wearing the plain parts, world-map cursor on stage 0, no stage entered).
inline constexpr const char* kSampleSaveFolder = "saves";
inline constexpr const char* kSampleNewGameSave = "NewGame.sav";
inline constexpr const char* kSampleReturningSave = "Returning.sav";
inline constexpr const char* kSampleClearedSave = "Cleared.sav";
std::vector<uint8_t> SampleNewGameSave();
std::vector<uint8_t> SampleReturningSave();
std::vector<uint8_t> SampleClearedSave();
// What any save the game wrote holds: volumes and the default controls.
void FillSampleSaveSettings(SaveData& block);
void BuildSampleSaves(SampleTree& tree);
// The world map's picture and the stages' places on it: every stage a map
// position, the quest's stages 0 to 5 routes to their neighbours ("r_1", "l_0|r_2" ... "l_4").
inline constexpr const char* kSampleWorldMapPicture = "res/texture/commonTex/worldmaps/yushaZemra_worldmap.bmp";
void SetSampleMapPlace(tagCscvMapSetting& record);
std::vector<uint8_t> SampleWorldMapPicture();
void BuildSampleWorldMap(SampleTree& tree);
void BuildSampleTree(SampleTree& tree);
// The effect sheets' rows of the common texture list.
void AddSampleEffectSheetRows(TableWriter& list);
// The texture slot of the sample monster sheet, and its row of the hero
// mode's texture list ("DoriTexList.dat").
inline constexpr int kSampleMonsterSheetSlot = 1;
void AddSampleCharacterSheetRows(TableWriter& list);
// The battle backgrounds: the back-layer sky sheet (slot 21, pictures "0",
// "64" ...), the ground sheets of slots 24 on, two terrains each ("0" and
// "128", 1280 x 720), and the dungeon's, with their rows of the hero mode's
// texture list.
inline constexpr int kSampleSkySlot = 21;
inline constexpr int kSampleSkyPictures = 3;
inline constexpr int kSampleFirstGroundSlot = 24;
inline constexpr int kSampleGroundSheets = 5;  // terrains 0 to 9
// The dungeon's ground sheet of slot 32: four terrains ("0", "64", "128",
// "192"), each a 1280 x 344 band the dungeon stretches over its arena.
inline constexpr int kSampleDungeonGroundSlot = 32;
inline constexpr int kSampleDungeonTerrains = 4;
void AddSampleBattleBackgroundRows(TableWriter& list);
void BuildSampleDoriBackgrounds(SampleTree& tree);
// The towns' pictures: the street sheets of slots 38 to 47 (cells named
// "x_y") with their rows of the hero mode's texture list, and the front
// pictures of slot 34 in the first fixed background pack.
void AddSampleTownPictureRows(TableWriter& list);
void BuildSampleDoriTownPictures(SampleTree& tree);
// The language splash packs of one look's folder ("res/texture" or "res/classic"), tinted as its pictures are.
void AddSampleSplashPacks(SampleTree& tree, const std::string& lookRoot, uint32_t tint);
// The evil-lord root's scene designs: the game over's control design and its
// yes/no dialog, and the debug stage select's designs, as one design table
// named in the design list.
inline constexpr const char* kSampleSatanRootDesignFile = "UI_SatanRoot.dat";
// A yes/no dialog design: the question, "Yes", "No" and the cursor beside them; at is its frame's position.
class UIDesignTableWriter;
void AddSampleYesNoDialog(UIDesignTableWriter& table, const char* design, const char* question, const char* at);
std::vector<uint8_t> SampleSatanRootDesigns();
void BuildSampleSatanRootDesigns(SampleTree& tree);
// The player part packs' rows of the hero's and the other modes' texture lists.
void AddSamplePlayerPartRows(TableWriter& list);
// The hero list's rows of model sheets that the loading scene renames to
// their packs, and one row of the second model set that it skips.
void AddSampleModelNameRows(TableWriter& list);

}  // namespace hgtools
