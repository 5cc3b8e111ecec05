// Writes a stage's encounter table ("ENCOUNT_TBL" rows: monster teams per zone) and its monster teams ("MONSTERTEAM_TBL" rows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "modes/dori/root/DoriRootRecords.h"
#include "modes/dori/root/EncounterRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

using MonsterTeamRow = ::MONSTERTEAM_TBL;

class EncounterTableWriter : public RecordTableWriter<ENCOUNT_TBL> {
 public:
  // The next zone's row: key = its position, the teams given (at most eight), then -1.
  ENCOUNT_TBL& Add(std::initializer_list<int32_t> teams);
};

class MonsterTeamWriter : public RecordTableWriter<MonsterTeamRow> {
 public:
  // The next team's row: key = its position, the objects given (at most
  // sixteen) in places 0, 1 ..., every other place empty.
  MonsterTeamRow& Add(std::initializer_list<int32_t> objects);
};

}  // namespace hgtools
