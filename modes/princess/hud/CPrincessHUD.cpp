// CPrincessHUD: the princess battle's heads-up display and its message queue.
#include "modes/princess/hud/CPrincessHUD.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "modes/princess/hud/PrincessBalance.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

// Draws the battle's counts, timer, progress bar and gauge from values its links supply, and shows
// queued messages one at a time in a single window. Update runs only the queue and the window,
// while Draw only reads state, so the two don't depend on each other. Draw prepares the shared
// packet once, and Picture then fills in the source, place and depth for each picture and passes
// it to the links. The layout positions are read once, in the constructor.
constexpr int kHudKind = DrawPacket::kScreenSpriteCopy;
constexpr int kHudLayer = 4;
constexpr int kTextSlot = 1;
constexpr float kTextDepth = 10000.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kDebugTextScale = 0.8f;
constexpr int kScrollReversed = 1;  // the scroll mode whose bar runs from the right

// The depth offsets that keep the later pictures of one group above the earlier ones.
constexpr float kOverBar = 0.0002f;
constexpr float kOverGoal = 0.0004f;
constexpr float kOverPrincess = 0.0006f;
constexpr float kOverRelief = 0.0008f;

// One shared object, so its window pointer is shared too by each HUD that runs on the defaults.
PrincessHudLinks& DefaultHudLinks() {
  static PrincessHudLinks links;
  return links;
}

void HudText(const char* text, float x, float y, float scale) {
  // Each HUD text reuses the same slot, so filling it must come directly before drawing it.
  SetTextSlotF(text, 0, kTextSlot, 0.0f, 0);
  DrawTextSlot(kTextSlot, x, y, kTextDepth, scale, kWhite);
}

// Whole part and first decimal of a non-negative speed, for the debug line.
void SplitTenths(float value, unsigned* whole, unsigned* tenth) {
  // Negative values and NaN count as 0. The decimal is cut, not rounded: 2.38 gives 2 and 3.
  const float v = value > 0.0f ? value : 0.0f;
  *whole = static_cast<unsigned>(v);
  *tenth = static_cast<unsigned>((v - static_cast<float>(*whole)) * 10.0f) % 10u;
}

}  // namespace

// ---- the links' defaults ----

int PrincessHudLinks::ScrollMode() const {
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->currentStage == nullptr) return 0;
  return root->currentStage->scrollDirection;
}

float PrincessHudLinks::ShownTimeMs() const {
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->timer == nullptr) return 0.0f;
  return root->timer->shownRemaining;
}

bool PrincessHudLinks::Enter(DrawPacket* packet) { return EntryPacket(packet); }

void PrincessHudLinks::DrawNumber(int value, float x, float y) {
  if (CSystemUI* ui = CSystemUI::Current()) ui->DrawNumber(value, x, y);
}

bool PrincessHudLinks::OpenMessageWindow() {
  window_ = OpenUIWindow(CPrincessHUD::kMessageDesign, false);
  return window_ != nullptr;
}

void PrincessHudLinks::ShowMessage(const char* text) { SetUIFontText(window_, text, CPrincessHUD::kMessageNode); }

void PrincessHudLinks::CloseMessageWindow() {
  // The window is closed by its design name; the pointer only tells whether one is open, so a
  // second call does nothing.
  if (window_ != nullptr) CloseUIWindow(CPrincessHUD::kMessageDesign);
  window_ = nullptr;
}

// ---- the HUD ----

CPrincessHUD::CPrincessHUD(PrincessHudLinks* links) : links_(links != nullptr ? links : &DefaultHudLinks()) {
  // The array starts with the members' defaults, so a value that Read leaves alone keeps its
  // default when copied back.
  float row0[8] = {timerX, timerY, knightsX, knightsY, scoreTextX, scoreTextY, goldX, goldY};
  princessbalance::Read("InGameUI0", row0, 8);
  timerX = row0[0], timerY = row0[1], knightsX = row0[2], knightsY = row0[3];
  scoreTextX = row0[4], scoreTextY = row0[5], goldX = row0[6], goldY = row0[7];
  float row1[4] = {barX, barY, gaugeX, gaugeY};
  princessbalance::Read("InGameUI1", row1, 4);
  barX = row1[0], barY = row1[1], gaugeX = row1[2], gaugeY = row1[3];
  EnterPrincessRegistry(&PrincessRegistry::hud, this);
}

