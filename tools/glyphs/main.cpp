// glyphs: writes the glyph table and the built-in glyph widths of the runtime from the character list below and the packaged fonts.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "compat/win32/ShiftJis.h"
#include "runtime/text/GlyphTable.h"
#include "tools/glyphs/GlyphRaster.h"

namespace {

struct CharacterGroup {
  const char* what;
  bool narrow;
  const char* characters;  // UTF-8
};

// Cell order of the glyph pages. The Latin letters come first so that the
// European languages find theirs in the first tiles.
constexpr CharacterGroup kGroups[] = {
    {"full-width ASCII", true,
     "！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
     "［＼］＾＿‘ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～"},
    {"European letters", true,
     "ÀÁÂÄÆÇÈÉÊËÌÍÎÏÑÒÓÔÖÙÚÛÜŒßàáâäæçèéêëìíîïñòóôöùúûüÿœ¡¿«»ªº€·“–´¨"},
    {"hiragana", false,
     "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬねの"
     "はばぱひびぴふぶぷへべぺほぼぽまみむめもゃやゅゆょよらりるれろゎわゐゑをん゛゜ゝゞ"},
    {"katakana", false,
     "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノ"
     "ハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロヮワヰヱヲンヴヵヶヽヾ"},
    {"symbols", false,
     "、。・ー―‐…‥「」『』【】〈〉《》〔〕々〆〇〃±×÷≠≦≧∞∴♂♀°′″℃￥￠￡§☆★○●◎◇◆□■△▲▽▼※〒→←↑↓♪"
     "①②③④⑤⑥⑦⑧⑨⑩"},
    // The face buttons of a game pad, shown for the symbols of the other pad.
    {"pad buttons", false, "ⓐⓑⓧⓨ"},
    {"kanji", false,
     // Taught first at school.
     "一右雨円王音下火花学気九休玉金空月犬見五口校左三山子四糸字耳七車手十出女小上森人水正生青夕石赤千川先早草足村大男"
     "中町天田土二日入年白八百文木本名目立力林六引羽雲園遠何科夏家歌画回会海絵外角楽活間丸岩顔記帰魚京強教近兄形計元言"
     "原戸古午後語工公広交光考行高黄合谷国黒今才細作算止市矢姉思紙寺自時室社弱首秋週春書少場色食心新親図数西声星晴切雪"
     "船線前組走多太体台地池知茶昼長鳥朝直通弟店点電刀冬当東答頭同道読内南肉馬売買半番父風分聞米歩母方北毎妹万明鳴毛門"
     "夜野友用曜来里理話悪安暗医委意育員院飲運泳駅央横屋温化荷界開階寒感漢館岸起期客究急級宮球去橋業曲局銀区苦具君係軽"
     "血決研庫湖向幸港号根祭仕死使始指次事持式実写者主守取酒受拾終習集住重宿所暑助消商勝乗植申身神真深進世整昔全相送想"
     "息速族他打対待代第題短談着注丁帳調追定庭鉄転都度投島湯登等動童農波配倍箱発反坂板皮悲美氷表秒病品負部服福物平返勉"
     "放味命面問役薬由有遊予洋葉陽様落流旅両緑列練路和愛案以衣位囲印英栄億加果貨課改械害街各覚完官管関観願希季紀喜旗器"
     "機議求泣救給挙共協鏡競極軍型景芸欠結建健験固功好候航康告差最材昨札殺察参産散残士氏史司試児治辞失借種周祝順初松笑"
     "唱焼象照賞信成省清静席積折節説浅戦選然争倉束側続卒帯隊達単置仲低底停的典伝徒努灯堂働特得毒熱念敗飯飛費必票標不夫"
     "付府副粉兵別辺変便包法望牧末満未民無約勇要養浴利陸良料量輪類令冷例歴連老労録"
     // Quests, battles, menus and messages.
     "魔姫騎剣盾鎧兜撃襲討敵獲値宝扉鍵洞窟塔砦盗賊竜龍獣霊呪封聖闇炎雷癒蘇召喚罠援護衛撤退逃避即闘滅倒傷攻防御術技能効"
     "装備捨購替換択了押戻確認削除保存込設難易普況状態個枚匹層隠探索冒険城武銅鋼珠輝影夢幻雄妃皇帝邪鬼妖精亡墓骨魂率増"
     "減復麻痺眠混乱伐破壊斬射槍杖斧靴腕胴降将晩制限績段項示操離移跳捕渡与奪迷届忘頼再挑修鍛私僕俺我彼誰若娘更称額価格"
     "支払販歳縦描構造奏鑑履警接募検招断遅勢宣誓祈賢師蛇翼爪牙尾穴殿壁財布罪脱証謎解秘密窓霧嵐虹刻瞬永久奥裏怒恐驚哀孤"
     "独暴沈黙療耐性属吸収報拡"},
    // The name-entry keyboard's marks of the European tables, and the menu cursor.
    {"keyboard marks", false, "≫ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩ⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳∫∬"},
};

std::string Convert(const char* to, std::string_view utf8) {
  iconv_t handle = iconv_open(to, "UTF-8");
  if (handle == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(utf8.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
  // JIS X 0213 holds back a letter that a combining mark could follow.
  if (result != size_t(-1)) result = iconv(handle, nullptr, nullptr, &outPtr, &outLeft);
  iconv_close(handle);
  if (result == size_t(-1) || inLeft != 0) return {};
  out.resize(out.size() - outLeft);
  return out;
}

// The game's code of one character: code page 932 where it has one, else JIS X 0213
// (the accented letters, under lead bytes 0x85 and 0x86).
uint16_t GameCode(std::string_view utf8) {
  std::string sjis = Convert("CP932", utf8);
  if (sjis.size() != 2) sjis = Convert("SHIFT_JISX0213", utf8);
  if (sjis.size() != 2) return 0;
  const auto lead = uint8_t(sjis[0]);
  const auto trail = uint8_t(sjis[1]);
  const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
  const bool trailOk = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
  return leadOk && trailOk ? uint16_t(lead << 8 | trail) : 0;
}

// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto first = uint8_t(text[i]);
    const size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    out.emplace_back(text.substr(i, length));
    i += length;
  }
  return out;
}

bool BuildTable(std::vector<GlyphEntry>& table) {
  table.assign(glyphs::kEntries, GlyphEntry{});
  std::set<uint16_t> seen;
  int next = 0;
  for (const CharacterGroup& group : kGroups) {
    int added = 0;
    for (const std::string& character : Characters(group.characters)) {
      const uint16_t code = GameCode(character);
      if (code == 0) {
        std::fprintf(stderr, "glyphs: %s has no code the text layout takes\n", character.c_str());
        return false;
      }
      if (!seen.insert(code).second) continue;  // listed twice
      while (next < glyphs::kEntries && glyphs::IsPlaceholderCell(next)) ++next;
      if (next >= glyphs::kEntries) {
        std::fprintf(stderr, "glyphs: the table is full at %s of the %s\n", character.c_str(), group.what);
        return false;
      }
      const std::u16string wide = compat::win32::Utf8ToUtf16(character);
      table[next++] = GlyphEntry{code, wide.size() == 1 ? wide[0] : u'?', uint8_t(group.narrow ? 1 : 0)};
      ++added;
    }
    std::printf("glyphs: %-18s %4d characters\n", group.what, added);
  }
  std::printf("glyphs: %d of %d cells hold a character\n", int(seen.size()), glyphs::kEntries);
  return true;
}

// The proportional widths: the first two pages of the new look (regular and
// bold) on 256-texel tiles; the tiles past them keep their whole cells.
bool BuildWidths(const std::vector<GlyphEntry>& table, std::vector<GlyphWidth>& widths) {
  widths.assign(glyphs::kWidthPairs, GlyphWidth{0, glyphs::kLargeCell});
  for (int page = 0; page < 2; ++page) {
    auto raster = hgtools::GlyphRaster::Open(glyphs::kLargeCell, page == 1);
    if (raster == nullptr) return false;
    for (int tile = 0; tile < glyphs::kPageTiles; ++tile) {
      for (int row = 0; row < glyphs::kTileCells; ++row) {
        for (int column = 0; column < glyphs::kTileCells; ++column) {
          const int entry = glyphs::EntryAt(tile, column, row);
          if (entry < 0 || table[entry].code == 0) continue;
          const int pair = ((page * glyphs::kPageTiles + tile) * glyphs::kTileCells + row) * glyphs::kTileCells + column;
          widths[pair] = raster->Draw(table[entry]).box;
        }
      }
    }
  }
  return true;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glyphs <source folder>\n");
    return 2;
  }
  std::vector<GlyphEntry> table;
  std::vector<GlyphWidth> widths;
  if (!BuildTable(table) || !BuildWidths(table, widths)) return 1;

