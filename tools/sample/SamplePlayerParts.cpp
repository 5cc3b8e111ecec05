// Sample player parts: the field and battle part sheets of both looks, the special parts, the per-mode sheets, and the texture list rows that load the field packs.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

// Each part has a colour of its own, so a composed picture shows a figure
// whose pieces can be told apart: head yellow, base body grey, armour blue,
// right hand red, left hand green, feet brown, mount purple.
enum class Piece { kHead, kBase, kBody, kRightHand, kLeftHand, kFoot, kRide, kRideFront, kWhole };

uint32_t PieceColour(Piece piece, int number) {
  // Numbered looks shift the colour a little; special looks (100 and up) are brighter.
  const auto shade = static_cast<uint32_t>((number % 100 % 16) * 0x00080808);
  const uint32_t special = number >= 100 ? 0x00303030u : 0u;
  switch (piece) {
    case Piece::kHead: return (0xFFE0C040u - shade) | special;
    case Piece::kBase: return 0xFF808080u;
    case Piece::kBody: return (0xFF3050D0u + shade) | special;
    case Piece::kRightHand: return (0xFFD03030u + shade) | special;
    case Piece::kLeftHand: return (0xFF30B040u + shade) | special;
    case Piece::kFoot: return (0xFF805020u + shade) | special;
    case Piece::kRide: return 0xFF9040B0u + shade;
    case Piece::kRideFront: return 0xFFC080E0u;
    case Piece::kWhole: return 0xFFD0D0D0u;
  }
  return 0xFFFFFFFFu;
}

// A box given in 1/128ths of a cell.
void Box(ImageWriter& image, int cellX, int cellY, int cell, int x, int y, int w, int h, uint32_t argb) {
  image.Fill(cellX + x * cell / 128, cellY + y * cell / 128, w * cell / 128, h * cell / 128, argb);
}

// One piece drawn in the cell at (cellX, cellY); direction 0 faces away (no
// eyes), 1 right, 2 towards the viewer, 3 left.
void DrawPiece(ImageWriter& image, int cellX, int cellY, int cell, Piece piece, int number, int direction) {
  const uint32_t colour = PieceColour(piece, number);
  switch (piece) {
    case Piece::kHead:
      Box(image, cellX, cellY, cell, 44, 14, 40, 36, colour);
      if (direction == 2) Box(image, cellX, cellY, cell, 52, 28, 24, 6, 0xFF202020u);
      if (direction == 1) Box(image, cellX, cellY, cell, 70, 28, 12, 6, 0xFF202020u);
      if (direction == 3) Box(image, cellX, cellY, cell, 46, 28, 12, 6, 0xFF202020u);
      break;
    case Piece::kBase: Box(image, cellX, cellY, cell, 48, 50, 32, 46, colour); break;
    case Piece::kBody: Box(image, cellX, cellY, cell, 42, 52, 44, 38, colour); break;
    case Piece::kRightHand: Box(image, cellX, cellY, cell, 24, 60, 16, 16, colour); break;
    case Piece::kLeftHand: Box(image, cellX, cellY, cell, 88, 60, 16, 16, colour); break;
    case Piece::kFoot:
      Box(image, cellX, cellY, cell, 44, 96, 16, 14, colour);
      Box(image, cellX, cellY, cell, 68, 96, 16, 14, colour);
      break;
    case Piece::kRide: Box(image, cellX, cellY, cell, 14, 84, 100, 36, colour); break;
    case Piece::kRideFront: Box(image, cellX, cellY, cell, 14, 96, 28, 24, colour); break;
    case Piece::kWhole:
      DrawPiece(image, cellX, cellY, cell, Piece::kBase, 0, direction);
      DrawPiece(image, cellX, cellY, cell, Piece::kHead, 0, direction);
      Box(image, cellX, cellY, cell, 36, 4, 56, 10, colour);  // a crown tells the per-mode sheets apart
      break;
  }
}

// A sheet of columns x rows cells, the piece in every cell (moved right by
// shiftX pixels), the row's direction taken from rowDirection (-1: row index).
ImageWriter PieceSheet(int columns, int rows, int cell, Piece piece, int number, int rowDirection = -1,
                       int shiftX = 0) {
  ImageWriter image(static_cast<uint32_t>(columns * cell), static_cast<uint32_t>(rows * cell), 0x00000000u);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      DrawPiece(image, column * cell + shiftX, row * cell, cell, piece, number,
                rowDirection < 0 ? row % 4 : rowDirection);
    }
  }
  return image;
}

