// One open design of a design table: its running block, callback, message, flags and timeline links.
#pragma once

#include <cstdint>

class CBaseUI;
class CSeqSkeleton;
struct UI_DESIGN;
struct UITimelineNode;

// Messages of an open design; other values set by callers pass through as they are.
enum UIMessage : int {
  kUIMessageOpen = 1,
  kUIMessageRunning = 2,
  kUIMessageClose = 3,
};

// The state the nodes of a running design share: the offset later nodes draw
// from, and two gates that hide every later node while either is closed (0).
struct UIRunBlock {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  int32_t gate1 = 1;
  int32_t gate2 = 1;

  bool GatesOpen() const { return gate1 != 0 && gate2 != 0; }
  void Reset() { *this = UIRunBlock{}; }
};

// A design's callback: (message, argument, owner scene, root node); the result is ignored.
using UIDesignCallback = int (*)(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
// A node's callback: (message, argument, owner scene, node); the result is ignored.
using UINodeCallback = int (*)(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

int DefaultUIDesignCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
int DefaultUINodeCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

// What a timeline link calls once a frame for the node it serves.
class tagSUB_FUNCTION {
 public:
  virtual ~tagSUB_FUNCTION() = default;
  virtual void Call(UITimelineNode* link, CBaseUI* node);
  // The scene is going away: calls must no longer reach it.
  virtual void ForgetOwner(const CSeqSkeleton*) {}

  // Set: the links holding the object delete it when the last of them goes.
  uint8_t owned = 0;
  // Links holding the object now.
  int links = 0;
};

// A timeline link: counts the frames of an open design for one node.
struct UITimelineNode {
  uint32_t nameHash = 0;
  const char* name = nullptr;  // the caller's text: it must outlive the link
  uint32_t counter = 0;
  uint32_t period = 1;
  uint32_t step = 1;
  uint32_t phase = 0;  // the counter before the last step, modulo the period
  uint8_t running = 1;
  int32_t value = 0;
  tagSUB_FUNCTION* timeline = nullptr;
  UITimelineNode* next = nullptr;

  // One frame: phase = counter mod period, then counter = phase + step. A
  // period of 0 counts as 1 (phase 0 every frame).
  void Tick();
};

// One instance slot of a design table.
struct UIInstance {
  UIInstance() = default;
  UIInstance(const UIInstance&) = delete;
  UIInstance& operator=(const UIInstance&) = delete;
  ~UIInstance() { FreeTimelines(); }

  bool InUse() const { return rootIndex != -1; }
  // Back to a free slot, its timeline links deleted.
  void Reset();
  // Appends a link at the end of the list.
  void AppendTimeline(UITimelineNode* link);
  void FreeTimelines();

  int32_t rootIndex = -1;
  UI_DESIGN* root = nullptr;
  UIRunBlock run;
  UIDesignCallback callback = &DefaultUIDesignCallback;
  int message = 0;
  CSeqSkeleton* owner = nullptr;
  int32_t argument = 0;
  uint8_t active = 1;
  uint8_t lock = 0;
  UITimelineNode* timelines = nullptr;
  UITimelineNode** timelineTail = &timelines;
};
