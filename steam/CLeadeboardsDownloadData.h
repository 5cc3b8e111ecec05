// CLeadeboardsDownloadData and its four kinds: the downloads of a stage's eight boards, a versus map's four, the ranked victories and the weekly evil-lord board.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compat/steam/SteamTypes.h"
#include "steam/CLeaderboardDownload.h"

// The board ids the download side knows.
namespace boardid {
inline constexpr int32_t kLastStage = 60;
inline constexpr int32_t kFirstCourse = 100;
inline constexpr int32_t kSecondCourse = 101;
inline constexpr int32_t kFirstVersusMap = 150;
inline constexpr int32_t kLastVersusMap = 159;
inline constexpr int32_t kRankedVictory = 1000;
inline constexpr int32_t kWeeklyEvil = 1001;
}  // namespace boardid

// The base of the download objects: a board id and the objects' boards.
// Every constructor sends its requests before it returns; an object serves one
// board id and one row range. Whoever makes one deletes it.
class CLeadeboardsDownloadData {
 public:
  using LeaderboardEntry_t = compat::steam::LeaderboardEntry_t;
  using ELeaderboardDataRequest = compat::steam::ELeaderboardDataRequest;

  // The short constructors ask for rows 0 to 100.
  static constexpr int32_t kShortRangeEnd = 100;
  static constexpr size_t kNameSize = 64;

  CLeadeboardsDownloadData(const CLeadeboardsDownloadData&) = delete;
  CLeadeboardsDownloadData& operator=(const CLeadeboardsDownloadData&) = delete;
  virtual ~CLeadeboardsDownloadData() = default;

  // True while a board has a request in flight younger than 60 s; boards
  // found older are given up on the way.
  virtual bool IsBusy();
  // The board index picks one of the object's boards; single-board objects
  // ignore it. Outside the boards, or without rows: 0 or null.
  virtual int32_t GetEntryCount(int board) const;
  virtual const LeaderboardEntry_t* GetEntry(int board, int32_t i) const;
  virtual const LeaderboardEntry_t* GetMyEntry(int board) const;
  virtual int32_t GetTotalCount(int board) const;

  int32_t BoardId() const { return boardId_; }
  int BoardCount() const { return boardCount_; }
  // The name board i is asked for by; "" outside the boards.
  void GetBoardName(int board, char (&name)[kNameSize]) const;
  // Asks again for every board not in flight (each board keeps its own
  // 60 s guard); the constructors call it once.
  void RequestAll();

 protected:
  CLeadeboardsDownloadData(int32_t boardId, CLeaderboardDownload* boards, int boardCount, ELeaderboardDataRequest kind,
                           int32_t start, int32_t end);
  // Writes board i's name; i is within the boards.
  virtual void FormatBoardName(int board, char (&name)[kNameSize]) const = 0;

 private:
  const CLeaderboardDownload* Board(int board) const;

  int32_t boardId_;
  CLeaderboardDownload* boards_;
  int boardCount_;
  ELeaderboardDataRequest kind_;
  int32_t rangeStart_;
  int32_t rangeEnd_;
};

// A hero stage or course: "ClearTimeRank_05", "..._05_HARD".
class CLeadeboardsDownloadSingle final : public CLeadeboardsDownloadData {
 public:
  static constexpr int kBoards = 8;
  static constexpr const char* kBaseNames[kBoards] = {"ClearTimeRank", "LowestLevel",  "HighestGold", "LeastSteps",
                                                      "ClearCount",    "HametsuCount", "GivingGold",  "LevelupCount"};

  // Friends, rows 0 to 100.
  CLeadeboardsDownloadSingle(int32_t stage, bool hard);
  CLeadeboardsDownloadSingle(int32_t stage, int32_t start, int32_t end, ELeaderboardDataRequest kind, bool hard);

  bool IsHard() const { return hard_; }

 protected:
  void FormatBoardName(int board, char (&name)[kNameSize]) const override;

 private:
  bool hard_;
  CLeaderboardDownload boards_[kBoards];
};

// A versus map: "MultiClearTime_150".
class CLeadeboardsDownloadMulti final : public CLeadeboardsDownloadData {
 public:
  static constexpr int kBoards = 4;
  static constexpr const char* kBaseNames[kBoards] = {"MultiClearTime", "MultiVictory", "MultiLevel", "MultiPK"};

  // Friends, rows 0 to 100.
  explicit CLeadeboardsDownloadMulti(int32_t map);
  CLeadeboardsDownloadMulti(int32_t map, int32_t start, int32_t end, ELeaderboardDataRequest kind);

 protected:
  void FormatBoardName(int board, char (&name)[kNameSize]) const override;

 private:
  CLeaderboardDownload boards_[kBoards];
};

// A download of one board known by a fixed name; the index is not looked at.
class CLeadeboardsDownloadNamedBoard : public CLeadeboardsDownloadData {
 protected:
  CLeadeboardsDownloadNamedBoard(int32_t boardId, const char* boardName, int32_t start, int32_t end,
                                 ELeaderboardDataRequest kind);
  void FormatBoardName(int board, char (&name)[kNameSize]) const override;

 private:
  const char* boardName_;
  CLeaderboardDownload board_;
};

// The ranked versus victories, "MULTI_VICTORY".
class CLeadeboardsDownloadVictory final : public CLeadeboardsDownloadNamedBoard {
 public:
  static constexpr const char* kBoardName = "MULTI_VICTORY";

  // Global, rows 0 to 100.
  explicit CLeadeboardsDownloadVictory(int32_t boardId)
      : CLeadeboardsDownloadVictory(boardId, 0, kShortRangeEnd, compat::steam::k_ELeaderboardDataRequestGlobal) {}
  CLeadeboardsDownloadVictory(int32_t boardId, int32_t start, int32_t end, ELeaderboardDataRequest kind)
      : CLeadeboardsDownloadNamedBoard(boardId, kBoardName, start, end, kind) {}
};

// The weekly evil-lord board, "WEEKLY_EVIL".
class CLeadeboardsDownloadWeekly final : public CLeadeboardsDownloadNamedBoard {
 public:
  static constexpr const char* kBoardName = "WEEKLY_EVIL";

  // Global, rows 0 to 100.
  explicit CLeadeboardsDownloadWeekly(int32_t boardId)
      : CLeadeboardsDownloadWeekly(boardId, 0, kShortRangeEnd, compat::steam::k_ELeaderboardDataRequestGlobal) {}
  CLeadeboardsDownloadWeekly(int32_t boardId, int32_t start, int32_t end, ELeaderboardDataRequest kind)
      : CLeadeboardsDownloadNamedBoard(boardId, kBoardName, start, end, kind) {}
};
