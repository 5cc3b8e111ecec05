// Design tables: loading and linking their records, opening and closing designs, and the per-frame run.
#include "runtime/ui/design/CUIManager.h"

#include <cstdio>
#include <cstring>

#include "platform/graphics/CWin32Font.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CreateUINode.h"
#include "runtime/util/Crc32.h"

// Keeps a table of design records as linked chains and runs the open ones once per frame. Load
// reads the table, and LinkRecords joins each root to its children and allots the instance slots.
// Open claims a slot and builds a node per record, after which Update runs the slot's callback,
// timelines and nodes with the slot's current message. Closing by name only sets the close
// message; Update deletes the nodes after a last run with it. next_ and nodes_ run parallel to the
// records, so IndexOf is the way from a record to its successor or node.
CUIManager::CUIManager() = default;

CUIManager::~CUIManager() { Release(); }

void CUIManager::Load(const char* fileName, CCscvTable* animTable) {
  std::snprintf(fileName_, sizeof fileName_, "%s", fileName != nullptr ? fileName : "");
  // The old pointer is overwritten here without being freed, so a manager that already holds a
  // table needs Release first, as Reload does.
  table_ = new CCscvTable();
  table_->LoadChecked(fileName_, UI_DESIGN::kRecordSize, UI_DESIGN::kStructTag);
  animTable_ = animTable;
  count_ = static_cast<int>(table_->GetNum());
  // top_ points into the table's own memory and is valid only as long as table_ is.
  top_ = count_ > 0 ? reinterpret_cast<UI_DESIGN*>(table_->GetTop()) : nullptr;
  animePool_.Create(kAnimeSlots);
  rootCount_ = 0;
  Global* global = Global::Existing();
  systemUI_ = global != nullptr ? global->systemUI : nullptr;
  splitter_ = std::make_unique<CTextSplitter>();
  LinkRecords();
}

void CUIManager::LinkRecords() {
  next_.assign(static_cast<size_t>(count_), -1);
  nodes_.assign(static_cast<size_t>(count_), nullptr);
  rootCount_ = 0;
  for (int i = 0; i < count_; ++i) {
    UI_DESIGN& record = top_[i];
    // Texts from the file are ended inside their fields before anything reads them.
    TerminateField(record.name);
    for (char(&param)[UI_DESIGN::kTextSize] : record.param) TerminateField(param);
    // The hash is taken after the name has been terminated, because the lookups compare hashes and
    // not texts.
    record.nameHash = CalcCrc32String(record.name);
    // -1 marks a record that belongs to no design; it stays so unless the next pass links it, and
    // Open and Close refuse such a record.
    record.rootIndex = -1;
    record.nextSlot = 0;
    record.nodeSlot = 0;
  }
  for (int i = 0; i < count_; ++i) {
    UI_DESIGN& root = top_[i];
    if (!root.IsRoot()) continue;
    root.rootIndex = i;
    ++rootCount_;
    int tail = i;
    // Children are appended in table order. If the root is record 4 and records 2 and 6 name its
    // id as parent, next_[4] becomes 2, next_[2] becomes 6 and next_[6] ends as -1.
    for (int j = 0; j < count_; ++j) {
      // The tail test keeps a root that names its own id from being linked straight to itself.
      // Should a chain loop all the same, WalkChain stops after count_ steps.
      if (top_[j].parentId != root.id || j == tail) continue;
      next_[static_cast<size_t>(tail)] = j;
      top_[j].rootIndex = i;
      tail = j;
    }
    next_[static_cast<size_t>(tail)] = -1;
  }
  char line[64];
  std::snprintf(line, sizeof line, "Max UI : %d", rootCount_);
  if (CWin32Font* font = CWin32Font::Instance(); font != nullptr && font->RingEnabled()) font->PushLogLine(line);
  instances_ = std::make_unique<UIInstance[]>(static_cast<size_t>(rootCount_));
}

// The order matters: timelines are freed while the slots and rootCount_ still exist, and nodes are
// deleted while the table is still there, since they keep pointers into its records. The table
// goes last.
void CUIManager::Release() {
  for (int slot = 0; slot < rootCount_; ++slot) instances_[slot].FreeTimelines();
  for (CBaseUI*& node : nodes_) {
    delete node;
    node = nullptr;
  }
  nodes_.clear();
  next_.clear();
  animePool_.Release();
  splitter_.reset();
  instances_.reset();
  rootCount_ = 0;
  count_ = 0;
  top_ = nullptr;
  CCscvTable::Delete(table_);
  table_ = nullptr;
}

