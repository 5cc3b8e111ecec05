// The companion: a general character set up from its character-table row, keeping its own status block.
#include "world/chars/CCharFriend.h"

#include <algorithm>
#include <iterator>

#include "runtime/draw/CDrawTex.h"

CCharFriend::CCharFriend() = default;

CCharFriend::~CCharFriend() = default;

void CCharFriend::Init(int32_t a, uint32_t b, const OBJECT_TBL* characterRow, CCscvTable* characterTable) {
  // An empty row leaves the companion as it was; its fields would be read as garbage otherwise.
  if (characterRow == nullptr || characterRow->id == -1) return;
  SetRow(characterRow);
  SetName(characterRow->name);

  // The status block is built in the attributes and kept as the companion's own copy.
  MakeAttributes(characterRow);
  std::copy(std::begin(attributes), std::end(attributes), status);

  frameCount = 2.0f;
  ReleaseSprite();  // set up again: the old drawable goes back to the pool
  sprite = CreateSprite(characterRow, a, b);
  if (sprite != nullptr) sprite->packet.kind = DrawPacket::kWorldOutlined;
  frameLength = static_cast<float>(characterRow->frameLength);

  actionTable = characterTable;
  actionRecords = ActionRows(characterTable, &actionCount);

  SetActions(characterRow->actions);
  SetupHitBox();
}
