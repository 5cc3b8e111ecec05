// CUIManager: one design table: its records linked into design chains, the instance slots of its open designs and their per-frame run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/anim/CAnimePool.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "runtime/ui/design/UIInstance.h"
#include "runtime/util/CTextSplitter.h"

class CBaseUI;
class CCscvTable;
class CDrawTex;
class CSystemUI;

class CUIManager {
 public:
  static constexpr int kAnimeSlots = 32;
  static constexpr int kScratchSize = 128;
  static constexpr int kFileNameSize = 64;

  CUIManager();
  virtual ~CUIManager();
  CUIManager(const CUIManager&) = delete;
  CUIManager& operator=(const CUIManager&) = delete;

  // Loads the design table of that name and links its designs. A table whose
  // records are not UI_DESIGN records is refused with one log line and the
  // manager holds no designs.
  void Load(const char* fileName, CCscvTable* animTable);
  // Hashes every record's name and builds each design's chain: its root, then
  // the records naming the root's id as parent, in table order. Then one free
  // instance slot per design.
  void LinkRecords();
  // Every node deleted, the instance slots, pool and table released.
  void Release();
  // Release, then Load again from the stored file name with the game's common animations.
  void Reload();

  // --- Records and chains ---
  int RecordCount() const { return count_; }
  int RootCount() const { return rootCount_; }
  UI_DESIGN* Record(int index) const { return index >= 0 && index < count_ ? top_ + index : nullptr; }
  // The record's index in this table, or -1 when it is not one of them.
  int IndexOf(const UI_DESIGN* record) const;
  // The next record of the record's chain, or null at its end.
  UI_DESIGN* Next(const UI_DESIGN* record) const;
  // The record's node while its design is open, else null.
  CBaseUI* NodeOf(const UI_DESIGN* record) const;
  // Every record from start along its chain, at most as many as the table
  // holds, until fn returns false.
  template <class Fn>
  void WalkChain(UI_DESIGN* start, Fn&& fn) const {
    for (int steps = 0; start != nullptr && steps < count_; ++steps, start = Next(start)) {
      if (!fn(start)) return;
    }
  }
  const char* FileName() const { return fileName_; }
  CCscvTable* AnimTable() const { return animTable_; }

  // --- Lookups by name hash ---
  UI_DESIGN* FindRecord(const char* name) const;
  UI_DESIGN* FindRecordByHash(uint32_t hash) const;
  CBaseUI* FindNode(const char* name) const;
  bool IsOpen(const char* name) const;

  // --- Opening and closing ---
  // The design's root node: the one already open, or a new instance in the
  // first free slot; null when no record has the name, the record is in no
  // design, or no slot is free. A callback of null keeps the slot's own.
  CBaseUI* Open(const char* name, UIDesignCallback callback, CSeqSkeleton* owner, bool unscaled);
  // Message 1, running block reset, and a node for every record of the
  // slot's chain (a kind outside 0-10 gets none).
  void Instantiate(UIInstance& instance, bool unscaled);
  // Deletes the nodes of the first in-use slot of that design and frees it.
  void CloseInstance(int rootIndex);
  // Message 3 on the open instance of the design holding that record.
  void Close(const char* name);
  // Every unlocked slot (every slot): active, message 3.
  void CloseAllUnlocked();
  void ForceCloseAll();

  // --- Steering the open instances of a design (by its root's name hash) ---
  void SetMessage(const char* name, int value);
  void SetActive(const char* name, uint8_t flag);
  void SetLock(const char* name, uint8_t flag);
  void SetWorkNum(const char* name, int32_t value);
  void SetCallback(const char* name, UIDesignCallback callback, int32_t argument, CSeqSkeleton* owner);
  // CBaseUI::SetActive on every open node whose record has the name's hash.
  void SetNodeActive(const char* name, int flag);
  void ResetMessageOfRoot(const CBaseUI* root);
  // Slots owned by the scene lose owner and callback; its timelines stop calling it.
  void ForgetOwner(const CSeqSkeleton* owner);
  // False for a slot index outside the table.
  bool GetInstanceState(int slot, int* message, int32_t* argument, CSeqSkeleton** owner) const;
  int InstanceCount() const { return rootCount_; }
  UIInstance* Instance(int slot) const { return slot >= 0 && slot < rootCount_ ? &instances_[slot] : nullptr; }

  // --- Timelines ---
  // Appends a link for the node name to the instance; nothing for no name.
  void AddTimeline(UIInstance& instance, const char* nodeName, uint32_t period, tagSUB_FUNCTION* timeline,
                   int32_t value);
  // One link per open instance of the design: for the first record of its
  // chain with the node name, or for the root under the design's name when no
  // node name is given. Returns the links made.
  int AttachTimeline(const char* designName, const char* nodeName, uint32_t period, tagSUB_FUNCTION* timeline,
                     int32_t value);

  // --- Animations of the animation nodes ---
  // A slot of the table's pool for the common animations on that drawable,
  // under the node's name: its index (and the slot), or -1 when none is free.
  int TakeAnimeSlot(const char* nodeName, CDrawTex* drawable, CAnimeSlot** slot);
  // The slot emptied; nothing for an index outside the pool.
  void ClearAnimeSlot(int index);
  CAnimePool& AnimePool() { return animePool_; }

  // --- The per-frame run ---
  void Update();

  uint8_t enabled = 1;

 private:
  void DeleteNodes(UIInstance& instance);
  void RunChain(UIInstance& instance, int message);
  UIInstance* FreeSlot() const;
  template <class Fn>
  void ForEachOpenInstance(const char* name, Fn&& fn);

  CSystemUI* systemUI_ = nullptr;
  std::unique_ptr<CTextSplitter> splitter_;
  char scratch1_[kScratchSize] = {};
  char scratch2_[kScratchSize] = {};
  char fileName_[kFileNameSize] = {};
  CCscvTable* table_ = nullptr;
  int count_ = 0;
  UI_DESIGN* top_ = nullptr;
  int rootCount_ = 0;
  std::unique_ptr<UIInstance[]> instances_;
  CCscvTable* animTable_ = nullptr;
  CAnimePool animePool_;
  // Beside the records: each one's next record in its chain (-1: end) and its node.
  std::vector<int32_t> next_;
  std::vector<CBaseUI*> nodes_;
};
