// The by-name interface of the UI designs: open, close, find and steer designs and nodes across every table of the design list, in list order.
#pragma once

#include <cstdint>

#include "runtime/ui/design/UIInstance.h"

class CBaseUI;
class CSeqSkeleton;

// --- Opening and closing (designs matched by name hash) ---
// The root node of the design: the open one, or a new instance in the first
// table with the name and a free slot (argument 0, owner none, callback kept).
CBaseUI* OpenUIWindow(const char* name, bool unscaled);
// The same with the callback and owner given, unscaled.
CBaseUI* OpenUIWindowEx(UIDesignCallback callback, const char* name, CSeqSkeleton* owner);
// In every table: message 3 on the open instance of the design holding the record of that name.
void CloseUIWindow(const char* name);
// Every unlocked instance of every table: active, message 3.
void CloseAllUIWindows();
// Every instance, locked or not.
void ForceCloseAllUIWindows();
// True unless some table has an open instance of the design.
bool IsUIWindowClosed(const char* name);

// --- Finding ---
// The node of the first record with the name's hash that has one.
CBaseUI* FindUIWindow(const char* name);
// FindUIWindow (design), then the first record of its chain of that exact name.
CBaseUI* FindUIChild(const char* design, const char* node);

// --- Steering the open instances of a design ---
void SetUIWindowMessage(const char* name, int value);
// Message 2 on every in-use slot whose root node is that node.
void ResetUIWindowMessage(const CBaseUI* root);
void SetUIWindowActive(const char* name, int flag);
void SetUIWindowLock(const char* name, int flag);
void SetUIWindowHandler(const char* name, UIDesignCallback callback, int32_t argument, CSeqSkeleton* owner);
// The work number of the root record of every open instance.
void SetUIWindowWorkNum(const char* name, int32_t value);
// The work number of every record of the open design's chain with the node name's hash.
void SetUIChildWorkNum(const char* design, const char* node, int32_t value);
// Links the timeline object to the open instances of the design (see
// CUIManager::AttachTimeline). Returns the links made; an owned object that no
// link took is the caller's to delete.
int AttachUITimeline(const char* design, const char* node, uint32_t period, tagSUB_FUNCTION* timeline, int32_t value);

// --- Steering nodes ---
// CBaseUI::SetActive on every open node, in every table, whose record has the name's hash.
void SetUINodeActive(const char* name, int flag);
void SetUIChildCallback(const char* design, const char* node, UINodeCallback callback);
// Copies the text (at most 127 characters; none: empty) into the font node of
// that name in the window's design; nothing without a window or such a node.
void SetUIFontText(CBaseUI* window, const char* text, const char* nodeName);
// Fires the nodes of that name in the open music-player control design; false when it is not open.
bool FireMusicPlayerEvent(const char* nodeName);

// A scene going away: every instance it owns loses its owner and callback,
// and timelines calling it stop, so nothing calls into the deleted scene.
void ForgetUIOwner(const CSeqSkeleton* owner);

// --- The whole system ---
// Runs every table once (the fade layer's draw, before the packets are flushed).
void UpdateUIManagers();
void EnableUIManagers(bool enabled);
// Every table released and loaded again from its file.
void ReloadUIDesigns();
