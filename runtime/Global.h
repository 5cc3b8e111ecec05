// Global: the process-wide game state: the runtime managers, the shared tables, the save block and the small shared states, with the game's one-time initialisation.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/GameContext.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SaveKeeper.h"

class CCscvTable;
class CDrawMgr;
class CFontDevice;
class CSeqManagerMeta;
class CSoundMgr;
class CSystemUI;
class SaveJobPort;
class SettingList;
struct tagCscvBallance;
struct tagCscvBGMList;

class Global {
 public:
  static constexpr int kMusicNameSize = 64;
  static constexpr int kTexLists = 9;
  static constexpr int kScratchTextSize = 256;
  static constexpr int kPresenceTextSize = 256;
  static constexpr int kDefaultVolume = 5;
  static constexpr float kStickDeadZone = 400.0f;

  enum GameMode : int { kModeHero = 0, kModeEvilLord = 1, kModePrincess = 2, kModeKnight = 3 };

  // The versus stats session the frame loop reaps once it reports itself done.
  class StatsSession {
   public:
    virtual ~StatsSession() = default;
    // False when it could not start; it is then deleted.
    virtual bool Start() = 0;
    virtual bool IsDone() = 0;
  };
  // Makes the session; installed by the layer that holds the session class.
  using StatsSessionFactory = StatsSession* (*)();
  static void SetStatsSessionFactory(StatsSessionFactory factory);

  struct Shake {
    int frame = 0;
    int duration = 0;
    int amplitude = 0;
    int period = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    uint8_t active = 0;
  };

  // The one instance, made on first use; null only when it cannot be allocated.
  static Global* GetInstance();
  // The same for callers that cannot go on without it.
  static Global& State() { return *GetInstance(); }
  // The instance without making one (null before first use and after deletion).
  static Global* Existing();
  // Deletes the instance with its managers (the shell's shutdown).
  static void DeleteInstance();

  Global();
  virtual ~Global();
  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;

  // The one-time initialisation: managers, tables, packs, volumes and the
  // first scene requests. Missing data leaves its table or pack empty.
  void Init();
  // The scene layers' pre-update hook: one more frame counted and played.
  void OnSeqPreUpdate(CSeqManagerMeta& layers);

  // The save system the save block's jobs go through (not owned; null: none).
  void SetSaveSystem(SaveJobPort* port);
  SaveJobPort* SaveSystem() const { return saveSystem_; }
  bool IsSaveJobBusy() const { return save.IsJobBusy(); }
  // When the running job is done: check its header and end the busy state.
  void CompleteSaveJob() { save.CompleteSaveJob(); }
  // The result of the last save-header check.
  int SaveStatus() const { return save.Status(); }
  SaveData& Progress() { return save.Data(); }
  // The input's live key table (by logical key) and pad slots.
  static KeyConfigSnapshot LiveKeyConfig();
  // The save description from the input's current key and pad assignments:
  // a sealed write of the save block prepared in the save system's job.
  void MakeSaveDescription();

  // Copies the settings' frame rate, full screen and letterbox into the game context.
  void SyncDisplayContext();
  GameContext& Context() { return CurrentGameContext(); }

  // --- The shared tables (runtime/tables/GlobalTables.cpp) ---
  // Hero, evil-lord and knight balance again; the hard variants in hard mode.
  void LoadBallanceTables();
  void LoadCommonAnimTbl();
  // Hero balance row i, or null outside the table; columns 1-4 of it, 0 outside.
  const tagCscvBallance* GetDoriBallanceRow(int i) const;
  const tagCscvBallance* FindCureMoneyRatio() const;
  // Column 1 to 4 of hero balance row i; 0 for a row or column not there.
  float GetDoriBallanceValue(int i, int column) const;
  float GetDoriBallanceValue1(int i) const;
  float GetDoriBallanceValue2(int i) const;
  float GetDoriBallanceValue3(int i) const;
  float GetDoriBallanceValue4(int i) const;
  // The first row of that name (exact), or null.
  const uint8_t* FindSatanBallance(const char* name) const;
  const uint8_t* FindPrincessBallance(const char* name) const;
  const uint8_t* FindKnightBallance(const char* name) const;
  const tagCscvBallance* FindTexUV(const char* name) const;
  const tagCscvBallance* GetTexUV(int i) const;
  // String list: hashes, text by name hash, rows by index and by exact name.
  void HashStringList();
  const char* FindSettingRow(const char* name) const;
  const char* GetStringListText(int subTable, int row) const;
  int FindStringListRow(int subTable, const char* name) const;
  const char* FindStringListText(const char* name) const;
  // Gallery unlock flags of the save block (sets 0-3).
  bool TestGalleryFlag(int set, int bit);
  void SetGalleryFlag(int set, int bit);
  void SetGalleryFlagByName(const char* name);
  // Every texture of texture list n, loaded or released.
  bool LoadTexList(int n);
  void ReleaseTexList(int n);
  // Steps of Init and of the destructor.
  void LoadSettingLists();
  void CreateSoundMgr();
  void LoadCommonTexturesAndCanvas();
  void ApplySoundVolumes();
  void ReleaseSharedLists();
  void DeleteSoundMgr();

