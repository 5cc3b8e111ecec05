// ReadyStage: the world map's stage-ready panel (start, status, ghost race, back) and the download of the ghost it races.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/dori/menu/SlideInfoBase.h"

class FriendsBoard;

// Opened (slide state 0) -> at rest (2) -> closing (1), or started: at once
// without the ghost race, after the ghost download with it; the result of
// Update comes once the start fade has ended.
class ReadyStage : public SlideInfoBase {
 public:
  // What Update reports to the owner.
  enum Result : int32_t {
    kRunning = 0,
    kBackedOut = 1,
    kStatus = 2,  // the owner opens the hero's status window
    kStartWithGhost = 3,
    kStartWithoutGhost = 4,
  };
  // The rows by what they do; which of them show depends on the panel.
  enum Row : int32_t { kStartRow = 0, kStatusRow = 1, kGhostRow = 2, kBackRow = 3 };
  // The ghost download's steps.
  enum DownloadStep : int32_t {
    kWaitBoard = 0,
    kReadBoard = 1,
    kWaitGhost = 2,
    kGhostReady = 3,
    kNoGhost = 4,
    kIdle = 5,
    kWaitMessage = 6,
  };
  // Text slots of the rows, the ghost race's on/off and the cursor glyph.
  static constexpr int kStartSlot = 8;
  static constexpr int kSecondSlot = 9;
  static constexpr int kThirdSlot = 10;
  static constexpr int kFourthSlot = 11;
  static constexpr int kGhostStateSlot = 17;
  static constexpr int kMarkSlot = 18;
  static constexpr float kDepth = 4000.0f;
  static constexpr int kFadeFrames = 15;
  static constexpr uint32_t kFadeColour = 0xFF000000u;
  // The time a run must beat, and the ghost's clear time, when no board says otherwise.
  static constexpr int32_t kDefaultReferenceMs = 420000;
  // Messages of the message box on layer 4.
  static constexpr int kMessageBoxSceneId = 108;
  static constexpr int kNoGhostMessage = 37;
  static constexpr int kDownloadingMessage = 39;
  static constexpr int kLoadFailedMessage = 74;
  static constexpr int kNoSampleMessage = 76;

  ReadyStage();
  ~ReadyStage() override;

  // Opens the panel for the stage's board; the ghost race is offered and on
  // when wanted and the save is not in hard mode.
  void Open(bool wanted, int32_t stage);
  // Called on opening and on every update at rest; the ghost race may always be toggled.
  virtual void CheckGhostToggle();
  // Runs the row under the cursor.
  virtual void Decide();
  // Starts the stage: straight into the fade, or first the ghost download.
  virtual void Start(bool playSound);
  // Writes the rows' texts into their slots.
  virtual void SetTexts();
  // One frame; the result (Result).
  virtual int32_t Update();
  virtual void Draw();

  // The rows shown and what the row at an index does.
  virtual int32_t Rows() const;
  virtual Row RowAt(int32_t index) const;

  int32_t Stage() const { return stageNumber; }
  bool GhostShown() const { return ghostShown; }
  bool GhostOn() const { return ghostOn; }
  bool Started() const { return started; }
  int32_t Step() const { return downloadStep; }
  const FriendsBoard* Board() const { return friendsBoard.get(); }

  int32_t cursor = 0;
  bool ghostShown = false;
  bool ghostOn = false;
  bool started = false;
  bool downloadRequested = false;
  std::unique_ptr<FriendsBoard> friendsBoard;
  int32_t downloadStep = kIdle;
  int32_t stageNumber = 0;

 protected:
  // The height of the panel with and without the ghost row.
  static constexpr int32_t kHeightWithGhost = 176;
  static constexpr int32_t kHeightWithoutGhost = 128;

  // The result once started and the fade is over; kRunning until then.
  int32_t StartedResult() const;
  // Slide states 0 and 1: the animation's end; kRunning while it moves.
  int32_t AnimateResult();
  // The cursor keys, decide and cancel at rest.
  void TakeInput();
  // The ghost download's step of this frame.
  void UpdateGhostDownload();
  void StartFade();
  // The window, then at rest the rows from its top edge, 48 apart.
  void DrawPanel();
  // The text slot of a row.
  virtual int SlotOf(Row row) const;
  // The save block's hard difficulty, which has no ghost race.
  static bool HardMode();
  // The ghost download's message in the message box on layer 4.
  static void ShowMessage(int message);
};
