// What the data loaders need to know of the running game: the language, the look and the game mode.
#pragma once

#include <functional>
#include <optional>

// Filled in by the owners of the settings record and the game state; until
// then the loaders read English data in the new look for no particular mode.
struct DataContext {
  // The settings record's language index, or nullopt when there is no settings record.
  std::function<std::optional<int>()> languageIndex;
  // The look flag (set: the classic look).
  std::function<bool()> classicLook;
  // The selected game mode (1 evil lord, 2 princess, 3 knight, other values the hero quest).
  std::function<int()> gameMode;
};

void SetDataContext(DataContext context);

// The three-letter suffix of language index 0-5: "eng", "jpn", "fch", "gmn", "itl", "spn"; nullptr otherwise.
const char* LanguageSuffix(int languageIndex);
// The suffix of the data files for the current language: "eng" without a
// settings record, nullptr when its language index is outside 0-5 (nothing is read then).
const char* DataLanguageSuffix();
bool DataClassicLook();
int DataGameMode();
