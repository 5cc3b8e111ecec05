// The shared tables as the game state holds them: balance rows, the string and gallery lists, texture lists, the common textures and the sound manager's start.
#include "runtime/tables/GlobalTables.h"

#include "compat/Log.h"
#include "platform/config/CWin32Config.h"
#include "platform/sound/CDirectShowMp3.h"
#include "platform/sound/MusicList.h"
#include "runtime/Global.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/tables/BalanceTables.h"
#include "runtime/tables/CommonTextures.h"
#include "runtime/tables/GalleryFlags.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/StringList.h"
#include "runtime/tables/TexList.h"
#include "runtime/tables/TextureFiles.h"

namespace {

// Connects the game state to the table helpers: the methods pass the tables and save values that
// Global holds, and the helpers do the loading and searching. Free functions reach the same state
// through the Global instance for callers that have none at hand. The later part covers start and
// end: setting lists, sound manager, common textures and volumes are set up in separate steps, and
// the last two functions release the shared lists and the sound manager.
constexpr const char* kStringListFile = "List_StringList.dat";
constexpr const char* kGalleryListFile = "Gallery_List.dat";
constexpr const char* kCureMoneyRatio = "CureMoneyRatio";
// The plain white sheet behind the fades and the canvas of the minimap.
constexpr const char* kWhiteSheet = "res/texture/white.bmp";
// All four slots receive the same white sheet, as separate loads.
constexpr int kWhiteSlots[] = {83, 84, 85, 86};

int ControllerType() {
  // Existing may give null, and type 0 then stands in, so a texture can be loaded before there is
  // a game state.
  Global* global = Global::Existing();
  return global != nullptr ? global->Progress().controllerType : 0;
}

CCscvTable* TexListTable(const Global& global, int n) {
  // An index outside the array becomes null here instead of reading past texLists.
  return n >= 0 && n < Global::kTexLists ? global.texLists[n] : nullptr;
}

}  // namespace

// --- Balance and texture coordinates ---

void Global::LoadBallanceTables() {
  // Hard mode is read at this moment. After the setting changes, the tables keep their old values
  // until this runs again.
  BalanceTables::Reload(doriBalance, satanBalance, knightBalance, save.Data().hard_mode != 0);
}

void Global::LoadCommonAnimTbl() { BalanceTables::LoadCommonAnim(commonAnim); }

const tagCscvBallance* Global::GetDoriBallanceRow(int i) const { return BalanceTables::BallanceRow(doriBalance, i); }

const tagCscvBallance* Global::FindCureMoneyRatio() const {
  // FindByName returns raw bytes without checking the row's shape; the cast relies on the record
  // size that Reload demands for this table.
  return reinterpret_cast<const tagCscvBallance*>(BalanceTables::FindByName(doriBalance, kCureMoneyRatio));
}

// A missing row or column reads as 0, which a caller cannot tell from a stored 0.
float Global::GetDoriBallanceValue(int i, int column) const {
  return BalanceTables::BallanceValue(doriBalance, i, column);
}
float Global::GetDoriBallanceValue1(int i) const { return BalanceTables::BallanceValue(doriBalance, i, 1); }
float Global::GetDoriBallanceValue2(int i) const { return BalanceTables::BallanceValue(doriBalance, i, 2); }
float Global::GetDoriBallanceValue3(int i) const { return BalanceTables::BallanceValue(doriBalance, i, 3); }
float Global::GetDoriBallanceValue4(int i) const { return BalanceTables::BallanceValue(doriBalance, i, 4); }

const uint8_t* Global::FindSatanBallance(const char* name) const { return BalanceTables::FindByName(satanBalance, name); }

const uint8_t* Global::FindPrincessBallance(const char* name) const {
  return BalanceTables::FindByName(princessBalance, name);
}

const uint8_t* Global::FindKnightBallance(const char* name) const {
  return BalanceTables::FindByName(knightBalance, name);
}

const tagCscvBallance* Global::FindTexUV(const char* name) const {
  return reinterpret_cast<const tagCscvBallance*>(BalanceTables::FindByName(texUV, name));
}

const tagCscvBallance* Global::GetTexUV(int i) const { return BalanceTables::BallanceRow(texUV, i); }

// --- String list ---

void Global::HashStringList() { StringList::Hash(stringList); }

