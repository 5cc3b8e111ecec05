// The design scene base: opening its design, Step and Back events, cursors and the next scene.
#include "runtime/ui/design/CUIDesignBase.h"

#include <cstdio>
#include <cstring>

#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIEvent.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignList.h"
#include "runtime/ui/design/UIText.h"

namespace {

// Runs a scene on top of one open design: Init opens it and fires its "OpenWindow" node, Update
// turns the decide and cancel keys into numbered Step and Back nodes, and Exit fires "Close".
// stepCounter_ supplies the number. opened_ decides who gets the keys: the cursor methods clear it
// to take them for themselves and set it once a choice is accepted, while Update sets it at its
// end for the next frame.
constexpr int kNumberedNameSize = 32;

// A cursor key reads as pushed (pressed or held, with menu repeat).
bool CursorKey(int key) { return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased; }

}  // namespace

CUIDesignBase::CUIDesignBase(bool unscaled, uint8_t optionByte) : option(optionByte), unscaled_(unscaled ? 1 : 0) {
  SetDesignName(kNoDesign);
}

CUIDesignBase::~CUIDesignBase() { ForgetUIOwner(this); }

void CUIDesignBase::SetDesignName(const char* name) { CopyPercentLiteral(designName_, sizeof designName_, name); }

// Only the pointer of the text is kept, so the text must live until RequestNextScene reads it.
void CUIDesignBase::SetNextScene(int sceneId, int integer, const char* text) {
  nextSceneId_ = sceneId;
  nextSceneInt_ = integer;
  nextSceneText_ = text;
}

bool CUIDesignBase::Pressed(int key) {
  return key != kNoKey && CWin32Input::Instance().GetButton(key, true, true) == kKeyPressed;
}

bool CUIDesignBase::FadeInProgress() { return CPostSeq::FadeRunning(); }

CBaseUI* CUIDesignBase::GetRootNode() {
  // The root is looked up again each time: a design closed under the scene leaves no stale node behind.
  root_ = FindUIWindow(designName_);
  return root_;
}

int CUIDesignBase::Init(int requestIntValue, const char* requestTextValue) {
  // With a request integer of 0 the text does not replace the design name set earlier.
  if (requestIntValue != 0 && requestTextValue != nullptr) SetDesignName(requestTextValue);
  root_ = OpenUIWindow(designName_, unscaled_ != 0);
  if (root_ != nullptr) CBaseUI::FireChild(root_, "OpenWindow");
  // Cleared ahead of OnOpen; unless that hook changes it, the first Update ignores the keys, so a
  // press made before the opening cannot step the design.
  opened_ = 0;
  stepCounter_ = 0;
  return OnOpen(requestIntValue, requestTextValue, root_);
}

int CUIDesignBase::Exit() {
  OnClose(GetRootNode());
  // Looked up a second time, since OnClose may have closed the design.
  if (CBaseUI* root = GetRootNode(); root != nullptr) CBaseUI::FireChild(root, "Close");
  return 0;
}

int CUIDesignBase::Update() {
  // A closed design skips OnUpdate as well and reports through OnDesignClosed on each such call.
  if (IsUIWindowClosed(designName_)) {
    root_ = nullptr;
    OnDesignClosed();
    return 0;
  }
  const bool fading = FadeInProgress();
  if (opened_ == 1 && !fading) {
    if (Pressed(decideKey)) {
      Step(true);
    } else if (Pressed(cancelKey)) {
      Back();
    }
    UpdateUI();
  }
  // Runs during fades too. The first argument is still the old opened_, hence false on an update
  // that follows Init or a cursor's turn.
  OnUpdate(opened_ != 0, fading);
  opened_ = 1;
  return 0;
}

bool CUIDesignBase::FireNumbered(const char* format, int number) {
  char name[kNumberedNameSize];
  std::snprintf(name, sizeof name, format, number);
  return CBaseUI::FireChild(GetRootNode(), name);
}

// The design's nodes bound the counter: without a node of the current number there is neither
// sound nor count. At 0, Step fires "Step00" and leaves 1, so the next Back fires "Back01" and
// returns to 0.
void CUIDesignBase::Step(bool sound) {
  if (!FireNumbered("Step%02d", stepCounter_)) return;
  if (sound) PlaySE(kSoundDecide);
  ++stepCounter_;
}