CPrincessHUD::~CPrincessHUD() {
  LeavePrincessRegistry(&PrincessRegistry::hud, this);
  // Uses links_, so links handed in must outlive the HUD while a message window is open.
  if (messageWindow) links_->CloseMessageWindow();
}

void CPrincessHUD::SetLinks(PrincessHudLinks* links) { links_ = links != nullptr ? links : &DefaultHudLinks(); }

void CPrincessHUD::Update() {
  if (!messages.empty()) {
    if (!messageWindow) {
      messageWindow = links_->OpenMessageWindow();
      // Zero lets the first message appear in this same update. If the window fails to open, this
      // runs again on each update, and the queue drains by one unseen message at a time.
      messageFrames = 0;
    }
    // A message of 3 frames is shown now, counts to 2 and 1 on the next two updates, and gives way
    // on the third. A count of 0 or less gives way on the next update, as 1 does.
    if (messageFrames > 0 && --messageFrames > 0) return;
    // A reference into the queue, so the front may be popped only after its text and frames have
    // been used.
    const PrincessHudMessage& next = messages.front();
    messageFrames = next.frames;
    if (messageWindow) links_->ShowMessage(next.text);
    messages.pop_front();
    return;
  }
  // With nothing queued, the last message runs out its count, and the window closes on the update
  // after it reaches 0.
  if (messageFrames > 0) {
    --messageFrames;
  } else if (messageWindow) {
    links_->CloseMessageWindow();
    messageWindow = false;
  }
}

void CPrincessHUD::ClearMessages() {
  messages.clear();
  // Without a remaining count the next update closes the window, unless a message pushed before
  // then reuses it.
  messageFrames = 0;
}

void CPrincessHUD::PushMessage(const char* text, int32_t frames) {
  PrincessHudMessage message;
  // The array starts zeroed and its last byte is never copied to, so the text stays terminated. A
  // null text queues an empty message.
  if (text != nullptr) std::strncpy(message.text, text, PrincessHudMessage::kTextSize - 1);
  message.frames = frames;
  messages.push_back(message);
}

int CPrincessHUD::TimerValue(float ms) { return ms > 0.0f ? CGameTimer::Round10(ms) : 0; }

float CPrincessHUD::GaugeFill(float gauge, float maximum) {
  // The negated comparisons also catch NaN. A gauge of 50 out of 100 gives 50.5 pixels, and an
  // overfull one stops at 101.
  if (!(maximum >= 1.0f) || !(gauge > 0.0f)) return 0.0f;
  const float w = gauge / maximum * kGaugeWidth;
  return w < kGaugeWidth ? w : kGaugeWidth;
}

float CPrincessHUD::StageProgress(const Vec2& position) const {
  const RectF range = links_->ScrollRange();
  float from = 0.0f, to = 0.0f, at = 0.0f;
  switch (links_->ScrollMode()) {
    case 0:
    // Mode 1 shares mode 0's left-to-right axis, so its progress falls as the princess goes left,
    // and DrawProgress fills from the right. Mode 3 swaps the ends instead, so progress grows
    // upwards.
    case 1: from = range.left, to = range.right, at = position.x; break;
    case 2: from = range.top, to = range.bottom, at = position.y; break;
    case 3: from = range.bottom, to = range.top, at = position.y; break;
    default: return kProgressStart;
  }
  const float span = to - from;
  // Tested before the division; it catches an empty span and NaN.
  if (!(std::fabs(span) > 0.0f)) return kProgressStart;
  const float t = (at - from) / span;
  if (!(t >= 0.0f)) return kProgressStart;
  if (t > 1.0f) return kProgressEnd;
  // In mode 3 with bottom 1000 and top 0, y 750 gives t = -250 / -1000 = 0.25 and a place of 4 +
  // 170 * 0.25 = 46.5.
  return kProgressStart + (kProgressEnd - kProgressStart) * t;
}