  // --- Music, sound, shake, countdown, layout (runtime/GlobalServices.cpp) ---
  // Plays the music unless it is already the current one; while a jingle holds
  // the stream only the name is kept, played when the jingle ends.
  // The row played, or null (already playing, held by a jingle, not in the list).
  const tagCscvBGMList* PlayBgm(const char* name);
  const tagCscvBGMList* PlayJingle(const char* name);
  void EndJingle();
  void StopBgm();
  // 0 pauses (music at volume 1), 1 resumes, any other re-applies the state.
  void SetBgmPause(int mode);
  void SetBGMVolume(int volume);
  void SetSEVolume(int volume);
  const tagCscvBGMList* FindBGM(const char* name) const;
  int PlaySE(int id);
  void StopSE20();
  int PlaySEByName(const char* name);
  void LoadSEList(const char* name);
  void SetMusicPlayerDraw(bool show);
  bool GetMusicPlayerDraw() const { return musicPlayerDraw != 0; }
  // Duration in frames at 60 frames per second.
  void StartShake(int amplitude, int duration, int period);
  void UpdateShake();
  void StopShake();
  void RestartShake();
  bool TickCountdown();
  // Kept within 0 to 180.
  void AddCountdown(int delta);
  void SetBounceWall(float limit, float offset, float factor);
  void ClearBounceWall();
  void SetSmallLayout();
  void SetLargeLayout();
  void ReapplyLayout();
  void SuspendSmallLayout();
  void SetGameMode(int mode) { gameMode = mode; }
  bool IsNetPlay() const { return netPlay != 0; }
  bool IsModeTaste() const;
  void ResetFrameState();
  void StartStatsSession();
  void PollStatsSession();
  uint64_t GetCappedCounter();
  void AddCappedCounter(uint32_t n);
  // The design list and its managers (runtime/ui/design).
  void LoadUIDesignList();
  void ReleaseUIDesignList();

  char bgmName[kMusicNameSize] = {};
  char jingleName[kMusicNameSize] = {};
  uint32_t bgmHash = 0;
  uint32_t jingleHash = 0;
  CDrawMgr* drawMgr = nullptr;
  CSeqManagerMeta* seqManager = nullptr;
  FlagSet* eventFlags = nullptr;
  CFontDevice* fontDevice = nullptr;
  CSystemUI* systemUI = nullptr;
  FlagSet stageFlags;
  int uiDesignCount = 0;
  CCscvTable* uiDesignTable = nullptr;
  uint8_t* uiDesignRows = nullptr;
  uint8_t musicPlayerDraw = 0;
  CSoundMgr* soundMgr = nullptr;
  uint8_t bgmPause = 0;
  CCscvTable* doriBalance = nullptr;
  CCscvTable* texUV = nullptr;
  CCscvTable* satanBalance = nullptr;
  CCscvTable* princessBalance = nullptr;
  CCscvTable* knightBalance = nullptr;
  CCscvTable* texLists[kTexLists] = {};
  CCscvTable* commonAnim = nullptr;
  CCscvTable* heroAnim = nullptr;
  float bounceWall[3] = {};
  int countdown = 0;
  int countdownReload = 0;
  // The save block with its status, its jobs and the busy state they hold.
  SaveKeeper save;
  SettingList* stringList = nullptr;
  SettingList* galleryList = nullptr;
  Shake shake;
  int gameMode = kModeHero;
  int defaultBgmVolume = 0;
  int defaultSeVolume = 0;
  int versusResult = 0;
  uint8_t exitRequest = 0;
  uint8_t smallLayout = 0;
  uint8_t netPlay = 0;
  // Set by a scene whose save step must be the dispatcher (99) rather than the
  // autosave (98); the dispatcher clears it when it ends.
  uint8_t dispatcherRequest = 0;
  std::unique_ptr<char[]> scratchText;
  // The rich-presence status as last set or read.
  char presenceText[kPresenceTextSize] = {};
  StatsSession* statsSession = nullptr;

 private:
  void CreateTables();
  void LoadTables();
  void LoadDataPacks();
  void SetVolumes();
  void RequestScene(int layer, int sceneId);
  // The system UI, the text device, the texture manager and the effect pool
  // switched together.
  void ApplyLayout(bool small);

  SaveJobPort* saveSystem_ = nullptr;
};

// The look flag beside the game state: set, the classic look is drawn.
bool LookFlag();
void SetLookFlag(bool classic);
// Counted up once per scene update.
uint32_t ProcessFrameCount();