// Every open design is dropped and not reopened. Record and node pointers held elsewhere are
// invalid afterwards.
void CUIManager::Reload() {
  // Load writes the name it is given into fileName_: it gets a copy, as
  // printing a text into itself leaves nothing defined.
  char fileName[kFileNameSize];
  std::snprintf(fileName, sizeof fileName, "%s", fileName_);
  Release();
  Global* global = Global::Existing();
  Load(fileName, global != nullptr ? global->commonAnim : nullptr);
}

int CUIManager::IndexOf(const UI_DESIGN* record) const {
  if (record == nullptr || top_ == nullptr || record < top_ || record >= top_ + count_) return -1;
  return static_cast<int>(record - top_);
}

UI_DESIGN* CUIManager::Next(const UI_DESIGN* record) const {
  const int index = IndexOf(record);
  // An end mark of -1 is outside Record's range and so comes back as null, which ends a walk.
  return index < 0 ? nullptr : Record(next_[static_cast<size_t>(index)]);
}

CBaseUI* CUIManager::NodeOf(const UI_DESIGN* record) const {
  const int index = IndexOf(record);
  return index < 0 ? nullptr : nodes_[static_cast<size_t>(index)];
}

UI_DESIGN* CUIManager::FindRecordByHash(uint32_t hash) const {
  for (int i = 0; i < count_; ++i) {
    // With duplicate names the first record in table order wins.
    if (top_[i].nameHash == hash) return top_ + i;
  }
  return nullptr;
}

UI_DESIGN* CUIManager::FindRecord(const char* name) const { return FindRecordByHash(CalcCrc32String(name)); }

CBaseUI* CUIManager::FindNode(const char* name) const { return NodeOf(FindRecord(name)); }

template <class Fn>
void CUIManager::ForEachOpenInstance(const char* name, Fn&& fn) {
  const uint32_t hash = CalcCrc32String(name);
  for (int slot = 0; slot < rootCount_; ++slot) {
    UIInstance& instance = instances_[slot];
    // A slot is matched by the record it was opened on, so one call can reach several slots if
    // they share that name hash.
    if (instance.InUse() && instance.root != nullptr && instance.root->nameHash == hash) fn(instance);
  }
}

bool CUIManager::IsOpen(const char* name) const {
  bool open = false;
  // The cast is needed only because ForEachOpenInstance is not const; the function passed here
  // changes nothing in the slots.
  const_cast<CUIManager*>(this)->ForEachOpenInstance(name, [&](UIInstance&) { open = true; });
  return open;
}

UIInstance* CUIManager::FreeSlot() const {
  for (int slot = 0; slot < rootCount_; ++slot) {
    if (!instances_[slot].InUse()) return &instances_[slot];
  }
  return nullptr;
}

CBaseUI* CUIManager::Open(const char* name, UIDesignCallback callback, CSeqSkeleton* owner, bool unscaled) {
  UI_DESIGN* record = FindRecord(name);
  if (record == nullptr) return nullptr;
  // For a record that already has a node, the callback, owner and scaling passed in are ignored;
  // use SetCallback to change the first two.
  if (CBaseUI* node = NodeOf(record); node != nullptr) return node;
  // A record that no design's chain holds has nothing to open.
  if (record->rootIndex < 0) return nullptr;
  UIInstance* instance = FreeSlot();
  if (instance == nullptr) return nullptr;
  instance->rootIndex = record->rootIndex;
  // The walk starts at the named record, while rootIndex names the root of its chain. Opening a
  // record further down therefore builds nodes only from there to the chain's end.
  instance->root = record;
  if (callback != nullptr) instance->callback = callback;
  instance->argument = 0;
  instance->owner = owner;
  Instantiate(*instance, unscaled);
  return NodeOf(record);
}

void CUIManager::Instantiate(UIInstance& instance, bool unscaled) {
  instance.message = kUIMessageOpen;
  instance.run.Reset();
  WalkChain(instance.root, [&](UI_DESIGN* record) {
    const size_t index = static_cast<size_t>(IndexOf(record));
    // A record reached twice keeps the node it has.
    if (nodes_[index] != nullptr) return true;
    CBaseUI* node = CreateUINode(record->kind, unscaled);
    if (node == nullptr) return true;
    // All nodes share one splitter and two scratch buffers, so a node cannot rely on their
    // contents once the next node is initialised.
    node->Init(this, record, splitter_.get(), scratch1_, scratch2_);
    CBaseUI::SetCallback(node, &DefaultUINodeCallback);
    // The first record's node is stored only at the end of this step, so that node is given null
    // here, while the later ones are given the first node.
    node->SetRoot(NodeOf(instance.root));
    // The node gets addresses inside the slot. They hold because the slot array is allocated once
    // in LinkRecords and not resized.
    node->SetTimelines(&instance.timelines);
    node->SetRunBlock(&instance.run);
    nodes_[index] = node;
    return true;
  });
}

