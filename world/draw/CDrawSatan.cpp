// CDrawSatan: the evil lord's sprite "satan" composed with his mount, and the cells of his pictures.
#include "world/draw/CDrawSatan.h"

#include <string_view>

#include "platform/graphics/LookFlag.h"
#include "world/draw/CTextureBank.h"
#include "world/draw/PartPieceSet.h"

using dori_parts::BattleEntry;
using dori_parts::BuildIfMissing;
using dori_parts::Entry;
using dori_parts::FieldEntry;
using dori_parts::kRide;

namespace {

// Shared by all instances; the constructor and destructor hand it to the texture bank in matching
// pairs.
int g_liveSatans = 0;

// Made from a literal, so data() is null-terminated and can be passed on as a C string.
constexpr std::string_view kBaseMarker = "base";

// The rider's lift by ride 1, 2, 3 (0 without a ride).
float Lift(int32_t ride, float ride1, float ride2, float ride3) {
  return ride == 1 ? ride1 : ride == 2 ? ride2 : ride == 3 ? ride3 : 0.0f;
}

Entry SatanEntry(int slot) {
  Entry entry;
  entry.slot = slot;
  // Copies at most one character less than the array holds, leaving its last byte as Entry
  // initialised it.
  std::string_view(CDrawSatan::kSetName).copy(entry.name, sizeof entry.name - 1);
  return entry;
}

// Rows up, right and down of three frames; the mount is behind him facing up
// and right, in front of him facing down.
uint32_t ComposeFieldRows(int32_t ride, float bodyLift, uint32_t bodyBit) {
  // Serves both looks; they differ only in the body's lift and in the bit under which the body is
  // drawn.
  PartComposer composer(PictureGrid::Field());
  for (int row = 0; row < 3; ++row) {
    PartPieceSet mount;
    mount.row = row;
    mount.Fill(3, 0, row * 128, 128, 128, 0.0f, 0.0f);
    PartPieceSet body;
    body.row = row;
    body.Fill(3, 0, row * 128, 128, 128, 0.0f, bodyLift);
    // Draw order decides who covers whom, so the mount goes first in rows 0 and 1 and last in row
    // 2.
    const bool rideFirst = row != 2;
    if (rideFirst && ride != 0) composer.Draw(FieldEntry(kRide, ride), kDoriBitRide, mount);
    composer.Draw(SatanEntry(CDrawDori::kSlotBodyField), bodyBit, body);
    if (!rideFirst && ride != 0) composer.Draw(FieldEntry(kRide, ride), kDoriBitRide, mount);
  }
  return composer.Bits();
}

}  // namespace

CDrawSatan::CDrawSatan() : CDrawFixedDori(kOwnerId) { CTextureBank::HoldSet(kSetName, g_liveSatans); }

CDrawSatan::~CDrawSatan() { CTextureBank::DropSet(kSetName, g_liveSatans); }

void CDrawSatan::SwapFieldTextures() { SwapFieldTexture(kSlotBodyField, 0, 0, kBaseMarker.data()); }

// Only the base texture is ever built here. Any other name, or null, counts as success, and the
// two numbers are ignored.
bool CDrawSatan::SwapFieldTexture(int slot, int32_t, int32_t, const char* name) {
  if (name == nullptr || name != kBaseMarker) return true;
  return BuildIfMissing(slot, kSetName);
}

// The mount is the one part that can change, so only its number is recorded. If its bit is set,
// the cached ride stays as it was and still differs from a newly chosen one.
void CDrawSatan::OnFieldMismatch(uint32_t bits) {
  if ((bits & kDoriBitRide) == 0) fieldCache_.ride = ride_;
}

void CDrawSatan::OnBattleMismatch(uint32_t bits) {
  if ((bits & kDoriBitRide) == 0) battleCache_.ride = ride_;
}

uint32_t CDrawSatan::LoadBattleTextures() {
  // The mount's number only; its battle texture comes with the pack.
  return CTextureBank::SetRideNumber(battlePlayer_, ride_) ? 0u : uint32_t{kDoriBitRide};
}

uint32_t CDrawSatan::ComposeField(const DoriParts& parts) {
  return ComposeFieldRows(parts.ride, Lift(parts.ride, -40.0f, -20.0f, -28.0f), kDoriBitBase);
}

uint32_t CDrawSatan::ComposeFieldClassic(const DoriParts& parts) {
  // The extra 8 applies without a ride as well: on foot the body sits at 8, on ride 1 at -24 + 8 =
  // -16.
  return ComposeFieldRows(parts.ride, Lift(parts.ride, -24.0f, -20.0f, -40.0f) + 8.0f, kDoriBitBody);
}