const char* Global::FindSettingRow(const char* name) const { return StringList::FindText(stringList, name); }

const char* Global::GetStringListText(int subTable, int row) const {
  return StringList::Text(stringList, subTable, row);
}

int Global::FindStringListRow(int subTable, const char* name) const {
  return StringList::FindRow(stringList, subTable, name);
}

const char* Global::FindStringListText(const char* name) const { return StringList::FindNamedText(stringList, name); }

const char* FindSettingText(const char* name) { return Global::GetInstance()->FindSettingRow(name); }

const char* GetLabelText(const char* name) {
  const char* text = FindSettingText(name);
  // An unknown name is shown as itself. The result is then the caller's own pointer and lasts no
  // longer than the argument.
  return text != nullptr ? text : name;
}

const char* GetSettingText(const char* name) { return GetLabelText(name); }

// --- Gallery flags ---

bool Global::TestGalleryFlag(int set, int bit) { return GalleryFlags::Test(save.Data(), set, bit); }

// Drops the answer of Set, so a bit outside the set passes without notice.
void Global::SetGalleryFlag(int set, int bit) { GalleryFlags::Set(save.Data(), set, bit); }

void Global::SetGalleryFlagByName(const char* name) { GalleryFlags::SetByName(save.Data(), galleryList, name); }

// --- Textures ---

bool Global::LoadTexList(int n) {
  TexList::Load(TexListTable(*this, n), save.Data().controllerType);
  return true;
}

void Global::ReleaseTexList(int n) { TexList::Release(TexListTable(*this, n)); }

// Adds the current controller type, so callers need not know that it affects which file is loaded.
int LoadTextureFile(const char* path, int slot) { return LoadTextureFileFor(path, slot, ControllerType()); }

int GetTextureIdByFile(const char* path) { return GetTextureIdByFileFor(path, ControllerType()); }

void LoadCommonTextures() {
  Global* global = Global::GetInstance();
  // The language is asked for only when a configuration exists; otherwise the empty value leads to
  // the English letter.
  const std::optional<int> language =
      GetConfig() != nullptr ? std::optional<int>(ConfigLanguage()) : std::nullopt;
  CommonTextures::Load(TexListTable(*global, 0), global->Progress().controllerType, language);
}

// --- Steps of Init and of the destructor ---

void Global::LoadSettingLists() {
  // A list already held is kept, so a repeated call neither reads the file nor hashes the strings
  // again.
  if (stringList == nullptr) {
    LoadSettingList(kStringListFile, stringList, StringList::kRecordSize);
    HashStringList();
  }
  if (galleryList == nullptr) LoadSettingList(kGalleryListFile, galleryList, GalleryFlags::kRecordSize);
}

void Global::CreateSoundMgr() {
  soundMgr = new CSoundMgr();
  // An existing music list is reused.
  if (!MusicListExists()) CreateMusicList();
  // The common effects and the music rows are loaded here; the mode list stays empty until
  // LoadModeSEList names a file.
  soundMgr->LoadCommonSE();
  soundMgr->LoadBGMList();
}

void Global::LoadCommonTexturesAndCanvas() {
  LoadCommonTextures();
  // Runs after the common textures and fills slots 83 to 86, which the built-in rows do not use.
  for (int slot : kWhiteSlots) LoadTextureFile(kWhiteSheet, slot);
}

void Global::ApplySoundVolumes() {
  if (soundMgr == nullptr) return;
  // Music gets the default level, and only while a streamer exists; the effects take theirs from
  // the save.
  if (CurrentBGMStreamer() != nullptr) soundMgr->SetBGMVolume(kDefaultVolume);
  // Reaches just the buffers already open, so the effect lists must be loaded before this step.
  soundMgr->SetSEVolume(save.Data().seVolume);
}

void Global::ReleaseSharedLists() {
  // Texture list 0 is the one released here; other texture lists need their own ReleaseTexList
  // call.
  ReleaseTexList(0);
  FreeSettingList(galleryList);
  FreeSettingList(stringList);
}

void Global::DeleteSoundMgr() {
  // The music goes first: the streamer keeps its row of the music list.
  delete soundMgr;
  // With the pointer null, ApplySoundVolumes and LoadModeSEList do nothing instead of using the
  // deleted manager.
  soundMgr = nullptr;
  FreeMusicList();
}
