// The game state and its one-time initialisation.
#include "runtime/Global.h"

#include <new>
#include <string>
#include <string_view>

#include "platform/file/DataPackSlots.h"
#include "compat/steam/SteamApi.h"
#include "platform/config/CWin32Config.h"
#include "platform/input/CWin32Input.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/data/DataContext.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

Global* g_global = nullptr;
uint32_t g_frameCounter = 0;

struct TableLoad {
  CCscvTable* Global::*table;
  const char* file;
  uint32_t recordSize;
  const char* structTag;
};

constexpr TableLoad kTableLoads[] = {
    {&Global::doriBalance, "doriBallance.dat", 48, "tagCscvBallance"},
    {&Global::satanBalance, "SatanBallance.dat", 64, "SATAN_BALLANCE"},
    {&Global::princessBalance, "PrincessBallance.dat", 64, "PRINCESS_BALLANCE"},
    {&Global::knightBalance, "KnightBallance.dat", 64, "KNIGHT_BALLANCE"},
    {&Global::texUV, "texUV.dat", 48, "tagCscvBallance"},
    {&Global::heroAnim, "HeroanimTbl.dat", 72, "tagAnimationTable"},
};

constexpr uint32_t kTexListRecordSize = 200;
// By list index; index 5 holds no list.
constexpr const char* kTexListFiles[Global::kTexLists] = {
    "CommonTexList.dat", "DoriTexList.dat",  "SatanTexList.dat",    "PrincessTexList.dat", "KnightTexList.dat",
    nullptr,             "TitleTexList.dat", "GalleryTexList.dat", "DoriTempTexList.dat",
};

constexpr const char* kLanguagePacks[] = {
    "res\\texture\\commonTex\\Lan_eng.bin", "res\\texture\\commonTex\\Lan_jpn.bin",
    "res\\texture\\commonTex\\Lan_fch.bin", "res\\texture\\commonTex\\Lan_gmn.bin",
    "res\\texture\\commonTex\\Lan_itl.bin", "res\\texture\\commonTex\\Lan_spn.bin",
};

void DeleteTable(CCscvTable*& table) {
  CCscvTable::Delete(table);
  table = nullptr;
}

}  // namespace

// One flag for the whole program: the texture manager's folders and colour keys follow it too.
bool LookFlag() { return IsClassicLook(); }
void SetLookFlag(bool classic) { SetClassicLook(classic); }
uint32_t ProcessFrameCount() { return g_frameCounter; }

Global* Global::GetInstance() {
  if (g_global == nullptr) g_global = new (std::nothrow) Global();
  return g_global;
}

Global* Global::Existing() { return g_global; }

void Global::DeleteInstance() {
  // The instance stays reachable while it is torn down: scenes and guides that
  // reach it from their destructors find the managers not yet deleted (each is
  // nulled once gone) instead of making a fresh game state mid-shutdown.
  delete g_global;
  g_global = nullptr;
}

Global::Global() : scratchText(new char[kScratchTextSize]()) {
  versusResult = 0;
  // The loaders read the running game's language, look and mode from here on.
  SetDataContext(DataContext{
      .languageIndex = []() -> std::optional<int> {
        if (GetConfig() == nullptr) return std::nullopt;
        return ConfigLanguage();
      },
      .classicLook = [] { return IsClassicLook(); },
      .gameMode = [] { return g_global != nullptr ? g_global->gameMode : 0; },
  });
}

Global::~Global() {
  FreeCscvDictionary();
  ReleaseSharedLists();
  delete seqManager;  // every scene is ended and deleted
  seqManager = nullptr;
  ReleaseUIDesignList();
  DeleteSoundMgr();
  delete eventFlags;
  eventFlags = nullptr;
  delete fontDevice;  // it gives its drawables back to the draw manager
  fontDevice = nullptr;
  DeleteTable(satanBalance);
  DeleteTable(princessBalance);
  DeleteTable(knightBalance);
  DeleteTable(doriBalance);
  DeleteTable(texUV);
  DeleteTable(commonAnim);
  DeleteTable(heroAnim);
  delete systemUI;
  systemUI = nullptr;
  for (CCscvTable*& list : texLists) DeleteTable(list);
  delete drawMgr;  // last of the managers: the scenes and the text device release their drawables into it
  drawMgr = nullptr;
  scratchText.reset();
  delete statsSession;
  statsSession = nullptr;
  save.SetPort(nullptr);
  SetDataContext(DataContext{});
}

void Global::SetSaveSystem(SaveJobPort* port) {
  saveSystem_ = port;
  save.SetPort(port);
}

