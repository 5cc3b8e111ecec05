// CBaseUI: the node of one record of an open design; the base of the eleven node kinds, with the lookups that walk a design's chain by name.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "runtime/ui/design/UIInstance.h"
#include "runtime/util/Geometry.h"

class CTextSplitter;
class CUIManager;
class CSeqSkeleton;

class CBaseUI {
 public:
  static constexpr int kNameSize = 64;
  // Designs authored for a 480-pixel-wide layout are scaled by 1 / 0.375 to 1280.
  static constexpr float kLayoutScale = 0.375f;
  static constexpr const char* kSeparators = "|";

  explicit CBaseUI(bool unscaled) : unscaled_(unscaled ? 1 : 0) {}
  virtual ~CBaseUI() = default;
  CBaseUI(const CBaseUI&) = delete;
  CBaseUI& operator=(const CBaseUI&) = delete;

  // Keeps the manager, record and parsing tools, copies and hashes the
  // record's name, then parses the record.
  void Init(CUIManager* manager, UI_DESIGN* record, CTextSplitter* splitter, char* buffer1, char* buffer2);

  // The kind's parameters, read once when the design opens.
  virtual void Parse(UI_DESIGN& record, CTextSplitter& splitter, char* buffer1, char* buffer2, int size1,
                     int size2) = 0;
  // The kind's per-frame step.
  virtual void Update() = 0;
  virtual void Reparse() {}
  virtual void SetActive(int flag) { active_ = flag & 0xFF; }
  virtual bool IsActive() const { return active_ != 0; }
  virtual Vec3 GetDrawPosition() const { return drawPos_; }
  virtual void SetPosition(float, float, float) {}
  virtual void SetOffset(float x, float y) { offset_ = {x, y}; }
  virtual Vec2 GetOffset() const { return offset_; }

  // --- Lookups along the chain from a node's record (names compared exactly) ---
  static CBaseUI* FindChild(CBaseUI* node, const char* name);
  // Runs Update once on every node of that name, whatever its flags and the
  // gates; true when at least one record matched.
  static bool FireChild(CBaseUI* node, const char* name);
  static void SetChildActive(CBaseUI* node, int flag, const char* name);
  static void SetNamesakesActive(CBaseUI* node, int flag);
  // By name hash.
  static void SetChildCallback(CBaseUI* node, const char* name, UINodeCallback callback);
  static void SetCallback(CBaseUI* node, UINodeCallback callback);
  // One node's step of a design's run: point it at the running block, call its
  // callback while both gates are open, then (unless closing) update it when
  // it is an offset node or both gates are open and it is active.
  static void RunNode(CBaseUI* node, int message, int32_t argument, CSeqSkeleton* owner, UIRunBlock* run);

  void SetRoot(CBaseUI* root) { root_ = root; }
  void SetTimelines(UITimelineNode** timelines) { timelines_ = timelines; }
  void SetRunBlock(UIRunBlock* run) { run_ = run; }
  CBaseUI* Root() const { return root_; }
  // The design's root node: the root, or this node when it is the root.
  CBaseUI* DesignRoot() { return root_ != nullptr ? root_ : this; }
  CUIManager* Manager() const { return manager_; }
  UI_DESIGN* Record() const { return record_; }
  UIRunBlock* RunBlock() const { return run_; }
  UINodeCallback Callback() const { return callback_; }
  const char* Name() const { return name_; }
  uint32_t NameHash() const { return nameHash_; }
  bool Unscaled() const { return unscaled_ != 0; }
  const Vec3& Position() const { return position_; }

 protected:
  // Parameter i of the record (always terminated at load).
  const char* Param(int i) const;
  // Readers of the "|"-separated parameter formats through the manager's splitter.
  Vec3 ParsePosition(int param);
  // x, y, width, height.
  TexRect ParseRect(int param);
  // red, green, blue, alpha, each modulo 256; missing components 255.
  uint32_t ParseColour(int param);
  uint32_t ParseColourText(const char* text);
  // x and y divided by 0.375 for a scaled design.
  void ScalePosition(Vec3& position) const;
  // The running block's offset, or 0 before the design first runs.
  Vec3 RunOffset() const;

  UIRunBlock* run_ = nullptr;
  Vec3 drawPos_;
  Vec2 offset_;
  uint8_t unscaled_;
  int32_t active_ = 1;
  Vec3 position_;

 private:
  CBaseUI* root_ = nullptr;
  CUIManager* manager_ = nullptr;
  UINodeCallback callback_ = &DefaultUINodeCallback;
  UI_DESIGN* record_ = nullptr;
  UITimelineNode** timelines_ = nullptr;
  CTextSplitter* splitter_ = nullptr;
  char* buffer1_ = nullptr;
  char* buffer2_ = nullptr;
  int size1_ = 0;
  int size2_ = 0;
  char name_[kNameSize] = {};
  uint32_t nameHash_ = 0;
};