void CUIManager::DeleteNodes(UIInstance& instance) {
  WalkChain(instance.root, [&](UI_DESIGN* record) {
    CBaseUI*& node = nodes_[static_cast<size_t>(IndexOf(record))];
    delete node;
    node = nullptr;
    return true;
  });
  // Reset comes last, because the walk above needs the slot's root record.
  instance.Reset();
}

// Deletes at once, without the last run with the close message that Close leads to.
void CUIManager::CloseInstance(int rootIndex) {
  for (int slot = 0; slot < rootCount_; ++slot) {
    if (instances_[slot].InUse() && instances_[slot].rootIndex == rootIndex) {
      DeleteNodes(instances_[slot]);
      return;
    }
  }
}

void CUIManager::Close(const char* name) {
  const UI_DESIGN* record = FindRecord(name);
  if (record == nullptr || record->rootIndex < 0) return;
  for (int slot = 0; slot < rootCount_; ++slot) {
    if (instances_[slot].InUse() && instances_[slot].rootIndex == record->rootIndex) {
      // Nothing is deleted yet, so nodes and callback still see the close message in the slot's
      // next run. An inactive slot is skipped by Update and keeps the message until it is made
      // active.
      instances_[slot].message = kUIMessageClose;
      return;
    }
  }
}

void CUIManager::CloseAllUnlocked() {
  for (int slot = 0; slot < rootCount_; ++slot) {
    if (instances_[slot].lock != 0) continue;
    // Update passes over inactive slots, so without this a hidden design would never get to close.
    // Free slots are written too, but Update skips those and Instantiate sets their message anew.
    instances_[slot].active = 1;
    instances_[slot].message = kUIMessageClose;
  }
}

void CUIManager::ForceCloseAll() {
  for (int slot = 0; slot < rootCount_; ++slot) {
    instances_[slot].active = 1;
    instances_[slot].message = kUIMessageClose;
  }
}

void CUIManager::SetMessage(const char* name, int value) {
  // The value takes effect at the slot's next run; the close message set this way also ends in
  // deletion.
  ForEachOpenInstance(name, [&](UIInstance& instance) { instance.message = value; });
}

void CUIManager::SetActive(const char* name, uint8_t flag) {
  ForEachOpenInstance(name, [&](UIInstance& instance) { instance.active = flag; });
}

void CUIManager::SetLock(const char* name, uint8_t flag) {
  ForEachOpenInstance(name, [&](UIInstance& instance) { instance.lock = flag; });
}

void CUIManager::SetWorkNum(const char* name, int32_t value) {
  // The number is written to the table record the slot was opened on, not to the slot.
  ForEachOpenInstance(name, [&](UIInstance& instance) { instance.root->workNum = value; });
}

void CUIManager::SetCallback(const char* name, UIDesignCallback callback, int32_t argument, CSeqSkeleton* owner) {
  ForEachOpenInstance(name, [&](UIInstance& instance) {
    if (callback != nullptr) instance.callback = callback;
    // Argument and owner are replaced even when the callback is null and the old one stays, so a
    // null owner clears the stored one.
    instance.argument = argument;
    instance.owner = owner;
  });
}

void CUIManager::SetNodeActive(const char* name, int flag) {
  const uint32_t hash = CalcCrc32String(name);
  for (int i = 0; i < count_; ++i) {
    // Unlike FindNode, this reaches every open node with the name, across all designs of the
    // table.
    if (top_[i].nameHash == hash && nodes_[static_cast<size_t>(i)] != nullptr) {
      nodes_[static_cast<size_t>(i)]->SetActive(flag);
    }
  }
}

void CUIManager::ResetMessageOfRoot(const CBaseUI* root) {
  // Without this return, a null root would match any slot in use whose root record has no node.
  if (root == nullptr) return;
  for (int slot = 0; slot < rootCount_; ++slot) {
    UIInstance& instance = instances_[slot];
    if (instance.InUse() && NodeOf(instance.root) == root) instance.message = kUIMessageRunning;
  }
}

