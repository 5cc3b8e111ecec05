// The sample UI designs: the design list, a design table holding every node kind and event, and the music player's control design.
#include <string>

#include "tools/sample/SampleTree.h"
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/sample/SampleColours.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kSample = "SampleDesign";
constexpr const char* kSelfParented = "SampleSelfParented";
constexpr const char* kMusicPlayer = "MusicPlayer_Control";

// A design of every node kind, authored so that it reads the same in both
// layouts: the scene base's Step00/Back01, the yes/no and column cursors'
// nodes, and event nodes of each kind.
void AddSampleDesign(UIDesignTableWriter& table) {
  table.AddRoot(kSample, kUIKindOffset, {"0|0|0", "1", "0"});
  table.AddChild(kSample, "Frame", kUIKindWindow, {"0", "40|40|100", "12", "6", kWhiteField});
  table.AddChild(kSample, "Title", kUIKindFont, {"16|8|1", "100", kWhiteField, "Sample", "-"});
  table.AddChild(kSample, "Icon", kUIKindTex, {"SystemUI_base.bmp", "0|32|2", "0|0|32|32", "0|0|32|32", kWhiteField});
  table.AddChild(kSample, "Chime", kUIKindSound, {});
  table.AddChild(kSample, "Shift", kUIKindOffset, {"8|8|0", "1", "1"});
  table.AddChild(kSample, "Spinner", kUIKindAnime, {"addUI.png", "64|32|3", "UI_Loop", "1.0", kWhiteField});
  table.AddChild(kSample, "Spark", kUIKindEffect, {"96|32|0", "3"});
  table.AddChild(kSample, "Hook", kUIKindCall, {"OnSampleHook"});
  table.AddChild(kSample, "Slide", kUIKindMove, {});
  table.AddChild(kSample, "Anchor", kUIKindAnchor, {"120|40|0"});
  table.AddChild(kSample, "Yes", kUIKindFont, {"16|64|1", "100", kWhiteField, "Yes", "-"});
  table.AddChild(kSample, "No", kUIKindFont, {"16|88|1", "100", kWhiteField, "No", "-"});
  table.AddChild(kSample, "Cursor", kUIKindTex,
                 {"SystemUI_base.bmp", "0|64|3", "0|0|16|16", "32|0|16|16", kWhiteField});
  table.AddChild(kSample, "Column00", kUIKindFont, {"16|112|1", "100", kWhiteField, "First", "-"}, 10);
  table.AddChild(kSample, "Column01", kUIKindFont, {"16|136|1", "100", kWhiteField, "Second", "-"}, 11);
  // Events: shown on opening, steps of the scene base, and a closing fade.
  table.AddChild(kSample, "OpenWindow", kUIKindEvent, {"Draw", "Icon"});
  table.AddChild(kSample, "Step00", kUIKindEvent, {"Out", "Icon"});
  table.AddChild(kSample, "Back01", kUIKindEvent, {"Draw", "Icon"});
  table.AddChild(kSample, "Step01", kUIKindEvent, {"Close"});
  table.AddChild(kSample, "Close", kUIKindEvent, {"Close", "0|0|0|255", "10"});
  table.AddChild(kSample, "FadeIn", kUIKindEvent, {"Fade", "IN", "0|0|0|255", "30", "Hook"});
  table.AddChild(kSample, "Count", kUIKindEvent, {"Call", kSample, "1"});
  table.AddChild(kSample, "Message", kUIKindEvent, {"Mes", kSample, "2"});
  table.AddChild(kSample, "Keep", kUIKindEvent, {"Lock"});
  table.AddChild(kSample, "Release", kUIKindEvent, {"Unlock"});
  table.AddChild(kSample, "Rise", kUIKindEvent, {"Up", kSample});
  table.AddChild(kSample, "Column", kUIKindEvent, {"WarkNum", kSample, "Column00", "12"});
  table.AddChild(kSample, "OpenPlayer", kUIKindEvent, {"Open", kMusicPlayer});
  table.AddChild(kSample, "Unnamed", kUIKindEvent, {"NoSuchEvent", kSample});

  // A design naming itself as its parent: the child placed before it is in
  // no reachable chain, the one after it is.
  table.AddWithParent(table.NextId() + 1, "Lost", kUIKindFont, {"0|0|0", "100", kWhiteField, "Lost", "-"});
  table.AddRoot(kSelfParented, kUIKindOffset, {"0|0|0", "1", "0"}, 0, true);
  table.AddChild(kSelfParented, "Kept", kUIKindFont, {"0|0|0", "100", kWhiteField, "Kept", "-"});
}

