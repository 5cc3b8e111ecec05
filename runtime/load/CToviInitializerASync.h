// CToviInitializerASync: the load queue of the loading screens: pack index and four data packs first, packed textures one overlapped read at a time, and the share of work left.
#pragma once

#include <cstdint>
#include <string>

#include "compat/win32/File.h"
#include "platform/file/FileLoader.h"
#include "runtime/load/CToviInitializer.h"

class CToviInitializerASync : public CToviInitializer {
 public:
  static constexpr int kPacks = 4;

  enum Phase : int { kReadIndex = 0, kReadPacks = 1, kEntries = 2 };
  enum PackStep : int { kStart = 0, kWaiting = 1, kNext = 2 };

  CToviInitializerASync();
  // Finishes a packed texture still loading, closes the reads and frees the
  // data packs and the pack index.
  ~CToviInitializerASync() override;

  // Packed textures were read by Process's own loads: they cost nothing here.
  bool LoadPacked(const LoadEntry& entry, int* skips) override;
  // One step of the phases; the percent of entries still queued (100 while
  // the packs are read, at least 1 while any entry is left), 0 when
  // everything is done.
  int Process(int n, int skips) override;

  // Takes the queued entries as the whole of the work and counts the packed ones.
  void ResetCount();
  void SetIndexName(const char* name);
  // Pack i (0-3); other numbers are ignored.
  void SetPackName(const char* name, int i);
  // Adds step to the step counter; the percent of entries still queued.
  int GetProgress(int step);

  int CurrentPhase() const { return phase_; }
  int PackedCount() const { return packed_; }
  // The clock when the first Process began, 0 before.
  uint32_t StartTime() const { return startTime_; }

 private:
  void ProcessPackIndex();
  void ProcessPacks();
  // Starts the next packed texture's read; true while one is under way.
  bool StartPackedLoad();

  int loading_ = -1;  // the entry whose packed texture is loading
  int total_ = 0;
  int steps_ = 0;
  int packed_ = 0;
  bool started_[kCapacity] = {};
  int phase_ = kReadIndex;
  int packStep_ = kStart;
  ReadRequest request_;
  compat::File file_;
  bool indexReadPending_ = false;
  std::string indexName_;
  std::string packNames_[kPacks];
  int pack_ = 0;
  bool timeNoted_ = false;
  uint32_t startTime_ = 0;
};
