// ILbWorker: one view of one leaderboard on the leaderboards screen, with the phases, keys and page frame every view shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "compat/steam/SteamTypes.h"
#include "runtime/ui/system/LoadingScreen.h"

class CLeaderboards;
class OperateExpl;

class ILbWorker {
 public:
  using LeaderboardEntry_t = compat::steam::LeaderboardEntry_t;

  enum Phase : int32_t { kLoading = 0, kBrowsing = 1, kClosing = 2, kFinished = 3 };

  // Board ids beyond the stages and courses.
  static constexpr int32_t kCourseA = 100;
  static constexpr int32_t kCourseB = 101;
  static constexpr int32_t kFirstMap = 150;
  static constexpr int32_t kLastMap = 159;
  static constexpr int32_t kRankedVictory = 1000;
  static constexpr int32_t kWeekly = 1001;

  // The selector the A and D keys step through: stages 0-60, the two courses,
  // the ten maps, the ranked victories; selector 41 is stepped over.
  static constexpr int32_t kSelectorCourseA = 61;
  static constexpr int32_t kSelectorCourseB = 62;
  static constexpr int32_t kSelectorFirstMap = 63;
  static constexpr int32_t kSelectorRanked = 73;
  static constexpr int32_t kSkippedSelector = 41;

  // What a selector stands for: the selector as it ends up (wrapped), its
  // board id and which header lines the page shows.
  struct BoardChoice {
    int32_t selector;
    int32_t boardId;
    bool header1;
    bool header2;
  };
  static BoardChoice ChooseBoard(int32_t selector);

  // Logical keys the pages read.
  enum Key : int {
    kKeyUp = 0,
    kKeyDown = 1,
    kKeyView = 4,
    kKeyDecide = 5,
    kKeyCancel = 6,
    kKeyHard = 7,
    kKeyPrevBoard = 8,
    kKeyNextBoard = 9,
    kKeyPrevPage = 12,
    kKeyNextPage = 13,
  };

  // Button-guide kinds the pages show.
  enum GuideKind : int {
    kGuideLoading = 51,
    kGuideEmpty = 27,
    kGuideEmptyHard = 28,
    kGuidePage = 29,
    kGuidePageHard = 30,
    kGuidePanels = 31,
    kGuidePanelsHard = 32,
  };

  // Columns of every page, and the rows of the one-board lists (global,
  // around-me and the ranked boards).
  static constexpr float kRankColumnX = 268.0f;
  static constexpr float kNameColumnX = 460.0f;
  static constexpr float kValueColumnX = 932.0f;
  static constexpr float kListCursorX = 432.0f;
  static constexpr float kListFirstRowY = 256.0f;
  static constexpr float kListRowStep = 32.0f;
  static constexpr float ListRowY(int32_t row) { return kListFirstRowY + kListRowStep * static_cast<float>(row); }

  // Text slots and texts every board page lays out the same way.
  static constexpr int kColumnSlot = 6;
  static constexpr int kCursorSlot = 7;
  static constexpr int kNoDataSlot = 19;
  static constexpr int kRankTitleText = 234;
  static constexpr int kNameTitleText = 371;
  // What a friends' board without entries says.
  static constexpr int kFriendsNoDataText = 368;
  static constexpr float kListRowScale = 0.75f;

  // Shift-JIS texts of the pages: the cursor mark and the placeholders of a
  // row without an entry (rank, name, the ranked boards' values). The bars
  // are the horizontal bar U+2015: the glyph pages are full and hold no
  // heavier rule. '|' switches the text device to narrow cells and back.
  static constexpr const char* kCursorMark = "\x81\x84";
  static constexpr const char* kRankPlaceholder = "|\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C|";
  static constexpr const char* kNamePlaceholder = "|\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C|";
  static constexpr const char* kShortPlaceholder = "|\x81\x5C\x81\x5C|";
  static constexpr const char* kMediumPlaceholder = "|\x81\x5C\x81\x5C\x81\x5C|";
  static constexpr const char* kScorePlaceholder = "|\x81\x5C\x81\x5C\x81\x5C\x81\x5C|";
  static constexpr const char* kLongPlaceholder = "|\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C|";

  ILbWorker(CLeaderboards* screen, OperateExpl* guide);
  virtual ~ILbWorker();
  ILbWorker(const ILbWorker&) = delete;
  ILbWorker& operator=(const ILbWorker&) = delete;

  // Loads the loading picture.
  virtual void Start();
  // One frame of the phase machine; true once the worker has finished.
  virtual bool Update();
  // Headers, board title, tabs, hard label, then the phase's page.
  virtual void Draw();
  // The texts of the window font (persona names, ranks, values) that Draw
  // queued. Drawn at once they would land under the window and the rows,
  // which the draw manager submits at the end of the frame; the screen calls
  // this after that (its post-draw). Empties the queue.
  void DrawWindowTexts();
  int32_t QueuedWindowTexts() const { return windowTextCount_; }

  // Picks the board and starts its download, or hands over to the worker that shows it.
  virtual void SetBoard(int32_t selector, int32_t hard) = 0;
  virtual void SetBoardNormal(int32_t selector) = 0;
  virtual void NextPage() = 0;
  virtual void PrevPage() = 0;

