// What the graphics manager and the debug font read from the rest of the game: letterbox, language, screen shake, message boxes.
#pragma once

// The settings record and the game state answer these once they exist; until
// then the defaults describe a windowed English game without shake.
class GraphicsEnvironment {
 public:
  virtual ~GraphicsEnvironment() = default;

  // The settings record's letterbox offsets while it is in full screen; (0, 0)
  // windowed or without a settings record.
  virtual void Letterbox(float& x, float& y) const;
  // The settings record's language index (0 English ... 5 Spanish); 0 without one.
  virtual int LanguageIndex() const;
  // The game state's screen shake offset.
  virtual void ShakeOffset(float& x, float& y) const;
  // A message box with no owner and no caption (headless: a log line).
  virtual void ShowMessage(const char* text) const;
};

// The environment in use: the one set last, else the defaults above.
GraphicsEnvironment& CurrentGraphicsEnvironment();
// Not owned; nullptr returns to the defaults.
void SetGraphicsEnvironment(GraphicsEnvironment* environment);
