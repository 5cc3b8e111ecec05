// The loaders' view of the running game.
#include "runtime/data/DataContext.h"

namespace {

// Keeps one process-wide set of callbacks and asks them anew on each query, so the loaders follow
// changes of language, look and mode.
DataContext& Context() {
  static DataContext context;
  return context;
}

}  // namespace

void SetDataContext(DataContext context) { Context() = std::move(context); }

const char* LanguageSuffix(int languageIndex) {
  static const char* const kSuffixes[] = {"eng", "jpn", "fch", "gmn", "itl", "spn"};
  if (languageIndex < 0 || languageIndex > 5) {
    return nullptr;
  }
  return kSuffixes[languageIndex];
}

const char* DataLanguageSuffix() {
  std::optional<int> index = Context().languageIndex ? Context().languageIndex() : std::nullopt;
  // A missing index becomes 0, English, but an index such as 6 passes through and yields nullptr.
  return LanguageSuffix(index.value_or(0));
}

bool DataClassicLook() { return Context().classicLook && Context().classicLook(); }

int DataGameMode() { return Context().gameMode ? Context().gameMode() : 0; }
