// CUIDesignBase: a scene that drives one UI design: it opens it, turns decide and cancel into the design's numbered Step and Back events, moves cursors over named nodes and moves on when the design has closed itself.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqMimicry.h"
#include "runtime/ui/design/UIInstance.h"

class CBaseUI;

class CUIDesignBase : public CSeqMimicry {
 public:
  static constexpr int kDesignNameSize = 256;
  static constexpr const char* kNoDesign = "UI_NO_SELECT";
  // A key number that is never read.
  static constexpr int kNoKey = 16;
  static constexpr int kDefaultDecideKey = 5;
  // Logical keys of the cursors: up/down, or left/right when the argument is 1.
  static constexpr int kKeyUp = 0;
  static constexpr int kKeyDown = 1;
  static constexpr int kKeyLeft = 2;
  static constexpr int kKeyRight = 3;
  // Sound effects by number.
  static constexpr int kSoundDecide = 0;
  static constexpr int kSoundCursor = 1;
  static constexpr int kSoundCancel = 2;
  // Walks of a chain stop after this many records.
  static constexpr int kMaxChainWalk = 65535;

  // A design whose coordinates are used as authored.
  CUIDesignBase() : CUIDesignBase(true, 0) {}
  // unscaled false: a design authored for the 480-pixel-wide layout (the
  // low-resolution constructors); option is read by subclasses.
  CUIDesignBase(bool unscaled, uint8_t option);
  // Nothing the design still runs may call into the deleted scene.
  ~CUIDesignBase() override;

  // A non-zero integer with a text names the design; opens it and fires its "OpenWindow".
  int Init(int requestInt, const char* requestText) override;
  // OnClose, then "Close" fired in the design while it is still open.
  int Exit() override;
  // The design closed: OnDesignClosed. Else, from the second frame on and
  // while no fade runs, decide fires the next Step and cancel the Back.
  int Update() override;

  // Fires "Step%02d" of the step counter; when one fired, the decide sound (with sound) and one step on.
  virtual void Step(bool sound);
  // Fires "Back%02d"; when one fired, the cancel sound and one step back.
  virtual void Back();
  virtual void OnDesignClosed() { RequestNextScene(); }
  // Layers 3 and 4 empty themselves; layer 2 requests the stored next scene.
  virtual void RequestNextScene();
  virtual void UpdateUI() {}
  virtual int OnOpen(int requestInt, const char* requestText, CBaseUI* root);
  virtual int OnClose(CBaseUI* root);
  virtual void OnUpdate(bool opened, bool fading);
  // Choice 1 goes back, 0 steps on with sound; true.
  virtual bool OnYesNoDecide(int choice);
  virtual bool OnYesNoCancel(int choice);
  virtual bool OnColumnDecide(int32_t workNum);
  virtual bool OnColumnCancel(int32_t workNum);
  // For a scaled design: the texture nodes reached from the node's event nodes' targets get centred.
  virtual void ResolveEventTargets(CBaseUI* node);
  // For a scaled design: centres every textured sprite of the chain from the node in its scaled cell.
  virtual void AdjustTexOffsets(CBaseUI* node);
  virtual void OnCursorOpen(int message, int32_t& cursor, CBaseUI* root);
  // Cursor over "Yes" and "No": the keys flip the value; decide and cancel ask the hooks.
  virtual void UpdateYesNoCursor(int message, int32_t argument, int32_t& cursor, CBaseUI* root);
  // Cursor over "Column00", "Column01"...: the keys move it where a column exists.
  virtual void UpdateColumnCursor(int message, int32_t argument, int32_t& cursor, CBaseUI* root);
  virtual void OnTimeline(int32_t linkValue, UITimelineNode* link, CBaseUI* node, int32_t timelineValue);
  // The design's root node while it is open, else null.
  virtual CBaseUI* GetRootNode();

  // The scene's next scene after its design, set by subclasses before the design closes.
  void SetNextScene(int sceneId, int integer, const char* text);
  // Copies the name as written (a doubled percent sign becomes one).
  void SetDesignName(const char* name);
  const char* DesignName() const { return designName_; }
  int StepCounter() const { return stepCounter_; }
  bool Opened() const { return opened_ != 0; }
  bool IsUnscaled() const { return unscaled_ != 0; }

  uint8_t option = 0;
  int decideKey = kDefaultDecideKey;
  int cancelKey = kNoKey;

 protected:
  // For scenes whose steps cycle or restart.
  void SetStepCounter(int step) { stepCounter_ = step; }
  // The step the cursor handlers take on the frames they run.
  void ClearOpened() { opened_ = 0; }
  void SetOpened() { opened_ = 1; }
  // Whether a key reads pressed this frame (never for kNoKey).
  static bool Pressed(int key);
  // The fade layer is fading.
  static bool FadeInProgress();

  friend int UIDesignCursorCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);

 private:
  bool FireNumbered(const char* format, int number);
  int OwnLayer() const;

  char designName_[kDesignNameSize] = {};
  CBaseUI* root_ = nullptr;
  int stepCounter_ = 0;
  uint8_t opened_ = 0;
  int nextSceneId_ = 0;
  int nextSceneInt_ = 0;
  const char* nextSceneText_ = nullptr;
  uint8_t unscaled_ = 1;
};

// The design callback of the cursor scenes (install it with SetUIWindowHandler
// and the scene as owner): message 1 opens the cursor on the root record's
// work number, message 2 runs the column cursor with it.
int UIDesignCursorCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
