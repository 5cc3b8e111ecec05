// The rule preview: guests copy the owner's choice while the rule is not fixed.
#include "net/SteamNetEarlyRule.h"

#include "net/CGameNetWork.h"
#include "net/SteamNetGameRule.h"

SteamNetEarlyRule::SteamNetEarlyRule() { SetName("SteamNetEarlyRule"); }

bool SteamNetEarlyRule::OnEncode() {
  if (!BeginRuleEncode(kProtocolEarlyRule)) return false;
  return true;
}

bool SteamNetEarlyRule::OnDecode(const CSteamID* sender, const void* data, uint32_t size) {
  ruk::LogLine(ruk::kTrace, "bgn of SteamNetEarlyRule::OnDecode()\n");
  // Only the owner chooses the rule, so only its preview is shown.
  if (Check(sender, data, size, {kProtocolEarlyRule, kEarlyRuleBytes, true, true}) == nullptr) return false;
  SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
  if (!rule.fixed) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    SteamNetGameRule::ApplyWireFields(rule, bytes[kBodyOffset], bytes[kBodyOffset + 1], bytes[kBodyOffset + 2]);
    SteamNetGameRule::SetStartPositions(0, rule.startPositions);
  }
  ruk::LogLine(ruk::kTrace, "end of SteamNetEarlyRule::OnDecode()\n");
  return true;
}
