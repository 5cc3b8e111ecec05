// The princess stage map's drawing: the backdrop, the cursor, the dimming under open windows, the nodes with their shadows, outlines and marks, the chosen stage's big picture and the system menu.
#include "modes/princess/select/CPrincessStageSelect.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CGeneralSystemMenu.h"

namespace {

// Draws the map back to front by depth, filling the scene's one packet anew for each picture
// before entering it. The cursor lies under the dimming and the nodes lie over it, so an open
// overlay darkens the backdrop and the cursor while the stages stay bright. Node depth grows with
// the height on the screen, which settles overlaps without sorting. The code reads the state that
// Update and the windows leave behind, and changes nothing but the packet.
constexpr int kMapKind = DrawPacket::kScreenSprite;
constexpr int kMapLayer = 2;
constexpr uint32_t kMapWhite = 0xFFFFFFFFu;
constexpr int kBackdropTexture = 19;
constexpr int kCursorTexture = 18;
constexpr int kShadowTexture = 70;
constexpr int kMarkTexture = 65;
constexpr uint32_t kShadowColour = 0xC8FFFFFFu;
constexpr uint32_t kDimColour = 0x80000000u;
constexpr float kCursorTurn = 0.5f;
// Later things lie deeper and draw over the earlier ones.
constexpr float kBackdropDepth = 0.0f;
constexpr float kCursorDepth = 10.0f;
// Has to stay between the cursor's depth and the nodes' for the dimming to cover the one and spare
// the other.
constexpr float kDimDepth = 20.0f;
constexpr float kNodeDepth = 30.0f;
// A y of 270 adds 2.7, so node depths run from 30 to about 33 over the view and stay clear of the
// big picture at 60.
constexpr float kNodeRowDepth = 0.01f;  // lower nodes over higher ones
constexpr float kBigPictureDepth = 60.0f;
constexpr float kFlashStep = 24.0f;

// The source is the part of the texture; shown is the rectangle around the point x, y, so a
// negative shown.x reaches left of it.
void MapPicture(DrawPacket& packet, int texture, const TexRect& source, float x, float y, float depth,
                const TexRect& shown, float scale, uint32_t colour) {
  DrawPacket::Setup(&packet, kMapKind, kMapLayer, texture, x, y, depth, shown.x, shown.y, shown.width, shown.height,
                    source.x, source.y, source.width, source.height, scale, scale, 0.0f, colour, colour, colour, colour);
}

}  // namespace

int CPrincessStageSelect::Draw() {
  DrawPacket& packet = packet_;
  // The backdrop is two halves of 120 by 136 drawn at scale 2. Each covers 240 by 272, and side by
  // side they fill the 480 by 270 view.
  MapPicture(packet, kBackdropTexture, {0.0f, 112.0f, 120.0f, 136.0f}, 0.0f, 0.0f, kBackdropDepth,
             {0.0f, 0.0f, 120.0f, 136.0f}, 2.0f, kMapWhite);
  EntryPacket(&packet);
  MapPicture(packet, kBackdropTexture, {120.0f, 112.0f, 120.0f, 136.0f}, kHalfView, 0.0f, kBackdropDepth,
             {0.0f, 0.0f, 120.0f, 136.0f}, 2.0f, kMapWhite);
  EntryPacket(&packet);
  DrawCursor(packet);
  if (overlays_ > 0) DrawRect(kMapLayer, 0.0f, 0.0f, 480.0f, 270.0f, kDimDepth, kMapKind, kDimColour);
  DrawNodes(packet);
  const princessselect::StageNode* current = Node(current_);
  CDrawMgr* manager = Global::Existing() != nullptr ? Global::Existing()->drawMgr : nullptr;
  if (detailOpen_ && current != nullptr) {
    // The picture takes the side of the node, as OpenDetail puts the text on the other: at x 100
    // it spans 36 to 164, at x 380 it spans 316 to 444.
    const float x = current->position.x < kHalfView ? 100.0f : 380.0f;
    MapPicture(packet, kPictureSlot, current->bigPicture, x, 200.0f, kBigPictureDepth, {-64.0f, -96.0f, 128.0f, 128.0f},
               1.0f, kMapWhite);
    EntryPacketOutline(manager, &packet);
    EntryPacket(&packet);
  }
  if (systemMenu_ != nullptr) systemMenu_->Draw();
  return 0;
}

void CPrincessStageSelect::DrawCursor(DrawPacket& packet) {
  const TexRect box{-8.0f, -5.0f, 16.0f, 32.0f};
  MapPicture(packet, kCursorTexture, {128.0f, 224.0f, 16.0f, 32.0f}, cursor_.x, cursor_.y, kCursorDepth, box, 1.0f,
             kMapWhite);
  // MapPicture takes no angle, so the turn is written after it, and the pivot offset is worked out
  // from the same box and angle.
  packet.rotation = kCursorTurn;
  DrawPacket::SetPivotOffset({box.x, box.y}, box, &packet, kCursorTurn);
  EntryPacket(&packet);
}

void CPrincessStageSelect::DrawNodes(DrawPacket& packet) {
  CDrawMgr* manager = Global::Existing() != nullptr ? Global::Existing()->drawMgr : nullptr;
  for (int i = 0; i < nodeCount_; ++i) {
    const princessselect::StageNode& node = nodes_[i];
    // Leaves out locked stages whose picture is narrower than 32.
    if (!node.Shown()) continue;
    const float depth = kNodeDepth + node.position.y * kNodeRowDepth;
    const float w = node.drawnSize.x;
    // The shadow scales with the picture's width and stays on the ground, as it ignores the hop
    // height. A width of 100 gives a shadow 56 wide and 28 high.
    MapPicture(packet, kShadowTexture, {128.0f, 208.0f, 32.0f, 16.0f}, node.position.x, node.position.y, depth,
               {-0.28f * w, -0.07f * w, 0.56f * w, 0.28f * w}, 1.0f, kShadowColour);
    EntryPacket(&packet);
    // A copy, so the flash below shifts the drawn part without changing the node's own picture.
    TexRect source = node.smallPicture;
    // Steps back through the pictures to the right as the counter falls: 7 and 6 shift by 72, 5
    // and 4 by 48, 3 and 2 by 24, and 1 by nothing.
    if (i == princessselect::kVariantStage && flash_ > 0) source.x += static_cast<float>((flash_ / 2) % 4) * kFlashStep;
    // The small depth steps put the picture over its shadow and the mark over both, yet stay below
    // the 0.01 that one unit of y is worth.
    MapPicture(packet, kPictureSlot, source, node.position.x, node.position.y - node.hopHeight, depth + 0.001f,
               {node.drawnOffset.x, node.drawnOffset.y, node.drawnSize.x, node.drawnSize.y}, 1.0f, kMapWhite);
    EntryPacketOutline(manager, &packet);
    EntryPacket(&packet);
    if (node.selectable && !node.cleared) {
      // The mark's lower edge sits on the top of the cursor box. It does not rise with the hop,
      // but changes to its second picture while the node falls.
      MapPicture(packet, kMarkTexture, {node.Falling() ? 16.0f : 0.0f, 32.0f, 16.0f, 16.0f}, node.cursorPoint.x,
                 node.position.y + node.cursorBox.top, depth + 0.002f, {-8.0f, -16.0f, 16.0f, 16.0f}, 1.0f, kMapWhite);
      EntryPacket(&packet);
    }
  }
}
