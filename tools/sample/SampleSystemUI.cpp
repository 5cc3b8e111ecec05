// Sample system UI sheet and texts.
#include "tools/sample/SampleSystemUI.h"

#include <cstdint>

#include "runtime/text/GameText.h"

namespace hgtools {
namespace {

constexpr int32_t kCell = 32;  // a part's cell on the sheet (16 half-size pixels, doubled)
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFFF0F0F0u;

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
  sheet.Fill(x + 2, y + 2, kCell - 4, kCell - 4, kInk);
  sheet.Fill(x + 4, y + 4, kCell - 8, kCell - 8, colour);
  DrawChar(sheet, letter, x + 10, y + 6, 4, kWhite);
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

// Button glyph parts and their letters (the keyboard's default keys).
struct ButtonPart {
  int part;
  char letter;
  uint32_t colour;
};
constexpr ButtonPart kButtons[] = {
    {35, 'S', 0xFF2060C0u}, {36, 'X', 0xFFC03030u}, {37, 'C', 0xFF30A040u}, {38, 'Z', 0xFFC0A020u},
    {39, 'Q', 0xFF606080u}, {40, 'E', 0xFF606080u}, {41, 'P', 0xFF606080u}, {42, 'R', 0xFF606080u},
    {43, 'L', 0xFF606080u}, {44, 'Q', 0xFF8040A0u}, {45, 'E', 0xFF8040A0u}, {46, 'P', 0xFF408080u},
    {47, 'A', 0xFF806040u}, {48, 'D', 0xFF404040u},
};

}  // namespace

ImageWriter SystemUISheet(uint32_t tint) {
  ImageWriter sheet(512, 512, 0xFF000000u);
  for (int part = 0; part < 134; ++part) {
    const int32_t x = part % 16 * kCell;
    const int32_t y = part / 16 * kCell;
    if (part <= 9) {
      DrawChar(sheet, static_cast<char>('0' + part), x + 8, y + 3, 5, kWhite);
    } else if (part == 20) {
      DrawChar(sheet, ':', x + 8, y + 3, 5, kWhite);
    } else if (part >= 49 && part < 85) {
      const int style = (part - 49) / 9;
      static constexpr uint32_t kFrames[4] = {0xFFE0E0E0u, 0xFFE0C060u, 0xFF80C0F0u, 0xFFC0E0A0u};
      DrawWindowPart(sheet, x, y, (part - 49) % 9, tint, kFrames[style]);
    } else if (part == 121) {
      sheet.Fill(x + 1, y + 1, kCell - 2, kCell - 2, 0xFFFF00FFu);
      DrawChar(sheet, '?', x + 8, y + 3, 5, kWhite);
    } else {
      sheet.Fill(x + 1, y + 1, kCell - 2, kCell - 2, 0xFF303030u);
      sheet.Fill(x + 3, y + 3, kCell - 6, kCell - 6, tint);
    }
  }
  for (const ButtonPart& button : kButtons) {
    DrawButton(sheet, button.part % 16 * kCell, button.part / 16 * kCell, button.letter, button.colour);
  }
  // The guide's regions at y 320: the arrows over the direction glyph (x 128
  // up, 160 right, 192 down, 224 left), the glyph itself (256) and the two
  // shoulder buttons (288, 320).
  constexpr int32_t kGuideY = 320;
  for (int direction = 0; direction < 4; ++direction) {
    DrawDirection(sheet, 128 + direction * kCell, kGuideY, direction, 0xFFFFE040u);
  }
  DrawDirection(sheet, 256, kGuideY, -1, 0);
  DrawButton(sheet, 288, kGuideY, 'L', 0xFF8040A0u);
  DrawButton(sheet, 320, kGuideY, 'R', 0xFF8040A0u);
  for (int i = 0; kNumberGlyphs[i] != '\0'; ++i) {
    const int32_t x = i % 9 * kNumberGlyphWidth * 2;
    const int32_t y = (kNumberGlyphTop + i / 9 * kNumberGlyphHeight) * 2;
    DrawChar(sheet, kNumberGlyphs[i], x + 3, y + 2, 3, kWhite);
  }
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
    {168, {"Details", "詳細", "Détails", "Details", "Dettagli", "Detalles"}},
    {178, {"OK", "決定", "OK", "OK", "OK", "Aceptar"}},
    {179, {"Back", "戻る", "Retour", "Zurück", "Indietro", "Atrás"}},
    {180, {"Cancel", "キャンセル", "Annuler", "Abbrechen", "Annulla", "Cancelar"}},
    {181, {"Next", "次へ", "Suivant", "Weiter", "Avanti", "Siguiente"}},
    {182, {"Select", "選択", "Choisir", "Wählen", "Scegli", "Elegir"}},
    {183, {"Return", "戻る", "Retour", "Zurück", "Torna", "Volver"}},
    {184, {"Menu", "メニュー", "Menu", "Menü", "Menu", "Menú"}},
    {185, {"Status", "ステータス", "Statut", "Status", "Stato", "Estado"}},
    {186, {"Continue", "続ける", "Continuer", "Fortfahren", "Continua", "Continuar"}},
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
    {200, {"Rotate", "回転", "Tourner", "Drehen", "Ruota", "Girar"}},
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
    {275, {"Zoom", "拡大", "Zoom", "Zoomen", "Zoom", "Zoom"}},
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
