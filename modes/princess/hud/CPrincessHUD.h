// CPrincessHUD: the princess battle's heads-up display (timer, counts, stage progress bar, charisma gauge) and the queue of short messages the scripts show.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"
#include "runtime/util/RingQueue.h"

class CBaseUI;
class CDrawMgr;

struct PrincessHudMessage {
  static constexpr int kTextSize = 64;
  char text[kTextSize] = {};  // zero-terminated, at most 63 characters
  int32_t frames = 0;
};

// What the HUD reads of the battle and its objects, and where its packets and
// its message window go. The battle gives the HUD one that forwards to the
// knight set, the map, the princess and itself; the defaults stand for a
// battle with none of them (and the root's stage row and timer, when there).
class PrincessHudLinks {
 public:
  virtual ~PrincessHudLinks() = default;

  virtual uint32_t FormationCount() const { return 0; }
  virtual int32_t GroupBonus() const { return 0; }
  virtual int32_t Gold() const { return 0; }
  virtual float CharismaGauge() const { return 0.0f; }
  virtual float CharismaMaximum() const { return 1.0f; }
  virtual bool Immortal() const { return false; }
  // The progress ratios (0 to 1) of the relief batches on their way, in the
  // knight set's list order; at most capacity written, the count given back.
  virtual int ReliefProgress(float* ratios, int capacity) const {
    (void)ratios;
    (void)capacity;
    return 0;
  }
  virtual Vec2 PrincessPosition() const { return {}; }
  // The stage's scroll mode 0-3; the default reads the root's current stage.
  virtual int ScrollMode() const;
  // The map's scroll range: (left, top) is (x0, y0), (right, bottom) is (x1, y1).
  virtual RectF ScrollRange() const { return {}; }
  // The map's own reverse flag (the return trip has begun).
  virtual bool MapReversed() const { return false; }
  virtual float ScrollSpeed() const { return 0.0f; }
  virtual float SecondScrollSpeed() const { return 0.0f; }
  virtual bool ReverseEventTable() const { return false; }
  virtual uint32_t EventTablePosition() const { return 0; }
  // The quest timer's shown time in ms; the default reads the root's timer.
  virtual float ShownTimeMs() const;
  // The enemy set's markers, drawn with the HUD's packet template.
  virtual void DrawEnemyMarkers(CDrawMgr* manager, DrawPacket* packet) {
    (void)manager;
    (void)packet;
  }
  // Every HUD packet goes through here (the default enters it).
  virtual bool Enter(DrawPacket* packet);
  // The quest timer's digits (the default is the system UI's number).
  virtual void DrawNumber(int value, float x, float y);

  // The message window: open gives false when the design did not open; show
  // puts the text into its "Column00" node.
  virtual bool OpenMessageWindow();
  virtual void ShowMessage(const char* text);
  virtual void CloseMessageWindow();

 private:
  CBaseUI* window_ = nullptr;
};

class CPrincessHUD {
 public:
  static constexpr const char* kMessageDesign = "PrincessMsgQ";
  static constexpr const char* kMessageNode = "Column00";
  static constexpr int32_t kTexture = 19;
  static constexpr float kProgressStart = 4.0f;
  static constexpr float kProgressEnd = 174.0f;
  static constexpr float kGaugeWidth = 101.0f;
  static constexpr int kMaxRelief = 128;

  // Empty queue, shown, no debug lines; the layout rows (or their defaults);
  // registered in the root when one runs. Without links the defaults stand.
  explicit CPrincessHUD(PrincessHudLinks* links = nullptr);
  virtual ~CPrincessHUD();
  CPrincessHUD(const CPrincessHUD&) = delete;
  CPrincessHUD& operator=(const CPrincessHUD&) = delete;

  void SetLinks(PrincessHudLinks* links);

  // One frame of the message queue.
  void Update();
  // Empties the queue; the window closes on the next update.
  void ClearMessages();
  // Appends a message; the text is cut to 63 characters (none: empty).
  void PushMessage(const char* text, int32_t frames);
  size_t QueuedMessages() const { return messages.size(); }

  // The whole HUD with the packet template (nothing while hidden).
  void Draw(CDrawMgr* manager, DrawPacket* packet);
  void DrawProgress(DrawPacket* packet, CDrawMgr* manager);
  // Where a map position lies on the bar: 4 to 174; 4 for an unknown mode or
  // an empty span on the mode's axis.
  float StageProgress(const Vec2& position) const;

  // The timer's value as drawn: the nearest multiple of 10, 0 when not above 0.
  static int TimerValue(float ms);
  // The gauge's fill in pixels: 0 for a maximum below 1, at most the full width.
  static float GaugeFill(float gauge, float maximum);

  // A script may queue a message every frame, so the queue keeps its block.
  RingQueue<PrincessHudMessage> messages;
  bool debugInfo = false;
  bool visible = true;
  float timerX = 160.0f, timerY = 8.0f;
  float knightsX = 48.0f, knightsY = 208.0f;
  float scoreTextX = 5.0f, scoreTextY = 20.0f;
  float goldX = 400.0f, goldY = 40.0f;
  float barX = 300.0f, barY = 20.0f;
  float gaugeX = 20.0f, gaugeY = 260.0f;
  bool messageWindow = false;  // the design is open
  int32_t messageFrames = 0;

 private:
  // One HUD picture from the sheet: source (u, v, w, h) drawn w x h with the
  // offset at (x, y), the depth rule plus the extra.
  void Picture(DrawPacket* packet, float u, float v, float w, float h, float offsetX, float offsetY, float x, float y,
               float extraDepth);
  void DrawTexts();
  void DrawDebugLines();

  PrincessHudLinks* links_;
};