KeyConfigSnapshot Global::LiveKeyConfig() {
  KeyConfigSnapshot keys;
  const KeyTableArray& table = KeyTable();
  for (int key = 0; key < KeyConfigSnapshot::kLogicalKeys; ++key) {
    keys.keyCodes[key] = table[static_cast<size_t>(key)].key;
    keys.assignmentIds[key] = table[static_cast<size_t>(key)].assignmentId;
  }
  const CWin32Input& input = CWin32Input::Instance();
  for (int id = 0; id < SaveData::kAssignmentSlots; ++id) keys.padSlots[id] = input.PadSlot(id);
  return keys;
}

void Global::MakeSaveDescription() { save.MakeSaveDescription(LiveKeyConfig()); }

void Global::SyncDisplayContext() {
  GameContext& context = CurrentGameContext();
  int fps = ConfigFrameRate();
  context.frameRate = fps > 0 ? fps : 60;
  context.fullScreen = ConfigIsFullScreen();
  context.letterboxX = ConfigLetterboxX();
  context.letterboxY = ConfigLetterboxY();
}

void Global::RequestScene(int layer, int sceneId) { seqManager->Layer(layer).SetNextSeq(0, sceneId, ""); }

void Global::Init() {
  int32_t taste = -1;
  compat::steam::ISteamUserStats* stats = compat::steam::SteamUserStats();
  if (stats != nullptr && stats->GetStat("GameTaste", &taste) && taste >= 1) SetClassicLook(true);
  if (drawMgr == nullptr) drawMgr = new CDrawMgr();

  uiDesignCount = 0;
  uiDesignTable = nullptr;
  uiDesignRows = nullptr;
  CWin32Input::Instance().Reset();
  SyncDisplayContext();

  seqManager = new CSeqManagerMeta();
  seqManager->SetFactory(&CreateSeqObject);
  seqManager->preUpdateHook = [this](CSeqManagerMeta& layers) { OnSeqPreUpdate(layers); };
  eventFlags = new FlagSet();

  LoadCscvDictionary();
  LoadSettingLists();
  fontDevice = new CFontDevice();
  CreateTables();
  RequestScene(0, kSceneAnte);
  RequestScene(5, kScenePost);
  LoadTables();
  RequestScene(2, kSceneEmpty);
  RequestScene(3, kSceneEmpty);
  RequestScene(4, kSceneEmpty);
  RequestScene(1, kSceneTitleControl);
  systemUI = new CSystemUI(drawMgr, texUV);
  CreateSoundMgr();

  bgmPause = 0;
  LoadDataPacks();
  LoadCommonTexturesAndCanvas();
  ReleaseDataPacks();
  SetVolumes();
  ApplySoundVolumes();
  fontDevice->Reset();
  LoadUIDesignList();

  CWin32Input::Instance().SetDeadZone(kStickDeadZone);
  countdown = 0;
  countdownReload = 0;
  smallLayout = 0;
}

void Global::CreateTables() {
  doriBalance = new CCscvTable();
  satanBalance = new CCscvTable();
  princessBalance = new CCscvTable();
  knightBalance = new CCscvTable();
  texUV = new CCscvTable();
  heroAnim = new CCscvTable();
  for (CCscvTable*& list : texLists) list = new CCscvTable();
}

void Global::LoadTables() {
  // A table whose records do not fit its reader is refused with one log line
  // and left empty; initialisation goes on either way.
  for (const TableLoad& load : kTableLoads) {
    (this->*load.table)->LoadChecked(load.file, load.recordSize, load.structTag);
  }
  for (int index = 0; index < kTexLists; ++index) {
    if (kTexListFiles[index] == nullptr) continue;
    texLists[index]->LoadChecked(kTexListFiles[index], kTexListRecordSize, "TEX_LIST");
  }
}

void Global::LoadDataPacks() {
  // Packs come from the look's folder like every picture does; the mapping
  // stays installed for the loading screens' pack and index reads too.
  DataPacks().SetPathMapper([](std::string_view path) {
    return std::string(ResolveTexturePath(std::string(path).c_str()));
  });
  LoadDataPack(0, "res\\texture\\commonTex\\commonTex.bin");
  int language = ConfigLanguage();
  if (language >= 0 && language < static_cast<int>(std::size(kLanguagePacks))) {
    LoadDataPack(1, kLanguagePacks[language]);
  }
  LoadDataPack(2, "res\\texture\\commonTex\\mapchips.bin");
}

void Global::SetVolumes() {
  defaultBgmVolume = kDefaultVolume;
  defaultSeVolume = kDefaultVolume;
  SaveData& data = save.Data();
  data.bgmVolume = kDefaultVolume;
  data.seVolume = static_cast<int16_t>(defaultSeVolume);
}

void Global::OnSeqPreUpdate(CSeqManagerMeta&) {
  ++g_frameCounter;
  save.CountPlayFrame();
}
