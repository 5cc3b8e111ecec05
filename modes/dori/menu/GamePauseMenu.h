// GamePauseMenu: the hero quest's pause menu (resume, options, leaderboards, message log, retry, world map, title) with its equipment page.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/dori/menu/MenuChildScene.h"
#include "modes/dori/menu/SlideInfoBase.h"

class CSeqMimicry;
class GamePauseEquip;
class GamePauseLog;
class SelectYesNoMenu;

class GamePauseMenu : public SlideInfoBase {
 public:
  // What a row does.
  enum Action : int32_t {
    kResume = 0,
    kOptions = 2,
    kLeaderboards = 3,
    kMessageLog = 4,
    kRetry = 5,
    kWorldMap = 6,
    kTitle = 7,
  };
  // The further slide states while a child runs.
  static constexpr int32_t kOptionsRunning = 3;
  static constexpr int32_t kLeaderboardsRunning = 4;
  static constexpr int kMaxEntries = 8;
  static constexpr float kDepth = 4000.0f;
  static constexpr uint32_t kWindowColour = 0xE5FFFFFFu;
  static constexpr int kCursorSlot = 18;

  // otherMode: a game mode other than the hero quest, whose menu has no way
  // back to the world map. Lowers the music and pauses the game.
  explicit GamePauseMenu(bool otherMode);
  ~GamePauseMenu() override;

  // Makes the equipment page sliding in, opens on the stored cursor and
  // lists the rows; the leaderboard row opens the stage's board.
  void Open(int32_t stage);
  // 1 once the menu has finished closing, else 0.
  int Update();
  void Draw();

  int32_t EntryCount() const { return entryCount_; }
  int32_t EntryAt(int row) const { return row >= 0 && row < entryCount_ ? entries_[row] : -1; }
  int32_t Stage() const { return stage_; }
  float CentreX() const { return centreX_; }
  bool OtherMode() const { return otherMode_; }
  bool NoticePending() const { return noticePending_; }
  SelectYesNoMenu* Question() const { return question_.get(); }
  GamePauseLog* LogPage() const { return log_.get(); }
  GamePauseEquip* EquipPage() const { return equip_.get(); }
  CSeqMimicry* Child() const { return child_.Scene(); }

  int32_t cursor = 0;

 private:
  void BuildEntryList();
  void SetTexts();
  void Layout();
  // The overlay gate and the logged-on notice's second look; true ends the update.
  bool CheckReturn();
  void UpdateAtRest();
  void Decide();
  void Close(bool playCancel);
  void OpenQuestion(std::unique_ptr<SelectYesNoMenu> question);
  void DrawRows();

  bool noticePending_ = false;
  bool otherMode_ = false;
  int32_t entries_[kMaxEntries] = {};
  int32_t entryCount_ = 0;
  int32_t stage_ = 0;
  float centreX_ = kCentreX;
  std::unique_ptr<SelectYesNoMenu> question_;
  MenuChildScene child_;
  std::unique_ptr<GamePauseLog> log_;
  std::unique_ptr<GamePauseEquip> equip_;
};