// The princess's battle cells are wider than high: the figure stands centred in each.
ImageWriter WideSheet(int columns, int rows, int width, int height) {
  ImageWriter image(static_cast<uint32_t>(columns * width), static_cast<uint32_t>(rows * height), 0x00000000u);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      DrawPiece(image, column * width + (width - height) / 2, row * height, height, Piece::kWhole, 0, 1);
    }
  }
  return image;
}

bool Classic(const char* look) { return std::string(look) == "classic"; }

// The field texture of a piece: new look 128-pixel cells, 3 frames by rows
// up, right, down, and a fourth column with the mount's front; classic look
// 64-pixel cells in four direction rows (the mount 128), hands a strip of
// eight cells.
std::vector<uint8_t> FieldPicture(const char* look, Piece piece, int number) {
  if (!Classic(look)) {
    ImageWriter sheet = PieceSheet(4, 3, 128, piece, number);
    for (int row = 0; row < 3; ++row) {
      sheet.Fill(384, row * 128, 128, 128, 0x00000000u);
      if (piece == Piece::kRide) DrawPiece(sheet, 384, row * 128, 128, Piece::kRideFront, number, row);
    }
    return sheet.Png();
  }
  if (piece == Piece::kRightHand || piece == Piece::kLeftHand) return PieceSheet(8, 1, 64, piece, number, 2).Png();
  if (piece == Piece::kRide) return PieceSheet(3, 4, 128, piece, number).Png();
  return PieceSheet(3, 4, 64, piece, number).Png();
}

// The hero's battle figure stands on the point half its 320-pixel frame
// across; the parts go 8 pixels left of it when composed, so a figure drawn
// in the middle of a 256-pixel cell is moved right to stand on that point.
constexpr int kBattleFigureShift = 320 / 2 + 8 - 256 / 2;

// The battle texture of a piece: new look 256-pixel cells, 3 frames by 2
// rows (the mount's front at (512, 256)); classic look 128-pixel cells in
// columns 1 and 2 of rows 128 and 384, hands a strip of eight, the mount
// 256-pixel cells on rows 256 and 768.
std::vector<uint8_t> BattlePicture(const char* look, Piece piece, int number) {
  if (!Classic(look)) {
    ImageWriter sheet = PieceSheet(3, 2, 256, piece, number, 1, kBattleFigureShift);
    if (piece == Piece::kRide) DrawPiece(sheet, 512 + kBattleFigureShift, 256, 256, Piece::kRideFront, number, 1);
    return sheet.Png();
  }
  if (piece == Piece::kRightHand || piece == Piece::kLeftHand) return PieceSheet(8, 1, 128, piece, number, 1).Png();
  if (piece == Piece::kRide) return PieceSheet(3, 4, 256, piece, number, 1).Png();
  return PieceSheet(3, 4, 128, piece, number, 1).Png();
}

struct PartPack {
  const char* field;   // file name of the field pack
  const char* battle;  // file name of the battle pack
  const char* name;    // as in the entry names
  Piece piece;
  int fieldSlot;
  int looks;  // numbered looks 1 to looks-1 besides the default 0
};
constexpr PartPack kPacks[] = {
    {"field_head.bin", "battle_head.bin", "head", Piece::kHead, 47, 6},
    {"field_body.bin", "battle_body.bin", "body", Piece::kBody, 49, 3},
    {"field_right.bin", "battle_right.bin", "rhand", Piece::kRightHand, 51, 3},
    {"field_left.bin", "battle_left.bin", "lhand", Piece::kLeftHand, 53, 3},
    {"field_foot.bin", "battle_foot.bin", "foot", Piece::kFoot, 55, 3},
    {"field_ride.bin", "battle_ride.bin", "ride", Piece::kRide, 57, 4},
};

std::string Name(const char* format, const char* part, int number) {
  char text[32];
  std::snprintf(text, sizeof text, format, part, number);
  return text;
}

