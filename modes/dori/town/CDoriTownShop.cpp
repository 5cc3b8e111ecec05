// The town's services: entry views, buying, the inn, the goddess's prayer and time restore, and talk.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "modes/dori/ObtainDoriItem.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/services/Achievements.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/BalanceTables.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/util/OneStringFormat.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kPrayerEffect = 125;
constexpr int kMessageSize = 128;
// Talk: the text slot that measures a speaker's name, how many breaks are
// passed over at most, and how many spaces are stripped before the speech.
constexpr int kMeasureSlot = 19;
constexpr int kMaxPassedBreaks = 16;
constexpr int kMaxStrippedSpaces = 128;

// A message row the string list should hold; its name stands in when it lacks it.
const char* MessageRow(const char* name) {
  const Global* global = Global::Existing();
  const char* text = global != nullptr ? global->FindSettingRow(name) : nullptr;
  return text != nullptr ? text : name;
}

// Like MessageRow but looked up through FindSettingText. The result is not null, so callers pass
// it straight on.
const char* MessageText(const char* name) {
  const char* text = FindSettingText(name);
  return text != nullptr ? text : name;
}

float CureRatio() {
  const Global* global = Global::Existing();
  const uint8_t* row = global != nullptr ? BalanceTables::FindByName(global->doriBalance, CDoriTown::kCureRatioRow) : nullptr;
  // With no balance row the ratio is 0, which makes the online inn free.
  if (row == nullptr) return 0.0f;
  tagCscvBallance value;
  // Copied out instead of cast, since the row arrives as plain bytes with no promise of alignment.
  std::memcpy(&value, row, sizeof value);
  return value.value[0];
}

// The lines after a speaker's first line are indented to stand under the
// speech, past the speaker's name and mark.
void PadSpeaker(char* text, size_t size) {
  // The first break that is no trail byte of a double-byte character and does
  // not open the text still searched; after 16 passed over, the 16th is taken.
  const char* searched = text;
  const char* found = nullptr;
  for (int passed = 0; passed < kMaxPassedBreaks; ++passed) {
    // Looks for a backslash followed by the letter n, the two characters Talk writes for a line
    // break, not for a newline.
    const char* next = std::strstr(searched, "\\n");
    if (next == nullptr) break;
    const bool opens = next == searched;
    // The opening case is settled first, so next[-1] does not read before the start of the text.
    const auto before = opens ? uint8_t{0} : static_cast<uint8_t>(next[-1]);
    // In Shift-JIS a byte from 0x81 to 0x9F opens a double-byte character whose second byte may be
    // 0x5C, the backslash. In 0x83 0x5C 'n' the apparent break is half a character and an ordinary
    // letter.
    const bool trailByte = before >= 0x81 && before <= 0x9F;
    if ((!opens && !trailByte) || passed == kMaxPassedBreaks - 1) {
      found = next;
      break;
    }
    searched = next + 2;
  }
  // A speech of one line has nothing to indent and stays as it is.
  if (found == nullptr) return;
  const char* suffix = DataLanguageSuffix();
  const bool japanese = suffix != nullptr && std::strcmp(suffix, "jpn") == 0;
  const char* mark = std::strstr(text, japanese ? "\x81\x75" : ":");
  if (mark == nullptr) return;
  // The whole full-width mark, or the colon and the character after it.
  const size_t prefixLength = std::min(static_cast<size_t>(mark - text) + 2, std::strlen(text));
  char prefix[CDoriZemra::kLogTextSize] = {};
  std::memcpy(prefix, text, std::min(prefixLength, sizeof prefix - 1));
  SetTextSlot(0, prefix, kMeasureSlot, 0, 0.0f, 0);
  const int width = GetTextSlotWidth(kMeasureSlot);
  // Turns the measured width into a count of pad characters: 125 gives 130 / 26 = 5 in Japanese
  // and 130 / 10 = 13 otherwise.
  const int pads = width > 0 ? (width + 5) / (japanese ? 26 : 10) : 0;
  const char* rest = found + 2;
  // Drops the indentation the text already has, so that it does not add to the measured one.
  for (int i = 0; i < kMaxStrippedSpaces && *rest != '\0'; ++i) {
    if (*rest == ' ') {
      ++rest;
    } else if (std::strncmp(rest, CDoriTown::kSeparator, 2) == 0) {
      rest += 2;
    } else {
      break;
    }
  }
  // Built in a separate string because rest points into text; writing there directly would
  // overwrite the part still to be copied. The copy back is cut at size.
  std::string padded(text, static_cast<size_t>(found - text));
  padded += "\\n";
  for (int i = 0; i < pads; ++i) padded += japanese ? CDoriTown::kSeparator : " ";
  padded += rest;
  std::snprintf(text, size, "%s", padded.c_str());
}

}  // namespace