void CUIDesignBase::Back() {
  if (!FireNumbered("Back%02d", stepCounter_)) return;
  PlaySE(kSoundCancel);
  --stepCounter_;
}

int CUIDesignBase::OwnLayer() const {
  CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr) return -1;
  for (int layer = 0; layer < CSeqManagerMeta::kLayers; ++layer) {
    if (layers->SceneOf(layer) == this) return layer;
  }
  return -1;
}

void CUIDesignBase::RequestNextScene() {
  const int layer = OwnLayer();
  // Layers 3 and 4 are just emptied and drop the stored next scene; layer 2 requests it. On
  // another layer, or on none (-1), nothing happens.
  if (layer == 3 || layer == 4) {
    scenes::EmptyLayer(layer);
  } else if (layer == 2) {
    // The text must leave room for its NUL; one that is too long is replaced by an empty text, not
    // cut.
    const bool fits = nextSceneText_ != nullptr && strnlen(nextSceneText_, kRequestTextSize) < kRequestTextSize;
    scenes::RequestScene(layer, nextSceneId_, nextSceneInt_, fits ? nextSceneText_ : "");
  }
}

int CUIDesignBase::OnOpen(int, const char*, CBaseUI*) { return 0; }
int CUIDesignBase::OnClose(CBaseUI*) { return 0; }
void CUIDesignBase::OnUpdate(bool, bool) {}

// Choice 0 is "Yes" and 1 is "No", as UpdateYesNoCursor counts them.
bool CUIDesignBase::OnYesNoDecide(int choice) {
  if (choice == 1) {
    Back();
  } else if (choice == 0) {
    Step(true);
  }
  return true;
}

bool CUIDesignBase::OnYesNoCancel(int) {
  Back();
  return true;
}

// False refuses the choice: UpdateColumnCursor then neither steps nor sets opened_, so a scene
// with columns has to override these.
bool CUIDesignBase::OnColumnDecide(int32_t) { return false; }
bool CUIDesignBase::OnColumnCancel(int32_t) { return false; }
void CUIDesignBase::OnCursorOpen(int, int32_t& cursor, CBaseUI*) { cursor = 0; }
void CUIDesignBase::OnTimeline(int32_t, UITimelineNode*, CBaseUI*, int32_t) {}

void CUIDesignBase::UpdateYesNoCursor(int, int32_t argument, int32_t& cursor, CBaseUI* root) {
  // Keeps Update from also acting on the decide or cancel press meant for this question.
  opened_ = 0;
  CBaseUI* yes = CBaseUI::FindChild(root, "Yes");
  CBaseUI* no = CBaseUI::FindChild(root, "No");
  CBaseUI* pointer = CBaseUI::FindChild(root, "Cursor");
  CBaseUI* target = cursor == 1 ? no : yes;
  // Placed before the keys are read, so a move shows on the next call.
  if (pointer != nullptr && target != nullptr) {
    const Vec3 at = target->GetDrawPosition();
    pointer->SetPosition(at.x, at.y, at.z);
  }
  const int keys[2] = {argument == 1 ? kKeyLeft : kKeyUp, argument == 1 ? kKeyRight : kKeyDown};
  for (int key : keys) {
    if (!CursorKey(key)) continue;
    PlaySE(kSoundCursor);
    // Either key toggles, so the cursor wraps; both keys in one call toggle twice and end where
    // they began.
    cursor = cursor == 0 ? 1 : 0;
  }
  bool accepted = false;
  if (Pressed(decideKey)) {
    accepted = OnYesNoDecide(cursor);
  } else if (Pressed(cancelKey)) {
    accepted = OnYesNoCancel(cursor);
  } else {
    return;
  }
  if (accepted) {
    opened_ = 1;
    PlaySE(kSoundDecide);
  }
}

