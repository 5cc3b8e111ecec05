// Sample system UI sheet and texts.
#include "tools/sample/SampleSystemUI.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "platform/graphics/Colours.h"
#include "runtime/text/GameText.h"
#include "tools/sample/SampleColours.h"

namespace hgtools {
namespace {

constexpr int32_t kCell = 32;  // a part's cell on the sheet (16 half-size pixels, doubled)

// 3 x 5 pixel digits and letters, rows top to bottom, bit 2 the left column.
struct Glyph5 {
  char c;
  uint8_t rows[5];
};
constexpr Glyph5 kFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'C', {7, 4, 4, 4, 7}},
    {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'L', {4, 4, 4, 4, 7}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {7, 5, 5, 7, 1}}, {'R', {6, 5, 6, 5, 5}}, {'S', {7, 4, 7, 1, 7}}, {'X', {5, 5, 2, 5, 5}},
    {'Z', {7, 1, 2, 4, 7}}, {'?', {7, 1, 2, 0, 2}}, {':', {0, 2, 0, 2, 0}}, {'-', {0, 0, 7, 0, 0}},
    {',', {0, 0, 0, 2, 4}}, {'V', {5, 5, 5, 5, 2}}, {'H', {5, 5, 7, 5, 5}}, {'G', {7, 4, 5, 5, 7}},
    {'/', {1, 1, 2, 4, 4}},
};

void DrawChar(ImageWriter& sheet, char c, int32_t x, int32_t y, int32_t scale, uint32_t colour) {
  for (const Glyph5& glyph : kFont) {
    if (glyph.c != c) continue;
    for (int32_t row = 0; row < 5; ++row) {
      for (int32_t column = 0; column < 3; ++column) {
        if ((glyph.rows[row] >> (2 - column) & 1) != 0) {
          sheet.Fill(x + column * scale, y + row * scale, scale, scale, colour);
        }
      }
    }
  }
}

// A button: a filled square with a light rim and its letter.
void DrawButton(ImageWriter& sheet, int32_t x, int32_t y, char letter, uint32_t colour) {
  sheet.Fill(x + 2, y + 2, kCell - 4, kCell - 4, kLightInk);
  sheet.Fill(x + 4, y + 4, kCell - 8, kCell - 8, colour);
  DrawChar(sheet, letter, x + 10, y + 6, 4, colour::kWhite);
}

// One of the nine parts of a window style: the frame on the sides the part
// lies on, the body inside.
void DrawWindowPart(ImageWriter& sheet, int32_t x, int32_t y, int part, uint32_t body, uint32_t frame) {
  const int column = part % 3;
  const int row = part / 3;
  sheet.Fill(x, y, kCell, kCell, body);
  constexpr int32_t kEdge = 6;
  if (column == 0) sheet.Fill(x, y, kEdge, kCell, frame);
  if (column == 2) sheet.Fill(x + kCell - kEdge, y, kEdge, kCell, frame);
  if (row == 0) sheet.Fill(x, y, kCell, kEdge, frame);
  if (row == 2) sheet.Fill(x, y + kCell - kEdge, kCell, kEdge, frame);
}

// The direction glyph and the arrow drawn over it for one direction (0 up, 1 right, 2 down, 3 left; -1 none).
void DrawDirection(ImageWriter& sheet, int32_t x, int32_t y, int direction, uint32_t colour) {
  if (direction < 0) {
    sheet.Fill(x + 12, y + 2, 8, 28, 0xFF606060u);
    sheet.Fill(x + 2, y + 12, 28, 8, 0xFF606060u);
    return;
  }
  static constexpr int32_t kArms[4][4] = {{12, 2, 8, 10}, {20, 12, 10, 8}, {12, 20, 8, 10}, {2, 12, 10, 8}};
  const int32_t* arm = kArms[direction];
  sheet.Fill(x + arm[0], y + arm[1], arm[2], arm[3], colour);
}