// Reads the leading digits and stops at the first other character: "120G" gives 120, while null or
// a text without a leading digit gives 0.
int32_t CDoriTown::ReadPrice(const char* text) {
  int32_t value = 0;
  if (text == nullptr) return 0;
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
    // Past this check the value is at most 99999999, so one more digit still fits an int32_t.
    if (value > 99999999) return value;  // far beyond any gold a hero holds
    value = value * 10 + (*p - '0');
  }
  return value;
}

// Both the entry view and CureHP take the price from here, so the price shown and the price
// charged follow one rule. Online it depends on the hero's level and ignores the argument; offline
// it is read from the argument.
int32_t CDoriTown::InnPrice(const char* argument) const {
  if (root_->State().online) {
    const CCharDori* hero = Hero();
    return hero != nullptr ? Whole(static_cast<float>(hero->level) * CureRatio()) : 0;
  }
  return ReadPrice(argument);
}

void CDoriTown::AddServiceMessage(const char* text) {
  root_->AddMessage(text, 0);
  root_->AddMessage(kSeparator, 0);
}

// Finds the item row named name in the item table; its index, or -1.
static int FindItem(CCscvTable* items, const char* name, DoriItemRow* out) {
  // The rows are copied whole into a DoriItemRow, so a table with another record size is refused.
  if (items == nullptr || items->GetRecordSize() != sizeof(DoriItemRow)) return -1;
  const uint32_t rows = items->GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    // Each row overwrites out, so after -1 it holds the last row looked at, or nothing if there
    // was none. Check the index before using it.
    std::memcpy(out, items->GetData(i), sizeof *out);
    out->name[sizeof out->name - 1] = '\0';
    if (std::strncmp(out->name, name, sizeof out->name) == 0) return static_cast<int>(i);
  }
  return -1;
}

// Starts from a cleared view and fills in what the entry's kind needs. Gold counts as 0 without a
// hero, so any price above zero disables the entry.
void CDoriTown::BuildEntryView(const tagCscvTownTable::Entry& entry, TownEntryView* view) {
  *view = TownEntryView{};
  view->enabled = 1;
  view->kind = EntryKind(entry);
  CCharDori* hero = Hero();
  const int32_t gold = hero != nullptr ? hero->GetGold() : 0;
  // One byte longer than the table's field, which may be filled to the end without a terminator.
  char label[sizeof entry.label + 1] = {};
  std::memcpy(label, entry.label, sizeof entry.label);
  auto setLabel = [&] { std::snprintf(view->label, sizeof view->label, "%s", label); };
  auto setPrice = [&](int32_t price) {
    // priceLength counts the G as well: 150 becomes "150G", length 4. The panel tests it to see
    // whether there is a price and uses it to align the classic one.
    view->priceLength = std::snprintf(view->priceText, sizeof view->priceText, "%dG", price);
    view->enabled = price <= gold ? 1 : 0;
  };
  switch (view->kind) {
    case kEntryNone:
      // A spent goddess shows nothing.
      if (entry.kind != kEntryGoddess) setLabel();
      break;
    case kEntryTalk:
    case kEntryLeave:
    case kEntryStatus:
    case kEntrySave:
    case kEntryLog:
      setLabel();
      break;
    case kEntryShop: {
      DoriItemRow item;
      const int index = FindItem(&root_->tables[CDoriZemra::kItemSlot], label, &item);
      if (index < 0) break;
      if (hero != nullptr) hero->CompareShopItem(&item, &view->compare);
      view->itemId = view->compare.itemId;
      setLabel();
      const int flag = kItemObtainedFlagBase + index;
      // The flag number follows the item's row in the table. One past the end of the flag set is
      // not looked up, and the item stays on sale.
      if (flag >= FlagSet::kFlags || !EventFlagOn(flag)) {
        setPrice(item.price);
      } else {
        std::snprintf(view->priceText, sizeof view->priceText, "%s", MessageRow("SoldOut"));
        view->enabled = 0;
        // Set by hand and not measured from the text; it must stay above zero or the panel leaves
        // the words out.
        view->priceLength = 4;
      }
      break;
    }
    case kEntryInn: {
      char argument[sizeof entry.argument + 1] = {};
      std::memcpy(argument, entry.argument, sizeof entry.argument);
      setLabel();
      setPrice(InnPrice(argument));
      break;
    }
    case kEntryGoddess:
      setLabel();
      setPrice(root_->goddessPrice);
      // Mirrors PrayForTime, which offline lets a hero with the trump go on without enough gold.
      if (!view->enabled && !root_->State().online && hero != nullptr && hero->HasTrump()) view->enabled = 1;
      break;
    default:
      // An unknown kind is shown as no entry at all.
      view->kind = kEntryNone;
      break;
  }
}

