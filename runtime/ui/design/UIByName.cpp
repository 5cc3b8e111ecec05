// The by-name interface over every design table, and the lookups along a design's chain.
#include "runtime/ui/design/UIByName.h"

#include <cstring>

#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/UIDesignList.h"
#include "runtime/util/Crc32.h"

using UIDesignList::ForEachManager;

namespace {

// Reaches designs and nodes by name. The free functions pass a request to the managers of the
// design list: opening and finding keep the first hit, while closing and steering go to each
// manager. The CBaseUI functions instead walk one design's chain, starting at a given node's
// record and using that node's manager. Names are matched in two ways along a chain: ForEachNamed
// compares the text, while SetChildCallback and SetUIChildWorkNum compare CRC32 hashes.
constexpr const char* kMusicPlayerDesign = "MusicPlayer_Control";

// Every record from the node's own along its chain whose name equals name
// exactly, until fn returns false.
template <class Fn>
void ForEachNamed(CBaseUI* node, const char* name, Fn&& fn) {
  // A null node, name or manager means no visits, so lookups report nothing found and setters do
  // nothing.
  if (node == nullptr || name == nullptr || node->Manager() == nullptr) return;
  CUIManager& manager = *node->Manager();
  manager.WalkChain(node->Record(), [&](UI_DESIGN* record) {
    // True continues the walk, so records of other names are passed over.
    if (std::strcmp(record->name, name) != 0) return true;
    return fn(record, manager.NodeOf(record));
  });
}

}  // namespace

// --- Lookups along a chain ---

CBaseUI* CBaseUI::FindChild(CBaseUI* node, const char* name) {
  CBaseUI* found = nullptr;
  ForEachNamed(node, name, [&](UI_DESIGN*, CBaseUI* child) {
    found = child;
    // Ends at the first matching record even if it has no node; the result is then null, whatever
    // namesakes follow.
    return false;
  });
  return found;
}

bool CBaseUI::FireChild(CBaseUI* node, const char* name) {
  bool fired = false;
  ForEachNamed(node, name, [&](UI_DESIGN*, CBaseUI* child) {
    // Set before the node test, so true means that a record of the name exists, not that a node
    // was updated.
    fired = true;
    if (child != nullptr) child->Update();
    return true;
  });
  return fired;
}

void CBaseUI::SetChildActive(CBaseUI* node, int flag, const char* name) {
  ForEachNamed(node, name, [&](UI_DESIGN*, CBaseUI* child) {
    if (child != nullptr) child->SetActive(flag);
    return true;
  });
}

void CBaseUI::SetNamesakesActive(CBaseUI* node, int flag) {
  // The walk starts at the node's own record, so the node itself is switched along with the
  // namesakes after it.
  if (node != nullptr) SetChildActive(node, flag, node->Name());
}

void CBaseUI::SetChildCallback(CBaseUI* node, const char* name, UINodeCallback callback) {
  if (node == nullptr || node->Manager() == nullptr) return;
  CUIManager& manager = *node->Manager();
  const uint32_t hash = CalcCrc32String(name);
  manager.WalkChain(node->Record(), [&](UI_DESIGN* record) {
    // Matches by hash and goes on after a hit, so each record with that hash gets the callback.
    if (record->nameHash == hash) SetCallback(manager.NodeOf(record), callback);
    return true;
  });
}

// --- Opening and closing ---

CBaseUI* OpenUIWindow(const char* name, bool unscaled) {
  CBaseUI* root = nullptr;
  ForEachManager([&](CUIManager& manager) {
    // The list walk has no early exit here; the null test keeps later tables from opening the
    // design again once one has returned a root.
    if (root == nullptr) root = manager.Open(name, nullptr, nullptr, unscaled);
  });
  return root;
}

CBaseUI* OpenUIWindowEx(UIDesignCallback callback, const char* name, CSeqSkeleton* owner) {
  CBaseUI* root = nullptr;
  ForEachManager([&](CUIManager& manager) {
    if (root == nullptr) root = manager.Open(name, callback, owner, true);
  });
  return root;
}

void CloseUIWindow(const char* name) {
  ForEachManager([&](CUIManager& manager) { manager.Close(name); });
}

void CloseAllUIWindows() {
  ForEachManager([](CUIManager& manager) { manager.CloseAllUnlocked(); });
}

void ForceCloseAllUIWindows() {
  ForEachManager([](CUIManager& manager) { manager.ForceCloseAll(); });
}

bool IsUIWindowClosed(const char* name) {
  bool open = false;
  // After the first open instance, the remaining managers are not asked. With no tables loaded,
  // the design counts as closed.
  ForEachManager([&](CUIManager& manager) { open = open || manager.IsOpen(name); });
  return !open;
}