// The marks drawn in place of a letter on the Enter and Space glyphs.
constexpr char kEnterMark = '\r';
constexpr char kSpaceMark = ' ';

// A button glyph: a filled square with a light rim and the key it names: a
// letter, a bent arrow for Enter or a bracket for Space.
void DrawKeyButton(ImageWriter& sheet, int32_t x, int32_t y, char key, uint32_t colour) {
  if (key != kEnterMark && key != kSpaceMark) {
    DrawButton(sheet, x, y, key, colour);
    return;
  }
  sheet.Fill(x + 2, y + 2, kCell - 4, kCell - 4, kLightInk);
  sheet.Fill(x + 4, y + 4, kCell - 8, kCell - 8, colour);
  if (key == kEnterMark) {
    sheet.Fill(x + 20, y + 8, 4, 12, colour::kWhite);
    sheet.Fill(x + 10, y + 18, 14, 4, colour::kWhite);
    sheet.Fill(x + 8, y + 14, 4, 12, colour::kWhite);
  } else {
    sheet.Fill(x + 7, y + 14, 3, 8, colour::kWhite);
    sheet.Fill(x + 7, y + 20, 18, 3, colour::kWhite);
    sheet.Fill(x + 22, y + 14, 3, 8, colour::kWhite);
  }
}

// Button glyph parts and the keys of the default key table they stand for:
// 37 decide (C), 36 cancel (X), 35 Z, 38 and 39 the item key (S), 44 A,
// 45 D, 46 P, 47 Space and 48 Enter; the guide's two shoulder regions are
// Q and E.
struct ButtonPart {
  int part;
  char key;
  uint32_t colour;
};
constexpr ButtonPart kButtons[] = {
    {35, 'Z', 0xFFC0A020u}, {36, 'X', 0xFFC03030u},      {37, 'C', 0xFF30A040u},      {38, 'S', 0xFF2060C0u},
    {39, 'S', 0xFF2060C0u}, {40, 'A', 0xFF606080u},      {41, 'D', 0xFF606080u},      {42, 'Q', 0xFF606080u},
    {43, 'E', 0xFF606080u}, {44, 'A', 0xFF806040u},      {45, 'D', 0xFF806040u},      {46, 'P', 0xFF408080u},
    {47, kSpaceMark, 0xFF404060u}, {48, kEnterMark, 0xFF404060u},
};

// The gold number's glyphs in one row: the digits, "G", then a blank cell.
constexpr char kGoldGlyphs[] = "0123456789G";

// A solid triangle pointing in a direction (0 up, 1 right, 2 down, 3 left)
// inside the w x h box at (x, y).
void DrawTriangle(ImageWriter& sheet, int32_t x, int32_t y, int32_t w, int32_t h, int direction, uint32_t colour) {
  const bool across = direction == 0 || direction == 2;
  const int32_t length = across ? h : w;
  const int32_t breadth = across ? w : h;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t span = std::max<int32_t>(2, breadth * (i + 1) / length);
    const int32_t from = (breadth - span) / 2;
    const int32_t at = direction == 0 || direction == 3 ? i : length - 1 - i;
    if (across) {
      sheet.Fill(x + from, y + at, span, 1, colour);
    } else {
      sheet.Fill(x + at, y + from, 1, span, colour);
    }
  }
}

