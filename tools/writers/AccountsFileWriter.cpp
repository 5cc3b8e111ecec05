// The accounts file writer: records checked as the stand-in checks them, sealed as it reads them.
#include "tools/writers/AccountsFileWriter.h"

#include <stdexcept>

namespace hgtools {

AccountsFileWriter& AccountsFileWriter::Add(uint32_t accountId, const std::string& personaName,
                                            std::vector<uint32_t> friends) {
  if (!accounts_.Add({accountId, personaName, std::move(friends)})) {
    throw std::invalid_argument("account " + std::to_string(accountId) +
                                " is 0 or repeated, its name too long or its friends too many");
  }
  return *this;
}

std::vector<uint8_t> AccountsFileWriter::Bytes() const { return accounts_.FileBytes(); }

}  // namespace hgtools
