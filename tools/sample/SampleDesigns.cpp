// The sample UI designs: the design list, a design table holding every node kind and event, and the music player's control design.
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kSample = "SampleDesign";
constexpr const char* kSelfParented = "SampleSelfParented";
constexpr const char* kMusicPlayer = "MusicPlayer_Control";
constexpr const char* kWhite = "255|255|255|255";

// A design of every node kind, authored so that it reads the same in both
// layouts: the scene base's Step00/Back01, the yes/no and column cursors'
// nodes, and event nodes of each kind.
void AddSampleDesign(UIDesignTableWriter& table) {
  table.AddRoot(kSample, kUIKindOffset, {"0|0|0", "1", "0"});
  table.AddChild(kSample, "Frame", kUIKindWindow, {"0", "40|40|100", "12", "6", kWhite});
  table.AddChild(kSample, "Title", kUIKindFont, {"16|8|1", "100", kWhite, "Sample", "-"});
  table.AddChild(kSample, "Icon", kUIKindTex, {"SystemUI_base.bmp", "0|32|2", "0|0|32|32", "0|0|32|32", kWhite});
  table.AddChild(kSample, "Chime", kUIKindSound, {});
  table.AddChild(kSample, "Shift", kUIKindOffset, {"8|8|0", "1", "1"});
  table.AddChild(kSample, "Spinner", kUIKindAnime, {"addUI.png", "64|32|3", "UI_Loop", "1.0", kWhite});
  table.AddChild(kSample, "Spark", kUIKindEffect, {"96|32|0", "3"});
  table.AddChild(kSample, "Hook", kUIKindCall, {"OnSampleHook"});
  table.AddChild(kSample, "Slide", kUIKindMove, {});
  table.AddChild(kSample, "Anchor", kUIKindAnchor, {"120|40|0"});
  table.AddChild(kSample, "Yes", kUIKindFont, {"16|64|1", "100", kWhite, "Yes", "-"});
  table.AddChild(kSample, "No", kUIKindFont, {"16|88|1", "100", kWhite, "No", "-"});
  table.AddChild(kSample, "Cursor", kUIKindTex, {"SystemUI_base.bmp", "0|64|3", "0|0|16|16", "32|0|16|16", kWhite});
  table.AddChild(kSample, "Column00", kUIKindFont, {"16|112|1", "100", kWhite, "First", "-"}, 10);
  table.AddChild(kSample, "Column01", kUIKindFont, {"16|136|1", "100", kWhite, "Second", "-"}, 11);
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
  table.AddWithParent(table.NextId() + 1, "Lost", kUIKindFont, {"0|0|0", "100", kWhite, "Lost", "-"});
  table.AddRoot(kSelfParented, kUIKindOffset, {"0|0|0", "1", "0"}, 0, true);
  table.AddChild(kSelfParented, "Kept", kUIKindFont, {"0|0|0", "100", kWhite, "Kept", "-"});
}

// The music player's overlay fires DrawOn and DrawOff into this design.
void AddMusicPlayerDesign(UIDesignTableWriter& table) {
  table.AddRoot(kMusicPlayer, kUIKindOffset, {"0|0|0", "1", "0"});
  table.AddChild(kMusicPlayer, "PlayerFrame", kUIKindWindow, {"0", "640|560|200", "16", "3", kWhite});
  table.AddChild(kMusicPlayer, "PlayerTitle", kUIKindFont, {"0|0|1", "100", kWhite, "Music", "-"});
  table.AddChild(kMusicPlayer, "DrawOn", kUIKindEvent, {"Draw", "PlayerFrame"});
  table.AddChild(kMusicPlayer, "DrawOff", kUIKindEvent, {"Out", "PlayerFrame"});
}

}  // namespace

void BuildSampleDesigns(SampleTree& tree) {
  UIDesignTableWriter sample;
  AddSampleDesign(sample);
  UIDesignTableWriter player;
  AddMusicPlayerDesign(player);
  tree.AddGlobalTable("UI_Sample.dat", sample.Bytes());
  tree.AddGlobalTable("UI_MusicPlayer.dat", player.Bytes());
  UIDesignListWriter list;
  list.Add("UI_Sample.dat").Add("UI_MusicPlayer.dat");
  list.Add("UI_Staffroll.dat");
  tree.AddGlobalTable(LIST_UI_DESIGN::kFileName, list.Bytes());
}

}  // namespace hgtools
