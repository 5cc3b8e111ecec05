// The escort's strikes (enemy contact, the nearest knights, an area), the charisma gauge and the knights' yells and balloons.
#include <algorithm>
#include <cstdint>

#include "compat/win32/Random.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/services/ServiceWrappers.h"

namespace {

constexpr float kStrikeTouchHeight = 0.1f;

// Hit points after a strike: the damage comes from a balance row and may be
// anything in int range, so the result is kept in that range, never wrapped.
int32_t KnightStrikeHitPoints(int32_t hitPoints, int32_t damage) {
  const int64_t left = static_cast<int64_t>(hitPoints) - damage;
  return static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}
constexpr float kStrikeDepthToText = 26843.544921875f;

// Both ends are reachable: a remainder of 16383 gives exactly 1.
inline float StrikeUnitRandom() { return static_cast<float>(compat::rand() % 16384) / 16383.0f; }

// Strict comparisons, so boxes that only share an edge do not overlap.
inline bool StrikeBoxesOverlap(const RectF& a, const RectF& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline RectF StrikeFoeBox(const PrincessKnightFoe& foe) {
  return {foe.position.x + foe.box.left, foe.position.y + foe.box.top, foe.position.x + foe.box.right,
          foe.position.y + foe.box.bottom};
}

inline float StrikeDistSq(const PrincessSprite& s, const Vec2& p) {
  const float dx = s.x - p.x;
  const float dy = s.y - p.y;
  return dx * dx + dy * dy;
}

}  // namespace

// ---- strikes ----

void CPrincessKnightSet::StrikeDown(PrincessKnight* knight, const Vec2& attacker) {
  const float r = StrikeUnitRandom();
  const float r2 = StrikeUnitRandom();
  knight->fling.y = -4.0f - 4.0f * r;
  // Thrown 4 to 8 units away from the attacker; when both have the same x, the throw goes left.
  knight->fling.x = attacker.x < knight->sprite.x ? 4.0f + 4.0f * r2 : -(4.0f + 4.0f * r2);
  knight->sprite.src = {224.0f, 128.0f, 32.0f, 32.0f};
  knight->sprite.animKind = 1;
  SetOwnYell(knight, yellRows_[kYellDamage] >= 0 ? yellRows_[kYellDamage] + compat::rand() % 2 : -1, 0);
  const int32_t martyr = PopMartyrLine();
  // The struck knight still holds its slot at this point, so the random pick in Yell can land on
  // it and replace the line it was just given.
  if (martyr >= 0) Yell(martyr, 1);
  charismaGauge = std::max(0.0f, charismaGauge - params_.charisma[6]);
}

// The caller must run CloseRanks once its strikes are done, because slots_ still points at the
// fallen knight until then. An effectUnit of 0 or less makes no effect.
void CPrincessKnightSet::Fall(PrincessKnight* knight, const Vec2& attacker, int32_t effectUnit) {
  StrikeDown(knight, attacker);
  if (effectUnit > 0) links_->MakeEffect(effectUnit, {knight->sprite.x, knight->sprite.y});
  MoveTo(knight, kKnightFallen);
  ++lostCount;
}

void CPrincessKnightSet::ResetCharisma() {
  charismaGauge = 0.0f;
  links_->ResetPrincessCounter();
}

// Fells up to count knights, sparing slots 0 and 1. They are all gathered in nearest_ before the
// first one falls, so that moving a knight between lists cannot disturb the walk along next. The
// return value is the count asked for, not the number felled.
int32_t CPrincessKnightSet::StrikeNearest(const PrincessKnightFoe& foe, int32_t count, int32_t effectUnit) {
  const int entry = FormationCount();
  // The outer knights in list order, then a stable insertion sort by distance.
  int kept = 0;
  for (PrincessKnight* k = lists_[kKnightInFormation].oldest; k != nullptr; k = k->next) {
    if (k == slots_[0] || k == slots_[1]) continue;
    const float d = StrikeDistSq(k->sprite, foe.position);
    int at = kept++;
    while (at > 0 && StrikeDistSq(nearest_[at - 1]->sprite, foe.position) > d) {
      nearest_[at] = nearest_[at - 1];
      --at;
    }
    nearest_[at] = k;
  }
  if (entry <= 2) ResetCharisma();
  if (!immortal) {
    const int n = std::min<int32_t>(std::max<int32_t>(count, 0), kept);
    for (int i = 0; i < n; ++i) Fall(nearest_[i], foe.position, effectUnit);
  }
  CloseRanks(entry);
  return count;
}

// Immortality ends this before the charisma reset, whereas StrikeNearest resets first and then
// tests it. A knight exactly on the radius falls too.
void CPrincessKnightSet::StrikeArea(const Vec2& point, float radius) {
  if (immortal) return;
  const int entry = FormationCount();
  if (entry <= 2) ResetCharisma();
  for (int slot = std::min(entry, kKnights) - 1; slot >= 2; --slot) {
    PrincessKnight* k = slots_[slot];
    if (k == nullptr || k->state != kKnightInFormation) continue;
    if (StrikeDistSq(k->sprite, point) <= radius * radius) Fall(k, point, 0);
  }
  CloseRanks(entry);
}

bool CPrincessKnightSet::HitByEnemy(PrincessKnightFoe& foe) {
  const RectF foeBox = StrikeFoeBox(foe);
  if (foe.inactive != 0 || foe.strikeCount < 1 || foe.height > kStrikeTouchHeight ||
      !StrikeBoxesOverlap(foeBox, formationBox_)) {
    return false;
  }
  const int n = FormationCount();
  if (n <= 2) ResetCharisma();
  // Only the outer rings can be reached from outside.
  int low = 0;
  // Tests the outermost ring and, while that holds few knights, the one inside it as well. With 70
  // knights slots 44 to 69 are tested, with 90 only 68 to 89.
  if (n > 84) low = 68;
  else if (n > 60) low = 44;
  else if (n > 36) low = 20;
  else if (n > 20) low = 8;
  const int32_t damage = params_.Damage(immortal);
  bool touched = false;
  for (int slot = std::min(n, kKnights) - 1; slot >= low; --slot) {
    if (foe.hitPoints <= 0 || foe.strikeCount <= 0) break;
    PrincessKnight* k = slots_[slot];
    if (k == nullptr || k->state != kKnightInFormation || !StrikeBoxesOverlap(KnightBox(*k), foeBox)) continue;
    touched = true;
    // A contact costs the foe one strike and its damage even when the knight stands firm, as slots
    // 0 and 1 and immortal knights do.
    foe.strikeCount -= 1;
    foe.hitPoints = KnightStrikeHitPoints(foe.hitPoints, damage);
    if (!immortal && slot >= 2) Fall(k, foe.position, foe.effectUnit);
  }
  // Must come before StrikeNearest, which closes ranks only up to the count it finds itself. If 2
  // of 10 knights fell, it would look at slots 0 to 7 and miss anyone still in 8 or 9.
  CloseRanks(n);
  if (!touched) {
    if (!StrikeBoxesOverlap(foeBox, links_->PrincessHitBox())) return false;
    foe.hitPoints = KnightStrikeHitPoints(foe.hitPoints, damage);
  }
  // Strikes left over from the contacts fall on the nearest outer knights: a foe with 5 strikes
  // that touched 3 knights fells up to 2 more.
  if (foe.strikeCount != 0) StrikeNearest(foe, foe.strikeCount, foe.effectUnit);
  links_->PushPrincessAway(foe);
  return true;
}

// ---- charisma ----

void CPrincessKnightSet::AddCharisma(float value) {
  const float t = static_cast<float>(FormationCount()) * 0.01f;
  const float a = params_.charisma[0];
  const float b = params_.charisma[1];
  const float c = params_.charisma[2];
  // A quadratic curve over the formation's size, equal to a at no knights and c at 100, with b
  // pulling the middle. At 50 knights it gives a quarter of a, half of b and a quarter of c.
  const float base = a + 2.0f * (b - a) * (1.0f - t) * t + (c - a) * t * t;
  float scale = params_.charisma[3] * value;
  if (links_->GainBonusCount() > 0) scale *= params_.charisma[7];
  charismaGauge += base * scale;
  // The sound plays only on the change to immortal, not again while the gauge is held at its
  // maximum.
  if (charismaGauge >= params_.charisma[4]) {
    charismaGauge = params_.charisma[4];
    if (!immortal) links_->PlaySound(kCharismaSound);
    immortal = true;
  }
}

// Immortality outlasts the full gauge: here it ends only once the gauge has drained to 0.
void CPrincessKnightSet::DrainCharisma() {
  if (!links_->PrincessInCharismaMode()) return;
  charismaGauge -= params_.charisma[5];
  if (charismaGauge <= 0.0f) {
    charismaGauge = 0.0f;
    immortal = false;
  }
}

// ---- yells ----

bool CPrincessKnightSet::RollYell() const { return StrikeUnitRandom() <= params_.yell[2]; }

// A missing row or text leaves the knight's present yell alone. Only the pointer is stored, so the
// text must stay valid until yellText is cleared.
void CPrincessKnightSet::SetOwnYell(PrincessKnight* knight, int32_t row, uint8_t style) const {
  const char* text = row >= 0 ? links_->YellText(row) : nullptr;
  if (text == nullptr) return;
  knight->yellText = text;
  knight->yellFrames = static_cast<uint16_t>(std::clamp<int32_t>(params_.YellFrames(), 0, UINT16_MAX));
  knight->yellStyle = style;
}

void CPrincessKnightSet::Yell(int32_t row, uint8_t style) {
  const int n = std::min(FormationCount(), kKnights);
  // An empty formation must leave here, since the random pick below would take a remainder by 0.
  if (n < 1 || row < 0) return;
  PrincessKnight* knight = slots_[compat::rand() % n];
  if (knight != nullptr) SetOwnYell(knight, row, style);
}

// The row plus a random offset below spread; -1 for a missing row.
static int32_t KnightYellPick(int32_t row, int spread) { return row >= 0 ? row + compat::rand() % spread : -1; }

void CPrincessKnightSet::CountDownYell(PrincessKnight* knight) const {
  if (!links_->PrincessControllable()) {
    knight->yellFrames = 0;
    knight->yellText = nullptr;
    return;
  }
  // Tested first because the counter is unsigned and would wrap from 0. The text goes in the same
  // call that brings the count to 0.
  if (knight->yellFrames > 0) --knight->yellFrames;
  if (knight->yellFrames == 0) knight->yellText = nullptr;
}

// One roll decides whether anyone speaks, then the first matching mood wins: short time outranks
// immortality, which outranks a small formation, and the gauge counts only above 10 knights.
void CPrincessKnightSet::MoodYell() {
  if (!RollYell()) return;
  const int64_t remaining = links_->RemainingMs();
  // Rounds to the nearest 10 ms: 1234 becomes 1230 and 1235 becomes 1240.
  const int64_t shown = (remaining + 5) / 10 * 10;
  const int n = FormationCount();
  int32_t row = -1;
  // Compared in double: the row's seconds may be any float, far beyond a whole-number range.
  if (static_cast<double>(shown) < params_.yell[5] * 1000.0) row = KnightYellPick(yellRows_[kYellHurryUp], 2);
  else if (immortal) row = KnightYellPick(yellRows_[kYellImmortal], 2);
  else if (n <= 1) row = KnightYellPick(yellRows_[kYellCrisis1], 2);
  else if (n <= 5) row = KnightYellPick(yellRows_[kYellCrisis5], 2);
  else if (n <= 10) row = KnightYellPick(yellRows_[kYellCrisis10], 3);
  // Compared as a product so that a gauge maximum of 0 cannot divide.
  else if (charismaGauge >= params_.yell[3] * params_.charisma[4]) row = KnightYellPick(yellRows_[kYellCharisma], 2);
  else row = KnightYellPick(yellRows_[kYellNormal], 2);
  Yell(row, 0);
}

void CPrincessKnightSet::SightingYells() {
  const PrincessSighting sighting = links_->Sighting();
  // The size class is an offset into yellRows_, so the range test also guards the index.
  if (sighting.sizeClass >= 1 && sighting.sizeClass <= 4 && RollYell()) {
    Yell(yellRows_[kYellEnemyS + sighting.sizeClass - 1], 0);
  }
  const struct {
    bool on;
    int row;
  } markers[4] = {{sighting.west, kYellSightW}, {sighting.east, kYellSightE}, {sighting.north, kYellSightN},
                  {sighting.south, kYellSightS}};
  // Each marker rolls for itself, so several yells may start in one call, and a later one replaces
  // an earlier one on the same knight.
  for (const auto& marker : markers) {
    if (marker.on && RollYell()) Yell(yellRows_[marker.row], 0);
  }
}

void CPrincessKnightSet::YellTerrain(int kind) {
  static constexpr int kRows[4] = {kYellDesert, kYellSwamp, kYellShoal, kYellCloud};
  // The bounds protect the index into kRows. A shoes level silences the kinds below it: at level
  // 2, kinds 0 and 1 stay quiet.
  if (kind < kTerrainDesert || kind > kTerrainCloud || shoesLevel > kind) return;
  if (RollYell()) Yell(yellRows_[kRows[kind]], 0);
}

// PopMartyrLine takes lines from the top, so firstRow itself comes out last and only the lines
// after it are in random order. A negative firstRow leaves the deck empty, and every pop then
// gives -1.
void CPrincessKnightSet::ShuffleMartyrLines(int32_t firstRow) {
  martyrCount_ = 0;
  if (firstRow < 0) return;
  for (int i = 0; i < kMartyrLines; ++i) {
    const int32_t row = firstRow + i;
    if (row > INT16_MAX) break;
    // Each new line goes just above a random one already in; the first has
    // none under it and stays at the bottom.
    const int at = martyrCount_ > 0 ? compat::rand() % martyrCount_ + 1 : 0;
    for (int j = martyrCount_; j > at; --j) martyrDeck_[j] = martyrDeck_[j - 1];
    martyrDeck_[at] = static_cast<int16_t>(row);
    ++martyrCount_;
  }
}

int32_t CPrincessKnightSet::PopMartyrLine() { return martyrCount_ > 0 ? martyrDeck_[--martyrCount_] : -1; }

void CPrincessKnightSet::DrawYell(const PrincessKnight& knight, DrawPacket* packet, CDrawMgr* manager) {
  if (knight.yellText == nullptr || knight.sprite.y > links_->PrincessPosition().y) return;
  const Vec2 camera = links_->CameraCentre();
  const float sx = knight.sprite.x - (camera.x - kHalfViewX);
  const float sy = knight.sprite.y - (camera.y - kHalfViewY) - params_.yell[1];
  // Mostly by height on the screen, with x to separate balloons at the same height: 1 pixel of y
  // weighs as much as 100 of x.
  const float depth = sy * 0.1f + sx * 0.001f;
  DrawPacket balloon;
  // Fields not set below keep the values of the caller's packet.
  DrawPacket::Copy(&balloon, packet);
  balloon.kind = 3;
  balloon.layer = 3;
  balloon.textureId = kBalloonTexture;
  balloon.SetSrc({knight.yellStyle == 0 ? 160.0f : 208.0f, 64.0f, 48.0f, 32.0f});
  balloon.SetDest({-24.0f, -8.0f, 48.0f, 32.0f});
  balloon.x = sx;
  balloon.y = sy;
  balloon.depth = depth;
  balloon.rotation = 0.0f;
  manager->EntryPacket(&balloon);
  SetTextSlotF(knight.yellText, 0, kYellTextSlot, 0.0f, 0);
  // The width can be read only after the text is in the slot; half of it centres the line on the
  // knight.
  const float half = static_cast<float>(GetTextSlotWidth(kYellTextSlot)) * 0.5f;
  DrawTextSlotRec({kYellTextSlot, sx - half, sy, depth - kStrikeDepthToText + 0.0001f, 1.0f, 0xFFFFFFFFu});
}