uint32_t CDrawSatan::ComposeBattle(const DoriParts& parts) {
  PartComposer composer(PictureGrid::Battle());
  const float lift = Lift(parts.ride, -60.0f, 0.0f, -60.0f);
  for (int row = 0; row < 2; ++row) {
    PartPieceSet body;
    body.row = row;
    body.Fill(3, 0, row * 256, 256, 256, 0.0f, lift);
    composer.Draw(SatanEntry(kSlotBodyBattle), kDoriBitBody, body);
    // Without a mount the row is finished, since both remaining pieces come from the mount's
    // texture.
    if (parts.ride <= 0) continue;
    PartPieceSet mount;
    mount.row = row;
    mount.Fill(3, 0, row * 256, 256, 256, 0.0f, 0.0f);
    // Drawn after the body in both rows, so the mount covers him, and its front piece then covers
    // both.
    composer.Draw(BattleEntry(kRide, parts.ride), kDoriBitRide, mount);
    PartPieceSet front;
    front.row = row;
    front.Fill(3, 512, 256, 256, 0, 0.0f, lift);
    composer.Draw(BattleEntry(kRide, parts.ride), kDoriBitRide, front);
  }
  return composer.Bits();
}

// Composes a single row of four columns; SetBattlePicture mirrors it for the other facing. Here
// the mount goes behind the body.
uint32_t CDrawSatan::ComposeBattleClassic(const DoriParts& parts) {
  PartComposer composer(PictureGrid::Battle());
  const float lift = Lift(parts.ride, -40.0f, -20.0f, -70.0f);
  if (parts.ride > 0) {
    PartPieceSet mount;
    mount.count = 4;
    // Columns 0 and 1 show the mount's cell at x 256, columns 2 and 3 the one at 512, while the
    // body below uses four separate cells.
    for (int n = 0; n < 4; ++n) mount.pieces[n] = {(n / 2 + 1) * 256, 256, 256, 256, 0.0f, 0.0f, 0.0f};
    composer.Draw(BattleEntry(kRide, parts.ride), kDoriBitRide, mount);
  }
  PartPieceSet body;
  body.Fill(4, 0, 0, 256, 256, 0.0f, lift + 8.0f);
  composer.Draw(SatanEntry(kSlotBodyBattle), kDoriBitBody, body);
  return composer.Bits();
}

void CDrawSatan::SetFieldPicture(DrawPacket* packet, float atX, float atY, float atScale, int atDirection,
                                 int atFrame) {
  if (packet == nullptr) return;
  if (atDirection == -1) atDirection = direction;
  if (atFrame == -1) atFrame = frame;
  packet->textureId = FieldTargetId(fieldPlayer_);
  // Three rows in both looks: up, right, down; left is the right row mirrored.
  if (atDirection == 3) {
    // Starts at the right edge of the mirrored column in row 1 (y 160) and reads leftwards. The
    // composed rows are 160 high although the sheet's cells are 128.
    packet->SetSrc({MirroredColumn(atFrame) * 128.0f, 160.0f, -128.0f, 160.0f});
  } else {
    packet->SetSrc({float(atFrame * 128), float(atDirection * 160), 128.0f, 160.0f});
  }
  packet->SetDest({0.0f, 0.0f, 128.0f, 160.0f});
  // At scale 1 this puts the picture at atX - 32 and atY - 96.
  packet->x = atX + 32.0f - atScale * 64.0f;
  packet->y = atY - atScale * 64.0f - 32.0f;
  packet->depth = PictureDepth(atY);
  AdjustGroundHeight(packet, atX, atY);
}

void CDrawSatan::SetBattlePicture(DrawPacket* packet, float atX, float atY, float, int atDirection, int atFrame) {
  if (packet == nullptr) return;
  if (atDirection == -1) atDirection = direction;
  if (atFrame == -1) atFrame = frame;
  packet->textureId = BattleTargetId(battlePlayer_);
  const bool mirrored = atDirection >= 2;
  if (IsClassicLook()) {
    // Frame 1 mirrored starts at (1 + 1) * 256 = 512 with width -256, which covers the same cell
    // as frame 1 unmirrored.
    packet->SetSrc({float((atFrame + (mirrored ? 1 : 0)) * 256), 0.0f, mirrored ? -256.0f : 256.0f, 320.0f});
  } else {
    packet->SetSrc(NewLookBattleCell(atFrame, atDirection, 256.0f, 320.0f));
  }
  packet->SetDest({0.0f, 0.0f, 256.0f, 320.0f});
  packet->x = atX;
  packet->y = atY;
  packet->depth = PictureDepth(atY);
}