// The world map's marks (sheet pixels): the route arrows at (0, 448) up,
// (48, 448) right, (0, 464) down and (32, 448) left; the route dot at
// (96, 448); a stage's icon at (64, 448), cleared at (96, 416); the
// not-cleared marker's two frames, classic at (66, 482) and (130, 482),
// 60 x 28, and new at (384, 448) and (448, 448), 64 x 64.
void DrawWorldMapMarks(ImageWriter& sheet) {
  constexpr uint32_t kArrow = 0xFFFFF0A0u;
  DrawTriangle(sheet, 0, 448, 32, 16, 0, kArrow);
  DrawTriangle(sheet, 48, 448, 16, 32, 1, kArrow);
  DrawTriangle(sheet, 0, 464, 32, 16, 2, kArrow);
  DrawTriangle(sheet, 32, 448, 16, 32, 3, kArrow);
  sheet.Fill(96 + 11, 448 + 11, 10, 10, 0xFF302010u);
  sheet.Fill(96 + 13, 448 + 13, 6, 6, 0xFFF8E8C0u);
  for (const auto& [x, y, fill] : {std::tuple{64, 448, 0xFFD04030u}, std::tuple{96, 416, 0xFFF0C020u}}) {
    sheet.Fill(x + 4, y + 4, 24, 24, 0xFF302010u);
    sheet.Fill(x + 7, y + 7, 18, 18, fill);
    sheet.Fill(x + 12, y + 12, 8, 8, 0xFFFFFFF0u);
  }
  for (int frame = 0; frame < 2; ++frame) {
    const uint32_t colour = frame == 0 ? 0xFFE04040u : 0xFFFF9060u;
    const int32_t cx = 66 + frame * 64;
    sheet.Fill(cx + 6, 482, 48, 18, 0xFF302010u);
    sheet.Fill(cx + 8, 484, 44, 14, colour);
    DrawTriangle(sheet, cx + 22, 500, 16, 8, 2, 0xFF302010u);
    DrawChar(sheet, '?', cx + 27, 485, 2, colour::kWhite);
    const int32_t nx = 384 + frame * 64;
    const int32_t lift = frame * 6;
    sheet.Fill(nx + 16, 448 + 6 - lift, 32, 32, 0xFF302010u);
    sheet.Fill(nx + 19, 448 + 9 - lift, 26, 26, colour);
    DrawTriangle(sheet, nx + 20, 448 + 38 - lift, 24, 16, 2, 0xFF302010u);
    DrawChar(sheet, '?', nx + 26, 448 + 12 - lift, 4, colour::kWhite);
  }
}

}  // namespace

ImageWriter SystemUISheet(uint32_t tint) {
  ImageWriter sheet(512, 512, 0xFF000000u);
  for (int part = 0; part < 134; ++part) {
    const int32_t x = part % 16 * kCell;
    const int32_t y = part / 16 * kCell;
    if (part <= 9) {
      DrawChar(sheet, static_cast<char>('0' + part), x + 8, y + 3, 5, colour::kWhite);
    } else if (part == 20) {
      DrawChar(sheet, ':', x + 8, y + 3, 5, colour::kWhite);
    } else if (part >= 49 && part < 85) {
      const int style = (part - 49) / 9;
      static constexpr uint32_t kFrames[4] = {0xFFE0E0E0u, 0xFFE0C060u, 0xFF80C0F0u, 0xFFC0E0A0u};
      DrawWindowPart(sheet, x, y, (part - 49) % 9, tint, kFrames[style]);
    } else if (part == 121) {
      sheet.Fill(x + 1, y + 1, kCell - 2, kCell - 2, 0xFFFF00FFu);
      DrawChar(sheet, '?', x + 8, y + 3, 5, colour::kWhite);
    } else {
      sheet.Fill(x + 1, y + 1, kCell - 2, kCell - 2, 0xFF303030u);
      sheet.Fill(x + 3, y + 3, kCell - 6, kCell - 6, tint);
    }
  }
  for (const ButtonPart& button : kButtons) {
    DrawKeyButton(sheet, button.part % 16 * kCell, button.part / 16 * kCell, button.key, button.colour);
  }
  // The guide's regions at y 320: the arrows over the direction glyph (x 128
  // up, 160 right, 192 down, 224 left), the glyph itself (256) and the two
  // shoulder buttons (288, 320).
  constexpr int32_t kGuideY = 320;
  for (int direction = 0; direction < 4; ++direction) {
    DrawDirection(sheet, 128 + direction * kCell, kGuideY, direction, 0xFFFFE040u);
  }
  DrawDirection(sheet, 256, kGuideY, -1, 0);
  DrawButton(sheet, 288, kGuideY, 'Q', 0xFF8040A0u);
  DrawButton(sheet, 320, kGuideY, 'E', 0xFF8040A0u);
  for (int i = 0; kNumberGlyphs[i] != '\0'; ++i) {
    const int32_t x = i % 9 * kNumberGlyphWidth * 2;
    const int32_t y = (kNumberGlyphTop + i / 9 * kNumberGlyphHeight) * 2;
    DrawChar(sheet, kNumberGlyphs[i], x + 3, y + 2, 3, colour::kWhite);
  }
  for (int i = 0; kGoldGlyphs[i] != '\0'; ++i) {
    DrawChar(sheet, kGoldGlyphs[i], kGoldGlyphLeft + i * kGoldGlyphWidth + 1, kGoldGlyphTop, 3, colour::kWhite);
  }
  DrawWorldMapMarks(sheet);
  return sheet;
}

