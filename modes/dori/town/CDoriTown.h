// CDoriTown: the hero quest's town (scene 33), a side view of one street whose objects offer two entries each: shops, the inn, the goddess, talk, leaving, saving.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modes/dori/root/DoriRootRecords.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "world/chars/CCharDori.h"

class CCscvTable;
class CDoriZemra;
class GamePauseLog;

class CDoriTown : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 33;
  static constexpr int kMaxObjects = 48;
  static constexpr int kEntries = tagCscvTownTable::kEntries;
  // The street, its objects and the panel draw on layer 0.
  static constexpr int kDrawLayer = 0;
  // The quest field's scene, and its entry reason after a town.
  static constexpr int kFieldSceneId = 32;
  static constexpr int kFieldFromTown = 2;

  // The row kinds of a town table.
  static constexpr int32_t kSettingRow = 0;
  static constexpr int32_t kStandRow = 1;
  static constexpr int32_t kNewsRow = 3;
  static constexpr int32_t kWagonRow = 4;
  // Setting codes the town reads.
  static constexpr int32_t kLoweredRowCode = 7;
  static constexpr int32_t kCompactCode = 9;

  // The entry kinds.
  enum EntryKind : int32_t {
    kEntryNone = 0,
    kEntryShop = 1,
    kEntryTalk = 2,
    kEntryInn = 3,
    kEntryGoddess = 4,
    kEntryLeave = 5,
    kEntryStatus = 6,
    kEntrySave = 7,
    kEntryLog = 8,
  };

  // The town states; Update runs the operation of each, several in one frame.
  enum State : int32_t {
    kPlaceDori = 0,
    kWalkIn = 1,
    kAnnounce = 2,
    kStartMain = 3,
    kMain = 4,
    kLeave = 5,
    kStartTimeRestore = 6,
    kTimeRestore = 7,
    kRestoreTime = 8,
    kStartLogView = 9,
    kLogView = 10,
    kEndLogView = 11,
    // The save dialog runs over the town; the town waits, timer stopped.
    kSaving = 12,
  };

  // The hero enters at this x and walks in to the other.
  static constexpr float kEnterX = -85.333336f;
  static constexpr float kWalkInX = 85.333336f;
  static constexpr float kWalkInStep = 10.666667f;
  static constexpr float kStreetEnd = 1194.6666f;
  static constexpr float kHeroCentre = 32.0f;
  static constexpr int kHeroHalfWidth = 48;
  // Logical keys: left, right, down, dash and the two entries.
  static constexpr int kKeyDown = 1;
  static constexpr int kKeyLeft = 2;
  static constexpr int kKeyRight = 3;
  static constexpr int kKeyDash = 6;
  static constexpr int kEntryKeys[kEntries] = {7, 5};
  // Sound effects.
  static constexpr int kSeRefused = 3;
  static constexpr int kSeCured = 22;
  static constexpr int kSeBought = 23;
  static constexpr int kSeDash = 24;
  // Hero balance rows the town reads.
  static constexpr int kGoddessRow = 2;
  static constexpr int kRestoreFramesRow = 4;
  static constexpr int kDashRow = 35;
  static constexpr const char* kCureRatioRow = "CureMoneyRatio";
  // Stages whose inn visits count, and the visits that earn achievement 15.
  static constexpr int32_t kLastCountedStage = 60;
  static constexpr int kInnBitBase = 8;
  static constexpr int kInnAchievementVisits = 10;
  static constexpr int kInnAchievement = 15;
  static constexpr int kRestoreAchievement = 0;
  static constexpr int kGoddessGoldAchievement = 1;
  static constexpr int32_t kGoddessGoldForAchievement = 3000;
  static constexpr const char* kTrumpLabel = "DoriTrump";
  static constexpr const char* kSeparator = "\x81\x40";  // one full-width space
  static constexpr int kPriceTextSize = 32;

  // What a picture number names: its sheet, cell size, vertical offset and
  // whether it is a small prop that bounces and casts a shadow.
  struct TownPictureCell {
    int slot = 0;
    int sourceX = 0, sourceY = 0;
    int width = 0, height = 0;
    int offsetY = 0;
    bool prop = false;
  };
  static TownPictureCell PictureCell(int32_t picture, int32_t rowKind);

  // Where the new look stands a picture: each distinct picture once, alternating rows.
  struct TownPlacement {
    int32_t picture = 0;
    int32_t group = 0;  // 0 small, 1 large, 2 picture 2 or the wagon
    float baseline = 0.0f;
    float depth = 0.0f;
  };
  // The placement of a picture in the new look (cached); both 0 otherwise.
  TownPlacement PlaceObject(int32_t picture, int32_t rowKind);
  // The look of the moment: the classic look or the compact layout draw alike.
  bool ClassicLayout() const;

  // One object of the street, from one object row of the town table.
  struct TownObject {
    const tagCscvTownTable* row = nullptr;
    TownPictureCell cell;
    int32_t textureId = 0;
    int32_t highlightId = 0;
    // The part of the texture drawn: the whole sub-texture, or the cell of a sheet without sub-textures.
    float cellU = 0.0f, cellV = 0.0f, cellW = 0.0f, cellH = 0.0f;
    float sourceWidth = 0.0f, sourceHeight = 0.0f;
    int32_t left = 0;
    int32_t right = 0;
    uint8_t prop = 0;
    float bounceHeight = 0.0f;
    float bounceVelocity = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f, offsetZ = 0.0f;
    float velocityX = 0.0f, velocityY = 0.0f, velocityZ = 0.0f;
    bool highlighted = false;
    // Hidden objects are not drawn (the caravan unloads them one by one).
    uint8_t shown = 1;
    int32_t markerSlot = -1;  // the news marker's animation slot
  };

  // What the panel shows of one entry of the object at hand.
  struct TownEntryView {
    char label[tagCscvTownTable::kLabelSize] = {};
    char priceText[kPriceTextSize] = {};
    int32_t priceLength = 0;
    DoriCompareResult compare;
    int32_t kind = 0;
    int32_t itemId = -1;
    uint8_t enabled = 0;
  };

  CDoriTown();
  ~CDoriTown() override;

  // The integer is a row of the root's field event table (the entrance), or
  // negative for the root's first town table. An entrance naming no loaded
  // town sends the hero back to the field.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // ==== Entering, the main loop and leaving ====
  virtual bool EnterPlaceDori();
  virtual bool EnterWalkIn();
  virtual bool EnterAnnounce();
  virtual bool StartMain();
  virtual bool UpdateMain();
  virtual bool UpdateLeave() { return false; }
  // The log view: the page made by the log entry runs until it closes.
  virtual bool StartLogView() { return true; }
  virtual bool UpdateLogView();
  virtual bool EndLogView();
  virtual void UpdateDoriWalk();
  virtual void UpdateTouch();
  virtual bool UpdateShopList(int object, int heroCentre, bool active);

  // ==== Entries ====
  virtual bool BuyItem(const char* label, const char* argument);
  virtual bool Talk(const char* label, const char* argument, bool firstTime);
  virtual bool CureHP(const char* label, const char* argument);
  virtual bool PrayForTime(const char* label, const char* argument);
  virtual bool LeaveTown(const char* label, const char* argument);
  virtual bool OpenStatus(const char* label, const char* argument);
  virtual bool SaveGame(const char* label, const char* argument);
  virtual bool OpenLog(const char* label, const char* argument);
  // While the save dialog is open or asked for: false; then the town goes on
  // as it was before the save (timer and pause key given back).
  bool UpdateSaving();
  // Uses entry i of the object at hand: its operation and then its event.
  void UseEntry(int object, int entry);

  // ==== Drawing ====
  // The back picture (the sky index, or chosen by the setting code) and the
  // front picture of a setting code; Init calls both with the code of the last
  // setting row that counted.
  virtual void SetupBackLayer(int32_t code);
  virtual void SetupFrontLayer(int32_t code);
  virtual void DrawBackLayers();
  virtual void DrawObjects();
  virtual void DrawGround();
  virtual void DrawEntryPanel(float x, float y);
  virtual void DrawEntryPanelNew(float x, float y);
  virtual void DrawEntryPanelClassic(float x, float y);
  virtual void DrawBand(float x, float y);
  // Whether the entry panel is drawn this frame: shown, the timer on, no pause,
  // status window, online menu or event in the way.
  bool EntryPanelShown() const;
  // A sign and the digits of value from texture 64; the width taken (36 for one digit, 54 for more).
  static int DrawPanelNumber(int32_t value, float x, float y, bool enabled);
  // One 32-square attribute icon of texture 64; the width taken.
  static int DrawPanelIcon(int icon, float x, float y, bool enabled);
  // The back picture: the sky index, or in the new look a setting code's own when the index is 0.
  static int32_t BackPictureOf(int32_t skyIndex, int32_t code, bool classicLayout);
  // The texture slot of a setting code's front picture and its name; -1 for
  // codes that name no front slot.
  static int FrontSlotOf(int32_t code, char* name, int nameSize);
  // The picture's texture id in its sheet (or the next slot's highlight sheet).
  static int32_t TownPictureId(const TownPictureCell& cell, bool highlight);
  // The code of the last setting row that counts, 0 when none does.
  int32_t LastSettingCode() const;
  int32_t BackPicture() const { return backPicture_; }
  int32_t BackTexture() const { return backTexture_; }
  int32_t FrontTexture() const { return frontTexture_; }
  float FrontHeight() const { return frontHeight_; }
  CAnimePool& AnimePool() { return animePool_; }

  // ==== Time restore ====
  virtual bool StartTimeRestore();
  virtual bool UpdateTimeRestore();
  virtual bool RestoreTime();

  // The entry as the town treats it: a goddess entry is nothing once the trump is spent.
  int32_t EntryKind(const tagCscvTownTable::Entry& entry) const;
  // Fills view from entry (kinds, labels, prices, affordability).
  void BuildEntryView(const tagCscvTownTable::Entry& entry, TownEntryView* view);
  // Whether a row counts now: its required flag set and its excluding flag clear.
  static bool RowCounts(const tagCscvTownTable& row);
  // A flag of the quest's event flag set; false for numbers outside it.
  static bool EventFlagOn(int flag);
  // Reads a whole decimal number, 0 for anything else.
  static int32_t ReadPrice(const char* text);

  CDoriZemra* Root() const { return root_; }
  CCharDori* Hero() const;
  int32_t TownState() const { return state_; }
  void SetTownState(int32_t state) { state_ = state; }
  int TownIndex() const { return townIndex_; }
  int ObjectCount() const { return objectCount_; }
  float StreetScroll() const { return scroll_; }
  const TownObject& Object(int i) const { return objects_[i]; }
  int CurrentObject() const { return currentObject_; }
  const TownEntryView& View(int i) const { return views_[i & 1]; }
  bool Compact() const { return compact_ != 0; }
  bool Lowered() const { return lowered_ != 0; }
  int RestoreFrames() const { return restoreTotal_; }
  int RestoreStep() const { return restoreStep_; }
  bool Refused() const { return refused_; }
  bool SaveFailed() const { return saveFailed_; }

 protected:
  // The inn price of an entry argument, or online the hero's level times the cure ratio.
  int32_t InnPrice(const char* argument) const;
  void AddServiceMessage(const char* text);
  void RunEntryEvent(int32_t id);
  void ClearViews();
  void ClearTextSlots();
  void SetTimerRunning(bool on);
  // The town's setting rows: the layout codes and the timer stop.
  void ReadSettings();
  void MakeObjects();
  // The object's picture, position and standing-at edges.
  void PlaceObjectGeometry(TownObject* object);

  CDoriZemra* root_ = nullptr;
  CCscvTable* town_ = nullptr;
  int townIndex_ = 0;
  int objectCount_ = 0;
  uint8_t markersShown_ = 1;
  uint8_t panelShown_ = 1;
  uint8_t bandShown_ = 1;
  int32_t dashCounter_ = 1;
  int32_t dashInterval_ = 1;
  uint8_t dustRequest_ = 0;
  TownObject objects_[kMaxObjects];
  TownEntryView views_[kEntries];
  int32_t restoreStep_ = 0;
  int32_t restoreFrame_ = 0;
  int32_t restoreTotal_ = 0;
  int32_t lastTalkObject_ = -1;
  int32_t lastTalkEntry_ = -1;
  int32_t state_ = kPlaceDori;
  uint8_t refresh_ = 0;
  int32_t currentObject_ = -1;
  uint8_t compact_ = 0;
  uint8_t lowered_ = 0;
  float scroll_ = 0.0f;
  std::vector<TownPlacement> placements_;
  int32_t smallCounter_ = 0;
  int32_t largeCounter_ = 0;
  int32_t lastGroup_ = -1;
  bool refused_ = false;
  bool saveFailed_ = false;
  // What the save dialog's wait took from the town, given back after it.
  uint8_t timerBeforeSave_ = 0;
  bool pauseBeforeSave_ = false;

  // ==== Drawing state ====
  static constexpr int kAnimeSlots = 32;
  // Makes the news marker of object i and its animation.
  void MakeMarker(int i);
  int32_t backPicture_ = 0;
  int32_t backTexture_ = -1;
  int32_t frontTexture_ = -1;
  float frontHeight_ = 480.0f;
  bool helpTextSet_ = false;
  // The pool's slots point at the markers: the pool is declared after them so it goes first.
  std::unique_ptr<CDrawTex> markers_[kMaxObjects];
  CAnimePool animePool_{kAnimeSlots};

  // ==== Log view ====
  std::unique_ptr<GamePauseLog> logPage_;

 public:
  const GamePauseLog* LogPage() const { return logPage_.get(); }
};