// The evil lord's, the princess's and the knight's sheets, kept beside the
// body parts in slots 49 and 50.
void AddModeSheets(ContainerWriter& pack, const char* look, bool battle) {
  if (!battle) {
    pack.Add("satan", "png", PieceSheet(3, 3, 128, Piece::kWhole, 0).Png());
    pack.Add("knight", "png", PieceSheet(3, 3, 128, Piece::kWhole, 0).Png());
    pack.Add("pcess", "png", PieceSheet(3, 3, 192, Piece::kWhole, 0).Png());
    return;
  }
  if (Classic(look)) {
    pack.Add("satan", "png", PieceSheet(4, 1, 256, Piece::kWhole, 0, 1).Png());
    pack.Add("knight", "png", PieceSheet(4, 1, 256, Piece::kWhole, 0, 1).Png());
    pack.Add("pcess", "png", WideSheet(1, 4, 384, 256).Png());
    return;
  }
  pack.Add("satan", "png", PieceSheet(3, 2, 256, Piece::kWhole, 0, 1).Png());
  pack.Add("knight", "png", PieceSheet(3, 2, 256, Piece::kWhole, 0, 1).Png());
  pack.Add("pcess", "png", WideSheet(3, 2, 384, 360).Png());
}

constexpr int kSpecialSlot = 100;
constexpr const char* kFieldFolder = "res/texture/yushaTex/charafld";
constexpr const char* kSpecialFile = "special_parts.bin";

// The mounts ridden in the field, one image in the ride slot: four rides in
// two columns of 384 pixels and two blocks of 512, each a standing column
// and two walking frames of 128 pixels by the four directions.
constexpr int kRideSlot = 57;
constexpr const char* kRideSheetFile = "ride_sheet.png";

std::vector<uint8_t> RideSheet() {
  constexpr int kCell = 128;
  ImageWriter image(768, 1024, 0x00000000u);
  for (int kind = 0; kind < 4; ++kind) {
    const int left = (kind & 1) * 384;
    const int top = ((kind >> 1) & 1) * 512;
    for (int direction = 0; direction < 4; ++direction) {
      for (int column = 0; column < 3; ++column) {
        DrawPiece(image, left + column * kCell, top + direction * kCell, kCell, Piece::kRide, kind, direction);
      }
    }
  }
  return image.Png();
}

}  // namespace

void BuildSamplePlayerParts(SampleTree& tree) {
  for (const char* look : {"texture", "classic"}) {
    const std::string root = std::string("res/") + look + "/yushaTex/";
    for (const PartPack& part : kPacks) {
      ContainerWriter field;
      ContainerWriter battle;
      const bool ride = part.piece == Piece::kRide;
      for (int n = ride ? 1 : 0; n < part.looks; ++n) {
        field.Add(Name("%s%02d", part.name, n), "png", FieldPicture(look, part.piece, n));
        battle.Add(Name("%s%03d", "", n), "png", BattlePicture(look, part.piece, n));
      }
      if (part.piece == Piece::kBody) {
        // The base body under the armour: "body00" in the field, "000" in battle.
        field.Add("body00", "png", FieldPicture(look, Piece::kBase, 0));
        AddModeSheets(field, look, false);
        AddModeSheets(battle, look, true);
      }
      tree.AddFile(root + "charafld/" + part.field, field.Bytes());
      tree.AddFile(root + "charabtl/" + part.battle, battle.Bytes());
    }
    // Special looks (part number 105): a field and a battle picture each.
    ContainerWriter special;
    for (const PartPack& part : kPacks) {
      if (part.piece == Piece::kRide) continue;
      special.Add(Name("fld%s%02d", part.name, 5), "png", FieldPicture(look, part.piece, 105));
      special.Add(Name("btl%s%02d", part.name, 5), "png", BattlePicture(look, part.piece, 105));
    }
    tree.AddFile(root + "charafld/" + kSpecialFile, special.Bytes());
    tree.AddFile(root + "charafld/" + kRideSheetFile, RideSheet());
  }
}

void AddSamplePlayerPartRows(TableWriter& list) {
  auto row = [](uint32_t slot, const char* file, uint32_t flags = TEX_LIST::kPackedBit) {
    TEX_LIST r{};
    r.slotAndFlags = static_cast<int32_t>(slot | flags);
    SetText(r.folder, kFieldFolder);
    SetText(r.file, file);
    return r;
  };
  for (const PartPack& part : kPacks) list.AddRecord(row(static_cast<uint32_t>(part.fieldSlot), part.field));
  list.AddRecord(row(kSpecialSlot, kSpecialFile));
  list.AddRecord(row(kRideSlot, kRideSheetFile, 0));
}

}  // namespace hgtools