void DrawPixelText(ImageWriter& image, std::string_view text, int32_t x, int32_t y, int32_t scale, uint32_t colour) {
  for (char c : text) {
    DrawChar(image, c, x, y, scale, colour);
    x += 4 * scale;
  }
}

namespace {

// English, Japanese, French, German, Italian, Spanish.
struct Worded {
  int index;
  const char* texts[6];
};

constexpr Worded kTexts[] = {
    {28, {"Save", "セーブ", "Sauver", "Speichern", "Salva", "Guardar"}},
    {69, {"Kana", "かな", "Kana", "Kana", "Kana", "Kana"}},
    {70, {"English", "英語", "Anglais", "Englisch", "Inglese", "Inglés"}},
    {71, {"Spanish", "スペイン語", "Espagnol", "Spanisch", "Spagnolo", "Español"}},
    {72, {"French", "フランス語", "Français", "Französisch", "Francese", "Francés"}},
    {73, {"German", "ドイツ語", "Allemand", "Deutsch", "Tedesco", "Alemán"}},
    {74, {"Italian", "イタリア語", "Italien", "Italienisch", "Italiano", "Italiano"}},
    {138, {"Resume", "再開", "Reprendre", "Weiter", "Riprendi", "Reanudar"}},
    {148, {"Enter", "入力", "Saisir", "Eingabe", "Inserisci", "Introducir"}},
    {160, {"Title", "タイトル", "Titre", "Titel", "Titolo", "Título"}},
    // The retry row of the pause menu and the game over, and the retry key of a failed upload.
    {168, {"Retry", "リトライ", "Réessayer", "Wiederholen", "Riprova", "Reintentar"}},
    {178, {"OK", "決定", "OK", "OK", "OK", "Aceptar"}},
    {179, {"Back", "戻る", "Retour", "Zurück", "Indietro", "Atrás"}},
    {180, {"Cancel", "キャンセル", "Annuler", "Abbrechen", "Annulla", "Cancelar"}},
    {181, {"Next", "次へ", "Suivant", "Weiter", "Avanti", "Siguiente"}},
    {182, {"Select", "選択", "Choisir", "Wählen", "Scegli", "Elegir"}},
    {183, {"Return", "戻る", "Retour", "Zurück", "Torna", "Volver"}},
    {184, {"Menu", "メニュー", "Menu", "Menü", "Menu", "Menú"}},
    {185, {"Status", "ステータス", "Statut", "Status", "Stato", "Estado"}},
    // A message's decide key, and a met entry of the world map's checklist.
    {186, {"OK", "OK", "OK", "OK", "OK", "OK"}},
    {187, {"Sort", "並べ替え", "Trier", "Sortieren", "Ordina", "Ordenar"}},
    {188, {"Info", "情報", "Infos", "Info", "Info", "Info"}},
    {189, {"Play", "再生", "Jouer", "Abspielen", "Riproduci", "Reproducir"}},
    {190, {"Close", "閉じる", "Fermer", "Schließen", "Chiudi", "Cerrar"}},
    {191, {"Confirm", "確認", "Valider", "Bestätigen", "Conferma", "Confirmar"}},
    {192, {"Change", "変更", "Changer", "Ändern", "Cambia", "Cambiar"}},
    {193, {"Equip", "装備", "Équiper", "Ausrüsten", "Equipaggia", "Equipar"}},
    {194, {"Remove", "外す", "Retirer", "Ablegen", "Togli", "Quitar"}},
    {195, {"Help", "ヘルプ", "Aide", "Hilfe", "Aiuto", "Ayuda"}},
    {196, {"Page", "ページ", "Page", "Seite", "Pagina", "Página"}},
    {197, {"Start", "開始", "Commencer", "Start", "Inizia", "Empezar"}},
    {198, {"Arrange", "整理", "Ranger", "Ordnen", "Riordina", "Ordenar"}},
    {199, {"Filter", "絞り込み", "Filtrer", "Filtern", "Filtra", "Filtrar"}},
    // The world map's guide: Z or Enter opens the system menu, D the rankings.
    {200, {"Menu", "メニュー", "Menu", "Menü", "Menu", "Menú"}},
    {201, {"Move", "移動", "Déplacer", "Bewegen", "Muovi", "Mover"}},
    {202, {"Skip", "スキップ", "Passer", "Überspringen", "Salta", "Saltar"}},
    {203, {"Toggle", "切替", "Basculer", "Umschalten", "Alterna", "Alternar"}},
    {204, {"Choose", "選ぶ", "Choisir", "Auswählen", "Scegli", "Elegir"}},
    {205, {"Open", "開く", "Ouvrir", "Öffnen", "Apri", "Abrir"}},
    {206, {"Switch", "切替", "Changer", "Wechseln", "Cambia", "Cambiar"}},
    {238, {"Use", "使う", "Utiliser", "Benutzen", "Usa", "Usar"}},
    {250, {"Is this name all right?", "この名前でよろしいですか？", "Ce nom convient-il ?", "Ist der Name richtig?",
           "Va bene questo nome?", "¿Este nombre está bien?"}},
    {251, {"Letters", "文字切替", "Lettres", "Zeichen", "Lettere", "Letras"}},
    {266, {"Done", "決定", "Terminé", "Fertig", "Fatto", "Listo"}},
    {267, {"Quit", "やめる", "Quitter", "Beenden", "Esci", "Salir"}},
    {270, {"Yes", "はい", "Oui", "Ja", "Sì", "Sí"}},
    {271, {"No", "いいえ", "Non", "Nein", "No", "No"}},
    {275, {"Rankings", "ランキング", "Classements", "Ranglisten", "Classifiche", "Clasificaciones"}},
    {276, {"Page", "ページ", "Page", "Seite", "Pagina", "Página"}},
    {277, {"Change", "切替", "Changer", "Wechseln", "Cambia", "Cambiar"}},
    {280, {"Map", "マップ", "Carte", "Karte", "Mappa", "Mapa"}},
    {283, {"Reset", "初期化", "Réinitialiser", "Zurücksetzen", "Ripristina", "Restablecer"}},
    {327, {"Items", "アイテム", "Objets", "Gegenstände", "Oggetti", "Objetos"}},
    {337, {"Ranking", "ランキング", "Classement", "Rangliste", "Classifica", "Clasificación"}},
    {352, {"Now loading", "ロード中", "Chargement", "Lädt", "Caricamento", "Cargando"}},
    {367, {"Erase", "消す", "Effacer", "Löschen", "Cancella", "Borrar"}},
    {416, {"Volume", "音量", "Volume", "Lautstärke", "Volume", "Volumen"}},
};

}  // namespace

std::optional<std::string> SystemUIText(int index, int language) {
  if (language < 0 || language >= 6) return std::nullopt;
  for (const Worded& worded : kTexts) {
    if (worded.index == index) return GameTextFromUtf8(worded.texts[language]);
  }
  return std::nullopt;
}

}  // namespace hgtools
