// CMusicPlayer: the music-player overlay the layer-0 host runs: a ten-row list of the "BGM_PLAY_%02d" tracks with play, next, shuffle, repeat and previous.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/ui/design/CUIDesignBase.h"

struct tagCscvBGMList;

class CMusicPlayer : public CUIDesignBase {
 public:
  static constexpr const char* kDesignName = "MusicPlayer_Control";
  static constexpr const char* kPlayerDesign = "MusicPlayer";
  static constexpr const char* kListDesign = "MusicList";
  static constexpr const char* kTrackFormat = "BGM_PLAY_%02d";
  // The key owner of the overlay: while it owns the keys only its own update reads them.
  static constexpr uint32_t kInputOwner = 0x10000000u;
  static constexpr int kListRows = 10;
  static constexpr int kHistorySize = 20;
  static constexpr int kLamps = 5;
  static constexpr int kTrackNameSize = 32;
  static constexpr int kTextSize = 128;

  // The commands of the five buttons, by the "Button" nodes' work numbers.
  enum Button : int { kPlay = 0, kNext = 1, kShuffle = 2, kRepeat = 3, kPrevious = 4, kButtonCount = 5 };

  // Counts the tracks of the music list; nothing plays and the cursor is on the first track.
  CMusicPlayer();

  // Handlers of the player's and the list's designs; the overlay starts hidden.
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  int OnClose(CBaseUI* root) override;
  // The keys, while no fade runs; the overlay reads them only while it is shown.
  void UpdateUI() override;
  // The player is a part of the layer-0 host, never a scene of its own.
  void RequestNextScene() override {}
  // Closed under the player (a design closing every window): a shown overlay
  // gives the keys back, since nothing else could.
  void OnDesignClosed() override;

  // Cancel hides the overlay; the stop key stops the music; the spare keys are taken.
  void HandleButtons();
  // The command of a button (kPlay .. kPrevious).
  void Command(int button);
  // The track under the cursor.
  void Play();
  // The next track, or with shuffle a track none of the last 20 left (with 20
  // or fewer tracks: any but the one just left, when there is another).
  void PlayNext();
  // The track before the playing one; the cursor moves onto it.
  void PlayPrevious();
  // Nothing plays; the music from before the first track plays again.
  void Stop();

  // --- Texts of the design's font nodes (titles come from data: always arguments) ---
  // "NN．title" of track number (1-based); the text's length.
  static size_t FormatListRow(char* out, size_t size, int number, const tagCscvBGMList& row);
  // The information line of that work number about the playing row: 0 its second
  // text, 1 "♪　title", others nothing (also nothing without a row).
  static size_t FormatInfo(char* out, size_t size, int32_t workNum, const tagCscvBGMList* row);
  // The title and the second text of a music row.
  static const char* TitleOf(const tagCscvBGMList& row);
  static const char* SecondTextOf(const tagCscvBGMList& row);
  // The music-list row of the 1-based track number, or null.
  static const tagCscvBGMList* FindTrack(int number);

  // --- Node callbacks ---
  static int PlayerCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
  static int ButtonColour(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int LampColour(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int InfoText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int ListRowText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int ListBack(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

  // --- State ---
  // The overlay is shown (and holds the keys).
  static bool Shown();
  int TrackCount() const { return trackCount_; }
  int SelectedButton() const { return button_; }
  int Cursor() const { return cursor_; }
  int Top() const { return top_; }
  int Current() const { return current_; }
  const tagCscvBGMList* CurrentRow() const { return currentRow_; }
  bool Lamp(int index) const { return index >= 0 && index < kLamps && lamps_[index] != 0; }
  bool Shuffle() const { return lamps_[kShuffle] != 0; }
  bool Repeat() const { return lamps_[kRepeat] != 0; }

 private:
  // Plays the track of that 0-based index as a jingle and keeps its row.
  void PlayTrack(int index);
  // The ten-row window moves just enough to show the cursor.
  void FollowCursor();
  int ShuffleCandidate() const;
  bool InHistory(int track) const;

  uint8_t lamps_[kLamps] = {1, 1, 0, 0, 1};
  int32_t trackCount_ = 0;
  int32_t button_ = kPlay;
  int32_t cursor_ = 0;
  int32_t top_ = 0;
  int32_t current_ = -1;
  const tagCscvBGMList* currentRow_ = nullptr;
  int32_t history_[kHistorySize] = {};
  int32_t historyPos_ = 0;
};