  std::ostringstream entries;
  entries << "// The glyph table's entries in cell order: code, character, narrow flag (written by tools/glyphs).\n";
  for (int i = 0; i < glyphs::kEntries; ++i) {
    const GlyphEntry& e = table[i];
    entries << "{" << Hex(e.code, 4) << ", " << Hex(e.unicode, 4) << ", " << int(e.narrow) << "},"
            << ((i + 1) % 6 == 0 ? "\n" : " ");
  }
  entries << "\n";

  std::ostringstream pairs;
  pairs << "// The built-in (left, width) pairs of the glyph tiles, 64 per tile (written by tools/glyphs).\n";
  for (int i = 0; i < glyphs::kWidthPairs; ++i) {
    pairs << "{" << widths[i].left << ", " << widths[i].width << "}," << ((i + 1) % 8 == 0 ? "\n" : " ");
  }

  const std::string folder = std::string(argv[1]) + "/runtime/text/";
  if (!Write(folder + "GlyphTableData.inc", entries.str()) || !Write(folder + "GlyphWidthData.inc", pairs.str())) {
    std::fprintf(stderr, "glyphs: cannot write under %s\n", folder.c_str());
    return 1;
  }
  std::printf("glyphs: table and widths written under %s\n", folder.c_str());
  return 0;
}