// --- Finding ---

CBaseUI* FindUIWindow(const char* name) {
  CBaseUI* node = nullptr;
  ForEachManager([&](CUIManager& manager) {
    if (node == nullptr) node = manager.FindNode(name);
  });
  return node;
}

// When the design is not found, FindChild receives null and returns null, so no separate test is
// needed.
CBaseUI* FindUIChild(const char* design, const char* node) { return CBaseUI::FindChild(FindUIWindow(design), node); }

// --- Steering the open instances of a design ---

void SetUIWindowMessage(const char* name, int value) {
  ForEachManager([&](CUIManager& manager) { manager.SetMessage(name, value); });
}

void ResetUIWindowMessage(const CBaseUI* root) {
  ForEachManager([&](CUIManager& manager) { manager.ResetMessageOfRoot(root); });
}

void SetUIWindowActive(const char* name, int flag) {
  // Only the low byte of the flag is passed on: 1 stays 1, but 256 becomes 0.
  ForEachManager([&](CUIManager& manager) { manager.SetActive(name, static_cast<uint8_t>(flag)); });
}

void SetUIWindowLock(const char* name, int flag) {
  ForEachManager([&](CUIManager& manager) { manager.SetLock(name, static_cast<uint8_t>(flag)); });
}

void SetUIWindowHandler(const char* name, UIDesignCallback callback, int32_t argument, CSeqSkeleton* owner) {
  ForEachManager([&](CUIManager& manager) { manager.SetCallback(name, callback, argument, owner); });
}

void SetUIWindowWorkNum(const char* name, int32_t value) {
  ForEachManager([&](CUIManager& manager) { manager.SetWorkNum(name, value); });
}

void SetUIChildWorkNum(const char* design, const char* node, int32_t value) {
  CBaseUI* root = FindUIWindow(design);
  if (root == nullptr || root->Manager() == nullptr) return;
  const uint32_t hash = CalcCrc32String(node);
  root->Manager()->WalkChain(root->Record(), [&](UI_DESIGN* record) {
    // The number goes into the record, not the node, so records without a node get it too. Only
    // the chain of the design that FindUIWindow returned is reached, not a namesake in a later
    // table.
    if (record->nameHash == hash) record->workNum = value;
    return true;
  });
}

int AttachUITimeline(const char* design, const char* node, uint32_t period, tagSUB_FUNCTION* timeline,
                     int32_t value) {
  int links = 0;
  // Links add up over the tables: two in one and one in another return 3. Zero tells the caller
  // that no table took the timeline.
  ForEachManager([&](CUIManager& manager) { links += manager.AttachTimeline(design, node, period, timeline, value); });
  return links;
}

// --- Steering nodes ---

void SetUINodeActive(const char* name, int flag) {
  ForEachManager([&](CUIManager& manager) { manager.SetNodeActive(name, flag); });
}

void SetUIChildCallback(const char* design, const char* node, UINodeCallback callback) {
  CBaseUI::SetChildCallback(FindUIWindow(design), node, callback);
}

void SetUIFontText(CBaseUI* window, const char* text, const char* nodeName) {
  CBaseUI* node = CBaseUI::FindChild(window, nodeName);
  // The kind test must come before the cast below, which is unchecked and would treat another node
  // class as a CUIFont.
  if (node == nullptr || node->Record()->kind != kUIKindFont) return;
  static_cast<CUIFont*>(node)->SetText(text);
}

bool FireMusicPlayerEvent(const char* nodeName) {
  CBaseUI* root = FindUIWindow(kMusicPlayerDesign);
  // False also covers an open design without a record of that name, since FireChild reports
  // whether it met one.
  return root != nullptr && CBaseUI::FireChild(root, nodeName);
}

void ForgetUIOwner(const CSeqSkeleton* owner) {
  // Null stands for no owner, as OpenUIWindow passes it, so it is turned away before any manager
  // is asked to forget it.
  if (owner == nullptr) return;
  ForEachManager([&](CUIManager& manager) { manager.ForgetOwner(owner); });
}

// --- The whole system ---

void UpdateUIManagers() {
  ForEachManager([](CUIManager& manager) { manager.Update(); });
}

void EnableUIManagers(bool enabled) {
  // Sets only the flag; UpdateUIManagers still calls Update on a disabled manager.
  ForEachManager([&](CUIManager& manager) { manager.enabled = enabled ? 1 : 0; });
}

void ReloadUIDesigns() {
  ForEachManager([](CUIManager& manager) { manager.Reload(); });
}