void CUIDesignBase::UpdateColumnCursor(int, int32_t argument, int32_t& cursor, CBaseUI* root) {
  opened_ = 0;
  char name[kNumberedNameSize];
  auto column = [&](int32_t index) {
    std::snprintf(name, sizeof name, "Column%02d", index);
    return CBaseUI::FindChild(root, name);
  };
  CBaseUI* pointer = CBaseUI::FindChild(root, "Cursor");
  // The move is tried on a copy and stored only when the design has a column of that number. From
  // 0, up gives -1, and without a node named "Column-1" the cursor stays at 0, so the columns need
  // no count and do not wrap.
  int32_t c = cursor;
  if (CBaseUI* at = column(c); at != nullptr && pointer != nullptr) {
    const Vec3 position = at->GetDrawPosition();
    pointer->SetPosition(position.x, position.y, position.z);
  }
  bool moved = false;
  if (CursorKey(argument == 1 ? kKeyLeft : kKeyUp)) {
    --c;
    moved = true;
  }
  if (CursorKey(argument == 1 ? kKeyRight : kKeyDown)) {
    ++c;
    moved = true;
  }
  CBaseUI* chosen = column(c);
  // Leaving here also skips the decide and cancel keys for this call.
  if (chosen == nullptr) return;
  if (moved) {
    PlaySE(kSoundCursor);
    cursor = c;
  }
  // The hooks receive the number stored in the column's record, not its position in the row.
  const int32_t workNum = chosen->Record()->workNum;
  if (Pressed(decideKey)) {
    if (OnColumnDecide(workNum)) {
      Step(true);
      opened_ = 1;
    }
  } else if (Pressed(cancelKey)) {
    if (OnColumnCancel(workNum)) {
      Back();
      opened_ = 1;
    }
  }
}

void CUIDesignBase::AdjustTexOffsets(CBaseUI* node) {
  if (unscaled_ != 0 || node == nullptr || node->Manager() == nullptr) return;
  CUIManager& manager = *node->Manager();
  int walked = 0;
  manager.WalkChain(node->Record(), [&](UI_DESIGN* record) {
    if (record->kind == kUIKindTex) {
      auto* tex = static_cast<CUITex*>(manager.NodeOf(record));
      if (tex != nullptr && tex->TextureId() != DrawPacket::kNoTexture) {
        const float w = tex->AuthoredDest().width;
        const float h = tex->AuthoredDest().height;
        // Half the difference between the size at 1 / 0.375 and the doubled size: a width of 96
        // gives 0.5 * (256 - 192) = 32.
        tex->SetOffset(0.5f * (w / CBaseUI::kLayoutScale - 2.0f * w), 0.5f * (h / CBaseUI::kLayoutScale - 2.0f * h));
      }
    }
    // Counting the records ends the walk even if the chain loops.
    return ++walked < kMaxChainWalk;
  });
}

void CUIDesignBase::ResolveEventTargets(CBaseUI* node) {
  if (unscaled_ != 0 || node == nullptr || node->Manager() == nullptr) return;
  CUIManager& manager = *node->Manager();
  int walked = 0;
  manager.WalkChain(node->Record(), [&](UI_DESIGN* record) {
    auto* event = record->kind == kUIKindEvent ? static_cast<CUIEvent*>(manager.NodeOf(record)) : nullptr;
    for (int n = 1; event != nullptr && n <= CUIEvent::kTargets; ++n) {
      const char* target = event->Target(n);
      if (target == nullptr) continue;
      bool done = false;
      UIDesignList::ForEachManager([&](CUIManager& table) {
        // The target may be in any open table; the first one with a node for it wins and the rest
        // are passed over.
        if (done) return;
        CBaseUI* found = table.NodeOf(table.FindRecord(target));
        if (found == nullptr) return;
        AdjustTexOffsets(found);
        done = true;
      });
    }
    return ++walked < kMaxChainWalk;
  });
}

int UIDesignCursorCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root) {
  auto* scene = dynamic_cast<CUIDesignBase*>(owner);
  if (scene == nullptr || root == nullptr) return 0;
  // The root record's number is the cursor itself, held by reference, so moves made by the scene
  // are stored in the design.
  int32_t& cursor = root->Record()->workNum;
  if (message == kUIMessageOpen) {
    scene->OnCursorOpen(kUIMessageOpen, cursor, root);
    // Set after the hook, so Update leaves the keys alone from the moment the cursor opens.
    scene->opened_ = 0;
  } else if (message == kUIMessageRunning) {
    scene->UpdateColumnCursor(kUIMessageRunning, argument, cursor, root);
  }
  return 0;
}