// Returns true only when the item was obtained. ObtainItem works on a local copy of the gold,
// which goes back to the hero in the success cases alone, so a refusal costs nothing.
bool CDoriTown::BuyItem(const char* label, const char* /*argument*/) {
  CCharDori* hero = Hero();
  DoriItemRow item;
  CCscvTable* items = &root_->tables[CDoriZemra::kItemSlot];
  const int index = FindItem(items, label, &item);
  if (index < 0 || hero == nullptr) return false;
  int32_t gold = hero->GetGold();
  const int result = root_->ObtainItem(&gold, items, index, hero);
  char message[kMessageSize];
  switch (result) {
    case kObtainFlagged:
    case kObtainPocketed:
    case kObtainRide:
    case kObtainEquipped:
      // An item of kind 0 is bought without a message; the flash, the sound and the payment still
      // follow.
      if (item.kind != 0) {
        FormatOneString(message, sizeof message, GetLabelText("BuyItem"), item.name);
        AddServiceMessage(message);
      }
      if (root_->State().tileFlash != nullptr) root_->State().tileFlash->Add(index, hero->GetX(), hero->GetY() - 32.0f);
      PlaySE(kSeBought);
      hero->SetGold(gold > 0 ? gold : 0);
      return true;
    case kObtainNoGold:
      PlaySE(kSeRefused);
      AddServiceMessage(MessageText("MoneyEmpty"));
      return false;
    case kObtainOwned:
      if (item.kind != 0) {
        FormatOneString(message, sizeof message, GetLabelText("Possessed"), item.name);
        AddServiceMessage(message);
      }
      PlaySE(kSeRefused);
      return false;
    case kObtainHeld:
      FormatOneString(message, sizeof message, GetLabelText("ShopPocketMax"), item.name);
      AddServiceMessage(message);
      PlaySE(kSeRefused);
      return false;
    default:
      return false;
  }
}

bool CDoriTown::CureHP(const char* /*label*/, const char* argument) {
  CCharDori* hero = Hero();
  if (hero == nullptr) return false;
  int32_t* hp = hero->GetHpPtr();
  const int32_t maxHp = hero->GetMaxHp();
  // Checked before the price, so a hero at full health is refused without paying.
  if (*hp >= maxHp) {
    PlaySE(kSeRefused);
    AddServiceMessage(MessageRow("HpIsMax"));
    return false;
  }
  const int32_t price = InnPrice(argument);
  // Gold equal to the price is enough and leaves the hero with 0.
  if (hero->GetGold() - price < 0) {
    PlaySE(kSeRefused);
    AddServiceMessage(MessageText("MoneyEmpty"));
    return false;
  }
  *hp = maxHp;
  hero->SetGold(hero->GetGold() - price);
  AddServiceMessage(MessageText("CureHP"));
  PlaySE(kSeCured);
  StageRecord* record = root_->StageSave();
  if (root_->CurrentStage() <= kLastCountedStage && record != nullptr) {
    // One bit per town, so further cures in the same town do not raise the visit count while the
    // mark stands. kInnBitBase + townIndex_ must stay within 0 to 31 for the shift to be valid.
    const int32_t bit = 1 << (kInnBitBase + townIndex_);
    if ((record->markWord & bit) == 0) {
      record->markWord |= bit;
      if (++root_->progressCounts[CDoriZemra::kInnVisits] >= kInnAchievementVisits) UnlockAchievement(kInnAchievement);
    }
  }
  return true;
}

// Refuses when the clock is already full, then tries gold, then the trump, which works offline
// only. True means the prayer was accepted, not that the time is back yet.
bool CDoriTown::PrayForTime(const char* /*label*/, const char* argument) {
  CCharDori* hero = Hero();
  CGameTimer& timer = root_->QuestTimer();
  if (CGameTimer::Round10(timer.shownRemaining) == timer.limit) {
    AddServiceMessage(MessageRow("TimeIsMax"));
    return false;
  }
  const bool online = root_->State().online;
  const int32_t gold = hero != nullptr ? hero->GetGold() : 0;
  const int32_t price = root_->goddessPrice;
  if (hero != nullptr && gold >= price) {
    AddServiceMessage(argument);
    if (!online) root_->AddStatGoldGiven(price);
    // Counted online and offline alike; RestoreTime compares this sum with the achievement's
    // limit.
    root_->goddessGoldGiven += price;
    hero->SetGold(gold - price);
    // Online every player restores on the packet, the payer through its own copy.
    if (online) {
      root_->SendTimeBack();
    } else {
      // Raised after the payment, so this prayer costs the old price and the next one the new.
      root_->goddessPrice += Whole(CCharDori::Balance(kGoddessRow, 2));
      state_ = kStartTimeRestore;
      refresh_ = 1;
    }
    return true;
  }
  // Reached when the gold falls short, so the trump is not used while the hero can pay.
  if (!online && hero != nullptr && hero->HasTrump()) {
    root_->StartEventLabel(kTrumpLabel);
    return true;
  }
  AddServiceMessage(MessageText("MoneyEmpty"));
  return false;
}

