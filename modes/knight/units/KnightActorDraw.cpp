// The knight battle's draw filter: the knight with his shadow, afterimage, carried enemy and tool, the blinking sage, rung bells, and the big foes' own drawing.
#include <algorithm>

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorRules.h"
#include "modes/knight/units/KnightBigFoes.h"
#include "platform/graphics/Colours.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/cMovableNode.h"

namespace knightactor {

namespace drawrules {

// White with zero alpha. FadeIn keeps the low 24 bits, so a fade that starts from this colour
// stays white.
constexpr uint32_t kInvisible = 0x00FFFFFFu;
constexpr uint32_t kDoubledChant = 0xFFFFCF00u;
constexpr uint32_t kShadowColour = 0xC8FFFFFFu;
constexpr uint32_t kAlphaStep = 16;
constexpr float kCarryHeight = 28.0f;
constexpr int32_t kCarryFrames = 2;
constexpr int32_t kBlinkPeriod = 12;
// Remainders 0 to 5 of the 12-step period are lit, so she is lit for half of it.
constexpr int32_t kBlinkLit = 5;
constexpr int32_t kBellFrame = 15;
constexpr float kBellCell = 32.0f;

// His body stays behind as the afterimage while he is knocked out.
void LeaveAfterimage(KnightCtrl& knight, const ActionActor& actor) {
  // Facing and place are stored before the texture check, so they stay current even when there is
  // no afterimage image to fill.
  knight.afterimageFacing[0] = actor.facingX;
  knight.afterimageFacing[1] = actor.facingY;
  knight.afterimagePos[0] = actor.positionNode->x;
  knight.afterimagePos[1] = actor.positionNode->y;
  if (knight.afterimageTex == nullptr) return;
  const DrawPacket& sprite = actor.drawable->packet;
  DrawPacket& image = knight.afterimageTex->packet;
  image.SetSrc({sprite.srcU, sprite.srcV, sprite.srcW, sprite.srcH});
  image.SetDest({sprite.offsetX, sprite.offsetY, sprite.width, sprite.height});
  image.textureId = sprite.textureId;
}

// His spirit fades in while the battle does not hold.
void FadeIn(DrawPacket& sprite) {
  // The clamp comes before the shift: 240 + 16 is 256, which would lose its top bit and turn the
  // sprite transparent again. From 0 the fade takes 16 draws.
  const uint32_t alpha = std::min<uint32_t>((sprite.colour[0] >> 24) + kAlphaStep, 0xFFu);
  // Each corner keeps its own colour but takes the alpha worked out from corner 0.
  for (uint32_t& corner : sprite.colour) corner = (alpha << 24) | (corner & 0x00FFFFFFu);
}

// The dizzy enemy he carries rides on him.
void Carry(const KnightCtrl& knight, const ActionActor& actor) {
  ActionActor* held = knight.held;
  if (held == nullptr || held->active == 0 || held->positionNode == nullptr) return;
  held->facingX = actor.facingX;
  held->facingY = actor.facingY;
  held->positionNode->MoveTo(actor.positionNode->x, actor.positionNode->y, kCarryFrames);
  held->height = actor.height + kCarryHeight;
}

// The tool in his hand, at the anchor and turn of his animation's frame.
void DrawTool(const KnightCtrl& knight, const ActionActor& actor, float spriteDepth) {
  if (knight.tool == nullptr || knight.toolTex == nullptr || knight.toolTex->packet.textureId < 0) return;
  const KnightFrame frame = Knight_CurrentFrame(&knight);
  DrawPacket& tool = knight.toolTex->packet;
  tool.x = actor.positionNode->x + frame.handX;
  tool.y = RaisedY(actor) + frame.handY;
  // Facing +x or +y puts the tool one deeper in value than the body, -x or -y one less, so the
  // order of the two flips as he turns.
  tool.depth = actor.facingX + actor.facingY + spriteDepth;
  tool.rotation = frame.toolRotation;
  knight.toolTex->Draw();
}

void DrawKnight(const CKnightBattle& battle, KnightCtrl& knight, ActionActor& actor) {
  DrawPacket& sprite = actor.drawable->packet;
  if (knight.state == KnightCtrl::kKnockedOut) {
    LeaveAfterimage(knight, actor);
    sprite.SetColour(kInvisible);
  } else if (knight.state == KnightCtrl::kSpirit || knight.state == KnightCtrl::kRise) {
    sprite.blend = DrawPacket::kBlendAdd;
    // While the battle waits, the alpha stays where it is.
    if (battle.wait == 0) FadeIn(sprite);
  } else {
    // The packet keeps its values between draws, so colour and blend are set back here after the
    // invisible and additive states.
    sprite.SetColour(colour::kWhite);
    sprite.blend = DrawPacket::kBlendAlpha;
    DrawFootShadow(actor);
  }
  Carry(knight, actor);
  // Depth grows by 1 for each 10 units down the map, plus his full height.
  const float depth = actor.height + actor.positionNode->y / 10.0f;
  actor.drawable->DrawAt(actor.positionNode->x, RaisedY(actor), depth);
  DrawTool(knight, actor, depth);
}

void DrawSage(const PriestCtrl& sage, ActionActor& actor) {
  DrawFootShadow(actor);
  DrawPacket& sprite = actor.drawable->packet;
  const int32_t t = sage.invulnerable;
  // The test for t >= 1 matters because 0 % 12 is 0 and would count as lit. With t at 29 the
  // remainder is 5 and she is lit; at 30 it is 6 and she is not.
  const bool lit = t >= 1 && sage.lives >= 1 && t % kBlinkPeriod <= kBlinkLit;
  sprite.blend = lit ? DrawPacket::kBlendAdd : DrawPacket::kBlendAlpha;
  // Gold while she stands on a tile that doubles her chant.
  sprite.SetColour(sage.timerSteps >= 2 ? kDoubledChant : colour::kWhite);
  const float x = actor.positionNode->x;
  const float y = actor.positionNode->y;
  // The small x term separates sprites that share the same y.
  actor.drawable->DrawAt(x, RaisedY(actor), actor.height / 100.0f + y / 10.0f + x / 1000.0f);
}

void DrawRungBell(ActionActor& actor) {
  DrawPacket& sprite = actor.drawable->packet;
  // Each of the four cells shows for 15 steps: a counter of 50 gives 50 / 15 = 3, so srcU is 96,
  // and at 60 it wraps to 0.
  sprite.srcU = kBellCell * static_cast<float>((static_cast<uint32_t>(actor.stepCounter) / kBellFrame) % 4);
  actor.drawable->DrawAt(actor.positionNode->x, RaisedY(actor), actor.height + actor.positionNode->y / 10.0f);
}

}  // namespace drawrules

void DrawFootShadow(const ActionActor& actor) {
  // Half the shadow's width. A cell of 40 gives c = 28: a shadow 56 wide and 28 high, placed at
  // the ground position without height or lift.
  const float c = 0.7f * static_cast<float>(actor.unit->cellSize);
  DrawSprite(3, CToviActionEngine::kShadowTexture, actor.positionNode->x, actor.positionNode->y, 0.0f, -c, -c * 0.25f,
             2.0f * c, c, 128.0f, 208.0f, 32.0f, 16.0f, drawrules::kShadowColour, DrawPacket::kDrawTexSprite);
}

// Smaller y is higher on screen: y 100, lift 16 and height 10 give 82.
float RaisedY(const ActionActor& actor) { return actor.positionNode->y - actor.lift * 0.5f - actor.height; }

int Draw(CKnightBattle& battle, ActionActor& actor) {
  // The draw helpers below use the drawable unchecked, so this test must come first.
  if (actor.drawable == nullptr) return 1;
  KnightCtrl* knight = Knight(battle);
  if (knight != nullptr && knight->actor == &actor) {
    drawrules::DrawKnight(battle, *knight, actor);
    return 0;
  }
  PriestCtrl* sage = Sage(battle);
  if (sage != nullptr && sage->actor == &actor) {
    drawrules::DrawSage(*sage, actor);
    return 0;
  }
  // The whole word must equal the value; a bell with further signal bits set is left to the
  // engine.
  if (IsBell(actor) && actor.signalWord == kBellRung) {
    drawrules::DrawRungBell(actor);
    return 0;
  }
  if (IsKind(actor, knightkind::kBigFoe)) {
    // A big foe without a controller falls through to the engine's own drawing.
    if (KnightBigFoe* enemy = BigFoeOf(actor)) return enemy->Draw();
  }
  return 1;
}

}  // namespace knightactor
