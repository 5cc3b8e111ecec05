// The confirmed rule: every member fixes the same rule and takes its start points from the seed.
#include "net/SteamNetFixedRule.h"

#include "net/CGameNetWork.h"
#include "net/SteamNetGameRule.h"

SteamNetFixedRule::SteamNetFixedRule() { SetName("SteamNetFixedRule"); }

bool SteamNetFixedRule::OnEncode() {
  if (!BeginRuleEncode(kProtocolFixedRule)) return false;
  // The clock in units of 32 ms: a different order each time the rule is fixed.
  PutU8(static_cast<uint8_t>(SteamNetNow() >> 5));
  return true;
}

bool SteamNetFixedRule::OnDecode(const CSteamID* sender, const void* data, uint32_t size) {
  ruk::LogLine(ruk::kTrace, "bgn of SteamNetFixedRule::OnDecode()\n");
  if (Check(sender, data, size, {kProtocolFixedRule, kFixedRuleBytes, true, true}) == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
  rule.fixed = 1;
  SteamNetGameRule::ApplyWireFields(rule, bytes[kBodyOffset], bytes[kBodyOffset + 1], bytes[kBodyOffset + 2]);
  SteamNetGameRule::SetStartPositions(bytes[kBodyOffset + 3], rule.startPositions);
  char text[96];
  SteamNetGameRule::Describe(rule, text, sizeof text);
  ruk::LogLine(ruk::kInfo, "SteamNetFixedRule::OnDecode() %s from=%08x-%08x\n", text, SteamIdHigh(*sender),
               SteamIdLow(*sender));
  ruk::LogLine(ruk::kTrace, "end of SteamNetFixedRule::OnDecode()\n");
  return true;
}
