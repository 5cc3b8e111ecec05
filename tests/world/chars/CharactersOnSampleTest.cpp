// The sample characters in the running game: their tables load with their checks, their sprites come from the sample
// monster sheet, and their programs show the sample string list's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/support/HeadlessGame.h"
#include "tests/world/chars/FakeDoriPorts.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"
#include "world/chars/CharSprites.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace characters_on_sample_test {
namespace {

using namespace charstest;

TEST(CharactersOnSample, TheSampleCharactersSetUpDrawAndSpeakInTheRunningGame) {
  hgtest::HeadlessOptions options;
  options.renderer = compat::d3d9::RendererKind::None;
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Frame());
  Global* global = Global::GetInstance();

  // The hero mode's texture list brings the monster sheet; the battle builds its cells.
  ASSERT_TRUE(global->LoadTexList(1));
  BuildAllCats(hgtools::kSampleMonsterSheetSlot);

  CCscvTable objects;
  CCscvTable actions;
  ASSERT_TRUE(LoadObjectTable(&objects));
  ASSERT_TRUE(LoadActionPatternTable(&actions));
  int32_t rowCount = 0;
  const OBJECT_TBL* rows = ObjectRows(&objects, &rowCount);
  ASSERT_GE(rowCount, 6);
  int32_t recordCount = 0;
  const ActionRecord* records = ActionRows(&actions, &recordCount);
  ASSERT_GT(recordCount, 0);

  FakeQuestRoot* root = InstallQuestRoot(*global);
  FakeBattle battle;
  battle.AddEntry(2);
  FakeBuffHero hero;
  battle.player.character = &hero;
  {
    std::vector<std::unique_ptr<CGeneralChar>> characters;
    for (int32_t i = 0; i < rowCount; ++i) {
      SCOPED_TRACE(rows[i].name);
      auto character = std::make_unique<CGeneralChar>();
      character->Init(0, 0x7C000000u, &rows[i], &actions);
      ASSERT_NE(character->GetSprite(), nullptr);
      const int32_t texture = character->GetSprite()->packet.textureId;
      EXPECT_GT(TextureRect(texture).width, 0.0f) << "the row's cell is on the sheet";
      // Every action a row names, and every record a program goes on to, exists.
      for (int32_t id : rows[i].actions) {
        if (id != -1) {
          EXPECT_GE(character->FindAction(id), 0) << id;
        }
      }
      characters.push_back(std::move(character));
    }
    for (int32_t r = 0; r < recordCount; ++r) {
      for (int p : {6, 7, 8}) {
        const int32_t id = records[r].p[p];
        if (records[r].type != 1 && id != -1 && (records[r].type == 0 || p != 6)) {
          EXPECT_GE(characters[0]->FindAction(id), 0) << records[r].actionId << " p" << p;
        }
      }
    }

    // A defeated slime reports itself through the message log.
    CGeneralChar& slime = *characters[0];
    DoriBattleObject object;
    object.inUse = true;
    object.character = &slime;
    slime.RunActionSlot(&object, &battle.player, &battle, 2);
    ASSERT_FALSE(root->messages.empty());
    EXPECT_EQ(root->messages[0].text, "Slime was defeated!");

    // The chest's find is named by the sample string list, the item's name copied as it stands.
    CCscvTable items;
    ASSERT_TRUE(LoadItemTable(items, {"%n Coin", "Herb"}));
    root->state.itemTable = &items;
    root->messages.clear();
    CGeneralChar& chest = *characters[3];
    DoriBattleObject chestObject;
    chestObject.inUse = true;
    chestObject.character = &chest;
    EXPECT_EQ(chest.RunActionSlot(&chestObject, &battle.player, &battle, 1), 1);
    ASSERT_EQ(root->messages.size(), 2u);
    EXPECT_EQ(root->messages[1].text, "Obtained %n Coin.");
    EXPECT_EQ(chestObject.state, 3);
  }
  EXPECT_EQ(game.LogCount("OBJECT_TBL"), 0u);
  EXPECT_EQ(game.LogCount("ACTION_PATTERN"), 0u);
}

}  // namespace
}  // namespace characters_on_sample_test
