// Sample language text tables: every index the game reads, with a few texts worded.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/sample/SampleMessageTexts.h"
#include "tools/sample/SampleSystemUI.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/TextTableWriter.h"

namespace hgtools {
namespace {

constexpr int kTextCount = 420;

struct KnownText {
  int index;
  const char* text;
};

constexpr KnownText kKnownTexts[] = {
    {0, "Press any key"},
    {219, "Level up!"},
    // The battle's contact lines: (name, damage), (name), (damage, name).
    {213, "%s takes %d damage!"},
    {214, "%s strikes!"},
    {215, "%d damage to the %s!"},
    {345, "Traveller"},
    // The start menu: row labels, then their descriptions.
    {4, "Single play"},
    {5, "Online play"},
    {6, "Leaderboards"},
    {8, "Options"},
    {10, "Quit"},
    {12, "Change look"},
    {13, "Play on your own."},
    {14, "Race up to three friends over the network."},
    {15, "See the best times of every stage."},
    {17, "Sound, controls and how to play."},
    {19, "Close the game."},
    {21, "Switch to the classic look."},
    {22, "Switch to the standard look."},
    // The mode select: the hero quest and the two extra quests, then their descriptions.
    {24, "Hero quest"},
    {25, "Long quest"},
    {26, "Short quest"},
    {30, "Beat the evil lord before time runs out."},
    {31, "Every stage in one long run."},
    {32, "A short run against the clock."},
    {272, "Normal"},
    {273, "Hard"},
    {339, "Evil lord"},
    {340, "Princess"},
    {341, "Knight"},
    {342, "Summon monsters and take the forts."},
    {343, "Lead the princess and her knights."},
    {344, "Guard the sage while he chants."},
    {361, "Enemies and time as usual."},
    {362, "Stronger enemies; no ghost race."},
    // The leaderboard pages (4, 5 and 6, 272 and 273 are shared with the start menu):
    // the view tabs, the column and panel titles, the ranked boards, loading and the empty pages.
    {132, "Friends"},
    {133, "Around me"},
    {134, "Top scores"},
    {231, "Clear time"},
    {234, "Rank"},
    {269, "Level"},
    {278, "Wins this week"},
    {284, "Evil lord of the week"},
    {287, "Lowest level"},
    {288, "Most gold"},
    {289, "Fewest steps"},
    {290, "Clears"},
    {291, "Towns ruined"},
    {292, "Gold given"},
    {293, "Level-ups"},
    {295, "Loading"},
    {333, "Wins"},
    {334, "Rivals beaten"},
    {338, "Online wins"},
    {368, "No friend has a score here yet."},
    {369, "You have no score on this board yet."},
    {370, "No scores on this board yet."},
    {371, "Name"},
    // The options menu's rows, the sound page and the key configuration.
    {135, "How to play"},
    {136, "Controls"},
    // The options row that opens the settings, and the key configuration's way back to them.
    {137, "Settings"},
    {150, "Music volume"},
    {151, "Effects volume"},
    {332, "Restore defaults"},
    {336, "Credits"},
    {401, "Key configuration"},
    {412, "Button"},
    {413, "Enter"},
    {414, "Space"},
    {415, "Trigger"},
    // The title's two start choices.
    {1, "New game"},
    {2, "Continue"},
    // The stage-ready panel: start, status, the ghost race switch and its state.
    {255, "Start"},
    {256, "Status"},
    {243, "Ghost race"},
    {118, "On"},
    {119, "Off"},
    // The world map's information box.
    {254, "Stage"},
    {220, "Not cleared"},
    {235, "Best time"},
    {244, "Equipment found"},
    {245, "Items found"},
    {246, "Treasure found"},
    {247, "Not yet"},
    // The field's ghost notice, before the seconds left in the ghost's run.
    {242, "Ghost finishes in"},
    // The town's entry panel: its third row names the dash key held in the street.
    {147, "Dash"},
    // The pause menu's message-log row and its question before leaving the stage.
    {265, "Message log"},
    {169, "World map"},
    {257, "Return to the world map?"},
    {328, "Return to the title screen?"},
    // The pause menu's equipment page: the six status rows.
    {259, "Attack"},
    {260, "Defence"},
    {261, "Speed"},
    {262, "Weight"},
    {263, "Accuracy"},
    {264, "Evasion"},
    // The stage result.
    {229, "Stage clear!"},
    {268, "Level"},
    {286, "Lv"},
    {232, "Gold"},
    // The game over's second row for the hero.
    {365, "Back to the world map"},
    // The total result's caption.
    {351, "Your journey's result"},
    // The notice page 78 stands in for.
    {177, "This cannot be chosen in this version."},
    // The knight's button guide (the dash key's word is 147 above), and the naming prompt.
    {403, "Tackle"},
    {404, "Call"},
    {405, "Throw"},
    {406, "Lift"},
    {407, "Name your knight"},
    {408, "Use"},
    // The knight's world map: the best time's label and the prompts of its
    // direction keys; their trailing spaces leave room for the direction
    // glyph that stands left of the next prompt.
    {409, "Best time"},
    {410, "Stage  "},
    {225, "Continent  "},
    // The trap-making night's prompts.
    {402, "Choose"},
    {411, "Make"},
    // The versus screens: a player's state, the rule rows and their two
    // total-time choices, and the game over's two lines.
    {81, "Racing"},
    {82, "Left"},
    {112, "Total time"},
    {113, "Ruin"},
    {114, "Player fights"},
    {115, "Sold out"},
    {116, "Short"},
    {117, "Long"},
    {130, "Time is up!"},
    {131, "Nobody reached the goal."},
    {389, "Watching"},
};

std::string TextOf(int index, const char* language) {
  for (int i = 0; i < 6; ++i) {
    if (std::string_view(language) != SampleTree::kLanguages[i]) continue;
    if (auto own = SystemUIText(index, i)) return *own;
  }
  const auto worded = [language](std::string text) {
    return language[0] == 'e' ? text : text + " (" + language + ")";
  };
  // Where the name comes before the damage, the line says it so.
  const std::string_view lang(language);
  if (index == 215 && (lang == "jpn" || lang == "gmn")) return worded("The %s took %d damage!");
  for (const KnownText& known : kKnownTexts) {
    if (known.index == index) return worded(known.text);
  }
  if (auto page = MessagePageText(index)) return worded(*page);
  char text[32];
  std::snprintf(text, sizeof text, "%s text %03d", language, index);
  return text;
}

}  // namespace

void BuildSampleTexts(SampleTree& tree) {
  for (const char* language : SampleTree::kLanguages) {
    TextTableWriter table;
    for (int index = 0; index < kTextCount; ++index) table.Add(TextOf(index, language));
    tree.AddFile(std::string("res/Text/TextTable_") + language + ".bin", table.Bytes());
  }
}

}  // namespace hgtools