// The music player's overlay, authored for the 480 x 270 layout: a frame
// that opens the player's panel and its ten-row list, shown and hidden by
// DrawOn and DrawOff.
void AddMusicPlayerDesign(UIDesignTableWriter& table) {
  constexpr const char* kPlayer = "MusicPlayer";
  constexpr const char* kList = "MusicList";
  table.AddRoot(kMusicPlayer, kUIKindOffset, {"0|0|0", "1", "0"});
  table.AddChild(kMusicPlayer, "PlayerFrame", kUIKindWindow, {"0", "16|4|8", "28", "16", kWhiteField});
  table.AddChild(kMusicPlayer, "OpenWindow", kUIKindEvent, {"Open", kPlayer, kList});
  table.AddChild(kMusicPlayer, "DrawOn", kUIKindEvent, {"Draw", "PlayerFrame", kPlayer, kList});
  table.AddChild(kMusicPlayer, "DrawOff", kUIKindEvent, {"Out", "PlayerFrame", kPlayer, kList});

  // The panel: a heading, the playing track's two lines, five buttons (play,
  // next, shuffle, repeat, previous) with their captions and a lamp under each.
  table.AddRoot(kPlayer, kUIKindOffset, {"32|200|9", "1", "0"});
  table.AddChild(kPlayer, "Heading", kUIKindFont, {"8|-176|0", "100", kWhiteField, "Music", "-"});
  table.AddChild(kPlayer, "font", kUIKindFont, {"0|0|0", "100", kWhiteField, "-", "-"}, 0);
  table.AddChild(kPlayer, "font", kUIKindFont, {"0|14|0", "100", kWhiteField, "-", "-"}, 1);
  constexpr const char* kCaptions[] = {"Play", "Next", "Shuffle", "Repeat", "Back"};
  for (int32_t button = 0; button < 5; ++button) {
    const std::string at = std::to_string(240 + 40 * button) + "|";
    table.AddChild(kPlayer, "Button", kUIKindTex, {"-", at + "0|0", "0|0|36|16", "0|0|36|16", kWhiteField}, button);
    table.AddChild(kPlayer, "Caption", kUIKindFont, {at + "2|1", "100", "0|0|0|255", kCaptions[button], "-"});
    table.AddChild(kPlayer, "Switch", kUIKindTex, {"-", at + "20|0", "14|0|8|4", "0|0|8|4", kWhiteField}, button);
  }
  // The ten rows, each on a dark backdrop.
  table.AddRoot(kList, kUIKindOffset, {"40|44|9", "1", "0"});
  for (int32_t row = 0; row < 10; ++row) {
    const std::string y = std::to_string(15 * row) + "|";
    table.AddChild(kList, "Back", kUIKindTex, {"-", "0|" + y + "0", "0|0|96|14", "0|0|96|14", kWhiteField});
    table.AddChild(kList, "font", kUIKindFont, {"4|" + y + "1", "100", kWhiteField, "-", "-"}, row);
  }
}

}  // namespace

void BuildSampleDesigns(SampleTree& tree) {
  UIDesignTableWriter sample;
  AddSampleDesign(sample);
  UIDesignTableWriter player;
  AddMusicPlayerDesign(player);
  tree.AddGlobalTable("UI_Sample.dat", sample.Bytes());
  tree.AddGlobalTable("UI_MusicPlayer.dat", player.Bytes());
  tree.AddGlobalTable(kSampleDoriDesignFile, SampleDoriDesigns());
  tree.AddGlobalTable(LIST_UI_DESIGN::kFileName, UIDesignListWriter()
                                                         .Add("UI_Sample.dat")
                                                         .Add("UI_MusicPlayer.dat")
                                                         .Add(kSampleGalleryDesignFile)
                                                         .Add("UI_Staffroll.dat")
                                                         .Add(kSampleDoriDesignFile)
                                                         .Add(kSampleSatanSelectDesignFile)
                                                         .Add(kSampleSatanRootDesignFile)
                                                         .Add(kSampleSatanBattleDesignFile)
                                                         .Add(kSampleSatanSummonDesignFile)
                                                         .Add(kSampleSatanEventDesignFile)
                                                         .Add(kSampleKnightBattleDesignFile)
                                                         .Add(kSampleKnightEventDesignFile)
                                                         .Add(kSampleKnightSceneDesignFile)
                                                         .Add(kSampleKnightTrapDesignFile)
                                                         .Add(kSampleKnightResultDesignFile)
                                                         .Add(kSamplePrincessDesignFile)
                                                         .Add(kSampleVersusDesignFile)
                                                         .Bytes());
}

}  // namespace hgtools