void CPrincessHUD::Picture(DrawPacket* packet, float u, float v, float w, float h, float offsetX, float offsetY,
                           float x, float y, float extraDepth) {
  packet->textureId = kTexture;
  packet->srcU = u, packet->srcV = v, packet->srcW = w, packet->srcH = h;
  // The drawn size equals the source size, so a narrower w crops the picture rather than squeezing
  // it.
  packet->offsetX = offsetX, packet->offsetY = offsetY, packet->width = w, packet->height = h;
  DrawPacket::SetGroundPos(packet, x, y, 0.0f, 0.0f, 0.0f);
  // Added after SetGroundPos, which sets the depth this builds on.
  packet->depth += extraDepth;
  links_->Enter(packet);
}

void CPrincessHUD::Draw(CDrawMgr* manager, DrawPacket* packet) {
  if (!visible || packet == nullptr) return;
  // Only kind and layer are given back to the caller; the other fields keep the last picture's
  // values.
  const uint8_t keptKind = packet->kind;
  const uint8_t keptLayer = packet->layer;
  // Set once here because Picture doesn't touch rotation, pivot or scale.
  packet->rotation = 0.0f;
  packet->pivotX = 0.0f, packet->pivotY = 0.0f;
  packet->scaleX = 1.0f, packet->scaleY = 1.0f;
  packet->kind = kHudKind;
  packet->layer = kHudLayer;

  links_->DrawEnemyMarkers(manager, packet);
  links_->DrawNumber(TimerValue(links_->ShownTimeMs()), timerX, timerY);
  Picture(packet, 208.0f, 16.0f, 16.0f, 16.0f, 0.0f, 0.0f, knightsX, knightsY, 0.0f);
  Picture(packet, 240.0f, 16.0f, 16.0f, 16.0f, 0.0f, 0.0f, goldX, goldY - 16.0f, 0.0f);
  Picture(packet, 224.0f, 16.0f, 16.0f, 16.0f, 0.0f, 0.0f, goldX, goldY, 0.0f);
  DrawTexts();
  DrawProgress(packet, manager);

  const float iconU = links_->Immortal() ? 144.0f : 112.0f;
  Picture(packet, iconU, 32.0f, 32.0f, 32.0f, 0.0f, 0.0f, gaugeX, gaugeY, 0.0f);
  Picture(packet, 0.0f, 64.0f, 112.0f, 32.0f, 0.0f, 0.0f, gaugeX + 32.0f, gaugeY, 0.0f);
  const float fill = GaugeFill(links_->CharismaGauge(), links_->CharismaMaximum());
  // The source is cropped to the fill, which lies over the frame just right of the 32-pixel icon.
  // An empty gauge enters no packet.
  if (fill > 0.0f) Picture(packet, 0.0f, 32.0f, fill, 32.0f, 0.0f, 0.0f, gaugeX + 32.0f, gaugeY, kOverBar);

  if (debugInfo) DrawDebugLines();
  packet->kind = keptKind;
  packet->layer = keptLayer;
}

void CPrincessHUD::DrawTexts() {
  char line[32];
  std::snprintf(line, sizeof line, "%u", links_->FormationCount());
  HudText(line, knightsX + 20.0f, knightsY, 1.0f);
  // The bonus is shown in hundreds: 7 is drawn as 700.
  std::snprintf(line, sizeof line, "%u", static_cast<unsigned>(links_->GroupBonus()) * 100u);
  HudText(line, scoreTextX + 20.0f, scoreTextY, 1.0f);
  std::snprintf(line, sizeof line, "%u", static_cast<unsigned>(links_->Gold()));
  HudText(line, goldX + 20.0f, goldY, 1.0f);
}

