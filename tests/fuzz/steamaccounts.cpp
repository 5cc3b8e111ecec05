// Fuzzes the Steam stand-in's accounts file payload: account and friend counts, names, and the friends derived from them.
#include <cstdint>

#include "compat/steam/AccountsFile.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/AccountsFileWriter.h"

namespace {

using namespace compat::steam;

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  // Account 1 lists 2, 3 and 4 as friends, but of those only 3 lists 1 back, so the seed holds
  // both mutual and one-sided entries.
  seeds.emplace_back("four", hgtools::AccountsFileWriter()
                                 .Add(1, "Aoi", {2, 3, 4})
                                 .Add(2, "Ben")
                                 .Add(3, "Chiyo", {1})
                                 .Add(4, "Dara")
                                 .Accounts()
                                 .Encode());
  seeds.emplace_back("empty", hgtools::AccountsFileWriter().Accounts().Encode());
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AccountsFile accounts;
  std::string problem;
  if (!AccountsFile::Decode(std::span(data, size), accounts, problem)) {
    return 0;
  }
  size_t sum = 0;
  for (const LocalAccount& account : accounts.Accounts()) {
    // A decoded name has to be shorter than the record's name field, which leaves room for an
    // ending NUL, and id 0 must have been refused by Decode.
    if (account.personaName.size() >= sizeof(AccountRecord::personaName) || account.accountId == 0) {
      __builtin_trap();
    }
    sum += account.personaName.size();
  }
  // front() is undefined on an empty list, so the friend lookup needs at least one account.
  if (!accounts.Accounts().empty()) {
    sum += accounts.FriendsOf(accounts.Accounts().front().accountId).size();
  }
  // Returning a value that depends on sum keeps the reads above in use; libFuzzer takes -1 as
  // "leave this input out of the corpus".
  return sum == SIZE_MAX ? -1 : 0;
}