  virtual bool IsHardAvailable() const { return false; }
  // This worker's board as a selector of the global views' table (0-73, or
  // 74 for the weekly board, which that table wraps to stage 0).
  virtual int32_t RingSelector() const { return selector_; }

  int32_t GetPhase() const { return phase_; }
  int32_t GetSelector() const { return selector_; }
  int32_t GetHard() const { return hard_; }
  int32_t GetBoardId() const { return boardId_; }
  bool IsEmpty() const { return empty_ != 0; }
  bool IsAborted() const { return aborted_ != 0; }
  int32_t GetCursor() const { return cursor_; }
  int32_t GetRowsOnPage() const { return rowsOnPage_; }
  int32_t GetRowsPerPage() const { return rowsPerPage_; }
  bool ShowsHeader1() const { return header1_ != 0; }
  bool ShowsHeader2() const { return header2_ != 0; }

  // A time score as the pages write it: "%02d'%02d'%02d" (minutes, seconds,
  // hundredths) in English and Japanese, "%02d:%02d:%02d" in the other
  // languages; an entry without a rank gets the matching placeholder.
  // Shift-JIS text for the text device.
  static void FormatTime(char* text, size_t size, const LeaderboardEntry_t& entry);

 protected:

  virtual bool UpdateLoading() = 0;
  virtual bool UpdateBrowse() = 0;
  virtual bool UpdateClosing() = 0;
  // Keys X, Z (when the hard boards are offered), S, A and D: the first
  // pressed acts and sets handled; true to leave the screen.
  virtual bool HandleBoardKeys(bool& handled);
  virtual void DrawLoading() = 0;
  virtual void DrawBrowse() = 0;
  virtual void DrawClosing() = 0;
  // Builds the next view's worker and hands it to the screen.
  virtual void SwitchView() = 0;
  virtual void DrawLoadingDots();
  virtual void DrawEmpty() = 0;
  virtual void DrawHeaders();
  virtual void DrawViewTabs() = 0;
  virtual void DrawHardLabel();
  virtual void DrawBoardTitle();
  virtual void DrawColumnTitles(int32_t valueTitle);

  // A key down this frame; with repeat, also while held (after the repeat delay).
  static bool KeyPressed(int key);
  static bool KeyRepeated(int key);

  // Makes next the screen's pending worker; the screen starts it and deletes
  // this one at its next update.
  void HandOver(std::unique_ptr<ILbWorker> next);
  void SetGuideKind(int kind);
  // 27 or 28, 29 or 30, 31 or 32: the second when the hard boards are offered.
  void SetGuideKindHard(int kind);
  // The three tabs (0 friends, 1 around my score, 2 global top) with one marked.
  void DrawTabs(int markedView);
  // Count 0 and the dot clock restarted.
  void ResetLoadingDots();
  // While busy: X gives the download up (empty and aborted, true), otherwise
  // the loading picture steps (false). Not busy: true.
  bool WaitForDownload(bool busy);
  // The text of the value column: the time, or the ranked boards' own.
  int32_t ValueTitleText() const;
  bool IsRankedBoard() const { return boardId_ == kRankedVictory || boardId_ == kWeekly; }

  // Row pieces shared by every list: a text in a slot at (x, y) (rows depth),
  // UTF-8 through the window font, a cursor mark, one row of a board, and
  // the placeholder row whose value column shows valuePlaceholder.
  static void DrawSlotText(int slot, const char* text, float x, float y, float scale = 1.0f);
  void DrawWindowText(const char* utf8, float x, float y, float scale);
  static void DrawCursorMark(int slot, float x, float y);
  // An arrow of the common sheet (left or right); nothing while the sheet is not loaded.
  static void DrawArrow(float x, float y, bool right);
  // A text in a slot centred on centreX, at the frame's depth.
  static void DrawCentred(int slot, const char* text, float centreX, float y, float scale = 1.0f);
  // The short extra hero mode is open, which opens the hard boards.
  static bool HardBoardsOpen();
  static void DrawPlaceholderRow(float y, const char* valuePlaceholder);

  CLeaderboards* screen_ = nullptr;
  OperateExpl* guide_ = nullptr;
  int32_t phase_ = kFinished;
  int32_t selector_ = 0;
  int32_t hard_ = 0;
  int32_t boardId_ = 0;
  uint8_t empty_ = 1;
  uint8_t aborted_ = 0;
  int32_t dotCount_ = 0;
  uint32_t dotTime_ = 0;
  int32_t cursor_ = 0;
  int32_t rowsOnPage_ = 0;
  uint8_t header1_ = 1;
  uint8_t header2_ = 1;
  int32_t rowsPerPage_ = 10;
  LoadingScreen loading_;

 private:
  struct WindowText {
    static constexpr size_t kChars = 256;
    float x;
    float y;
    float scale;
    uint16_t length;
    char16_t text[kChars];
  };
  // Three columns of ten rows, or of two panels of five.
  static constexpr int32_t kWindowTexts = 32;

  WindowText windowTexts_[kWindowTexts];
  int32_t windowTextCount_ = 0;
};