bool CDoriTown::StartTimeRestore() {
  CGameTimer& timer = root_->QuestTimer();
  restoreTotal_ = Whole(CCharDori::Balance(kRestoreFramesRow, 1));
  // A frame total below one would divide by zero: the time then comes back at once.
  if (restoreTotal_ < 1) restoreTotal_ = 1;
  // The missing time spread over the frames: a gap of 3000 over 120 frames gives 25 a frame. The
  // total must be settled first, as it is the divisor.
  restoreStep_ = (timer.limit - CGameTimer::Round10(timer.shownRemaining)) / restoreTotal_;
  restoreFrame_ = 0;
  // Without a hero only the effect is left out; the restore itself still starts.
  if (CCharDori* hero = Hero()) {
    EffectEntry(0, 4, hero->GetX() - 16.0f, 0.0f, 0.0f, kPrayerEffect, 0, compact_ ? 1.0f : 0.0f, 0.0f);
  }
  return true;
}

// Winds the clock back by one step a frame and returns true on the last. The old shown time is
// saved before it changes, and the new one is worked out from elapsed, so the two stay in
// agreement.
bool CDoriTown::UpdateTimeRestore() {
  CGameTimer& timer = root_->QuestTimer();
  timer.previousShownRemaining = timer.shownRemaining;
  timer.elapsed -= static_cast<float>(restoreStep_);
  timer.shownRemaining = static_cast<float>(CGameTimer::Round10(static_cast<float>(timer.limit) - timer.elapsed));
  return ++restoreFrame_ >= restoreTotal_;
}

bool CDoriTown::RestoreTime() {
  CGameTimer& timer = root_->QuestTimer();
  timer.previousShownRemaining = timer.shownRemaining;
  // Set to zero outright, so the final time does not depend on what the steps added up to.
  timer.elapsed = 0.0f;
  timer.shownRemaining = static_cast<float>(CGameTimer::Round10(static_cast<float>(timer.limit)));
  root_->AddMessage(MessageRow("TimeLeap"), 0);
  root_->AddMessage(MessageRow("FeelEasy"), 1);
  // The map and both time tables go back along with the clock; leaving one out would set it at
  // odds with the restored time.
  if (CMapChip* map = root_->CurrentMap()) map->Restore(false);
  root_->stageTimeTable.Rewind();
  root_->commonTimeTable.Rewind();
  refresh_ = 1;
  UnlockAchievement(kRestoreAchievement);
  if (root_->goddessGoldGiven >= kGoddessGoldForAchievement) UnlockAchievement(kGoddessGoldAchievement);
  return true;
}

// Logs the speech and returns false on both paths. The new look joins it into one entry, the
// classic or compact layout makes an entry of each line.
bool CDoriTown::Talk(const char* /*label*/, const char* argument, bool firstTime) {
  PlaySE(5);
  const int kind = firstTime ? 1 : 10;
  char speech[CDoriZemra::kLogTextSize];
  // A copy of our own, since the classic path below writes terminators into it. Longer speeches
  // are cut to the buffer.
  std::snprintf(speech, sizeof speech, "%s", GetLabelText(argument));
  // Counted before the classic loop replaces the newlines: "a\nb" gives 2.
  int lines = 1;
  for (const char* p = speech; *p != '\0'; ++p) lines += *p == '\n' ? 1 : 0;
  if (!DataClassicLook() && !compact_) {
    // One log entry, its lines broken by the log's own two-character break.
    char joined[CDoriZemra::kLogTextSize];
    size_t n = 0;
    // The margin of two leaves room for a whole two-character break and the terminator, so a break
    // is not cut in half.
    for (const char* p = speech; *p != '\0' && n + 2 < sizeof joined; ++p) {
      if (*p == '\n') {
        joined[n++] = '\\';
        joined[n++] = 'n';
      } else {
        joined[n++] = *p;
      }
    }
    joined[n] = '\0';
    PadSpeaker(joined, sizeof joined);
    root_->AddMessage(joined, kind);
    root_->AddMessage(kSeparator, 0);
    return false;
  }
  // Splits the speech in place at its newlines. A newline at the very end yields one more, empty
  // entry.
  for (char* line = speech; line != nullptr;) {
    char* end = std::strchr(line, '\n');
    if (end != nullptr) *end = '\0';
    root_->AddMessage(line, kind);
    line = end != nullptr ? end + 1 : nullptr;
  }
  // Here only a one-line speech gets a separator after it, unlike the joined entry above, which is
  // followed by one whatever its length.
  if (lines == 1) root_->AddMessage(kSeparator, 0);
  return false;
}