void CPrincessHUD::DrawDebugLines() {
  char line[96];
  unsigned w1 = 0, t1 = 0, w2 = 0, t2 = 0;
  // Split into whole numbers so that the line can put its own separator bytes between the two
  // parts.
  SplitTenths(links_->ScrollSpeed(), &w1, &t1);
  SplitTenths(links_->SecondScrollSpeed(), &w2, &t2);
  // "speed: a.b / c.d", "RTT: (R or F)" and the event-table position, in the game's full-width type.
  std::snprintf(line, sizeof line, "\x91\xac\x81\x46%2u\x81\x44%01u\x81\x5e%2u\x81\x44%01u", w1, t1, w2, t2);
  HudText(line, 80.0f, 8.0f, kDebugTextScale);
  std::snprintf(line, sizeof line, "\x82\x71\x82\x73\x82\x73\x81\x46\x81\x69%s\x81\x6a",
                links_->ReverseEventTable() ? "\x82\x71" : "\x82\x65");
  HudText(line, 80.0f, 20.0f, kDebugTextScale);
  std::snprintf(line, sizeof line, "%7u", links_->EventTablePosition());
  HudText(line, 80.0f, 30.0f, kDebugTextScale);
}

// Relies on the kind, layer, scale and pivot already in the packet; Draw sets them before it calls
// this.
void CPrincessHUD::DrawProgress(DrawPacket* packet, CDrawMgr* manager) {
  (void)manager;
  if (packet == nullptr) return;
  const float p = StageProgress(links_->PrincessPosition());
  const bool reversed = links_->ScrollMode() == kScrollReversed;
  Picture(packet, 0.0f, 0.0f, 176.0f, 16.0f, 0.0f, 0.0f, barX, barY, 0.0f);
  if (reversed) {
    // Source and place both start at p, so the filled strip lines up with the bar beneath. At p =
    // 100 it takes the 76 pixels from u 100 and draws them at barX + 100.
    Picture(packet, p, 16.0f, 176.0f - p, 16.0f, 0.0f, 0.0f, barX + p, barY, kOverBar);
  } else {
    Picture(packet, 0.0f, 16.0f, p, 16.0f, 0.0f, 0.0f, barX, barY, kOverBar);
  }
  // The picture changes with the direction of travel: mode 0 uses 208 on the way out and 192 on
  // the return trip, mode 1 the other way round.
  const float princessU = reversed == links_->MapReversed() ? 208.0f : 192.0f;
  Picture(packet, princessU, 0.0f, 16.0f, 16.0f, -8.0f, -12.0f, barX + p, barY, kOverPrincess);
  // Sits at the end the fill starts from: the right end in the reversed mode, the left end
  // otherwise. The offset of -8 centres the 16-pixel picture there.
  Picture(packet, 176.0f, 0.0f, 16.0f, 16.0f, -8.0f, -12.0f, reversed ? barX + kProgressEnd : barX, barY, kOverGoal);

  float ratios[kMaxRelief];
  int count = links_->ReliefProgress(ratios, kMaxRelief);
  // Keeps the loop inside the array even if the links report more batches than it can hold.
  if (count > kMaxRelief) count = kMaxRelief;
  const float reliefU = reversed ? 224.0f : 240.0f;
  for (int i = count - 1; i >= 0; --i) {
    const float k = ratios[i];
    // A ratio of 0 lies at the bar's starting end and 1 at the princess. With p = 104, a ratio of
    // 0.25 gives 29, or 156.5 in the reversed mode.
    const float at = reversed ? p + (1.0f - k) * (kProgressEnd - p) : k * (p - kProgressStart) + kProgressStart;
    Picture(packet, reliefU, 0.0f, 16.0f, 16.0f, -8.0f, -12.0f, barX + at, barY, kOverRelief);
  }
}