void CUIManager::ForgetOwner(const CSeqSkeleton* owner) {
  for (int slot = 0; slot < rootCount_; ++slot) {
    UIInstance& instance = instances_[slot];
    // Timelines are checked in every slot, before the owner test, because a timeline may refer to
    // the scene even in a design owned by another.
    for (UITimelineNode* link = instance.timelines; link != nullptr; link = link->next) {
      if (link->timeline != nullptr) link->timeline->ForgetOwner(owner);
    }
    if (instance.owner != owner) continue;
    instance.owner = nullptr;
    instance.callback = &DefaultUIDesignCallback;
  }
}

bool CUIManager::GetInstanceState(int slot, int* message, int32_t* argument, CSeqSkeleton** owner) const {
  const UIInstance* instance = Instance(slot);
  if (instance == nullptr) return false;
  if (message != nullptr) *message = instance->message;
  if (argument != nullptr) *argument = instance->argument;
  if (owner != nullptr) *owner = instance->owner;
  // True says only that the index is in range; the slot may be free.
  return true;
}

void CUIManager::AddTimeline(UIInstance& instance, const char* nodeName, uint32_t period, tagSUB_FUNCTION* timeline,
                             int32_t value) {
  if (nodeName == nullptr) return;
  auto* link = new UITimelineNode();
  link->nameHash = CalcCrc32String(nodeName);
  link->name = nodeName;
  link->period = period;
  link->value = value;
  link->timeline = timeline;
  instance.AppendTimeline(link);
}

int CUIManager::AttachTimeline(const char* designName, const char* nodeName, uint32_t period,
                               tagSUB_FUNCTION* timeline, int32_t value) {
  int links = 0;
  const uint32_t nodeHash = CalcCrc32String(nodeName);
  ForEachOpenInstance(designName, [&](UIInstance& instance) {
    if (nodeName == nullptr) {
      // Using the design's name gives the link the same hash as the slot's root record, which is
      // how RunChain finds the node to call it on.
      AddTimeline(instance, designName, period, timeline, value);
      ++links;
      return;
    }
    WalkChain(instance.root, [&](UI_DESIGN* record) {
      if (record->nameHash != nodeHash) return true;
      AddTimeline(instance, nodeName, period, timeline, value);
      ++links;
      // One link is enough even if the name occurs again in the chain: RunChain matches by hash
      // and calls the link for each such record, so a second link would call the timeline twice
      // per node.
      return false;
    });
  });
  return links;
}

int CUIManager::TakeAnimeSlot(const char* nodeName, CDrawTex* drawable, CAnimeSlot** slot) {
  return animePool_.AddAndGet(animTable_, drawable, nodeName, slot);
}

void CUIManager::ClearAnimeSlot(int index) { animePool_.Free(index); }

void CUIManager::RunChain(UIInstance& instance, int message) {
  WalkChain(instance.root, [&](UI_DESIGN* record) {
    CBaseUI* node = NodeOf(record);
    if (node == nullptr) return true;
    // Timelines are called before their node runs, so what they change shows in the same frame.
    // They are left out of the closing run.
    if (message != kUIMessageClose) {
      for (UITimelineNode* link = instance.timelines; link != nullptr; link = link->next) {
        if (link->nameHash == record->nameHash && link->timeline != nullptr) link->timeline->Call(link, node);
      }
    }
    CBaseUI::RunNode(node, message, instance.argument, instance.owner, &instance.run);
    return true;
  });
}

void CUIManager::Update() {
  if (enabled == 0) return;
  // A design opened from a callback into a later slot still runs in this pass; one put into an
  // earlier slot waits for the next frame.
  for (int slot = 0; slot < rootCount_; ++slot) {
    UIInstance& instance = instances_[slot];
    if (!instance.InUse() || instance.active == 0) continue;
    instance.run.Reset();
    // Links advance once per frame here and not in RunChain, where one link may be called for
    // several nodes.
    for (UITimelineNode* link = instance.timelines; link != nullptr; link = link->next) link->Tick();
    // The message is read once, so callback and nodes see the same one. If the callback asks for a
    // close during a running frame, the nodes still run with the running message, and the closing
    // run and deletion come in the next Update.
    const int message = instance.message;
    if (instance.callback != nullptr) {
      instance.callback(message, instance.argument, instance.owner, NodeOf(instance.root));
    }
    RunChain(instance, message);
    // The slot's message is tested again so that one set during the opening run, such as a close,
    // is not overwritten.
    if (message == kUIMessageOpen && instance.message == kUIMessageOpen) instance.message = kUIMessageRunning;
    // The slot being run closes, even when another slot shares its design.
    if (message == kUIMessageClose) DeleteNodes(instance);
  }
}
