// CSoundMgr: sound effects by number or name from the common and mode lists, one buffer per row, and music by name through the music list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/data/CCscvTable.h"
#include "runtime/sound/SoundRows.h"

class CSoundBuffer;

class CSoundMgr {
 public:
  // Numbers below this come from the common list.
  static constexpr int kCommonNumbers = 20;
  static constexpr const char* kCommonFile = "CommonSE.dat";
  static constexpr const char* kMusicFile = "BGM_List.dat";

  // Common effect numbers.
  enum CommonSE : int { kDecide = 0, kCursor = 1, kCancel = 2, kNotAllowed = 3 };

  // An effect list: its table and, beside it, one buffer per row (none for
  // the header row 0).
  struct SEList {
    std::unique_ptr<CCscvTable> table;
    std::vector<std::unique_ptr<CSoundBuffer>> buffers;

    int Count() const;
    tagCscvSEList* Row(int i) const;
    CSoundBuffer* Buffer(int i) const;
  };

  CSoundMgr();
  // Stops and deletes the music, deletes the music list and releases both effect lists.
  virtual ~CSoundMgr();
  CSoundMgr(const CSoundMgr&) = delete;
  CSoundMgr& operator=(const CSoundMgr&) = delete;

  // Releases the list, loads "CommonSE.dat" and makes its buffers.
  void LoadCommonSE();
  // The same for the mode list, from the given table name.
  void LoadSEList(const char* file);
  // Opens one buffer per row from row 1 on: folder + "\" + file name.
  static void CreateSEBuffers(SEList& list);
  // Deletes the buffers and the table.
  static void ReleaseSEList(SEList& list);
  // Loads "BGM_List.dat" and clears each row's run-time word.
  void LoadBGMList();

  // Number below 20: the common list, else the mode list; the first row of
  // that number plays. The buffer's answer; 0 when the list or the row's
  // buffer is missing; the list's row count when no row has the number.
  int PlaySE(int number);
  // The row of that name in the common list, else in the mode list.
  int PlaySEByName(const char* name);
  // The first row named exactly name, or null.
  static tagCscvSEList* FindSE(const char* name, const SEList& list);
  const tagCscvBGMList* FindBGM(const char* name) const;
  // Stops the mode-list effect numbered 20.
  void StopSE20();
  // Volume level 0-5 on every effect of both lists.
  void SetSEVolume(int level);

  // Replaces the music with the row of that name, played from folder + "/" +
  // the file name with its extension made "rvw"; null (nothing changes) for
  // a name the list does not hold or a path that leaves the game folder.
  const tagCscvBGMList* PlayBGM(const char* name);
  void SetBGMVolume(int level);
  void StopBGM();

  // The path a music row is played from.
  static std::string MusicPath(const tagCscvBGMList& row);
  // A music row as loaded: every text ends inside its field, the run-time word is 0.
  static void PrepareMusicRow(tagCscvBGMList& row);

  const SEList& CommonList() const { return common_; }
  const SEList& ModeList() const { return mode_; }
  const CCscvTable* MusicList() const { return music_.get(); }

 private:
  static void LoadList(SEList& list, const char* file);
  static int FindIndex(const char* name, const SEList& list);
  int Play(const SEList& list, int row);

  SEList common_;
  SEList mode_;
  std::unique_ptr<CCscvTable> music_;
};

// The game's sound manager takes its next mode list from the path (the load queue's sound-list entries).
void LoadModeSEList(const char* path);
