/*
 * Fills a model's list of address hints by walking the point tables. AddAddressHints filters
 * twice, by the type's model mask and then by the entry's, and AddEntryHints writes the text for
 * what is left. A table entry may stand for a run of parameters with the same type, which becomes
 * one hint with a range.
 */
#include "drivers/honeywell_roc/common/roc/hints.h"

#include "common/contract/model_info.h"
#include "drivers/honeywell_roc/common/roc/addresses.h"

namespace nx::roc {
namespace {

void AddEntryHints(CModelInfo& info, const PointType& type, const ParameterEntry& entry, int modelFlags) {
  const bool writable = ModelHas(entry.writeMask, modelFlags);
  // The last parameter is included: first 13 with count 9 ends at 21 and shows as {13-21}.
  const int last = entry.first + entry.count - 1;
  CString text;
  if (entry.count == 1) {
    text.Format(u"%d-{0-%d}.%d %s", type.number, kHighestLogical, entry.first, GetDataTypeName(entry.type));
  } else {
    text.Format(u"%d-{0-%d}.{%d-%d} %s", type.number, kHighestLogical, entry.first, last, GetDataTypeName(entry.type));
  }
  info.AddHint(text, entry.type, writable);
  // For entries with addressable bits, bits is a count, so 8 shows as {0-7}. The bit hint has the
  // same write access as its byte.
  if (entry.bits == kNoBits) return;
  if (entry.count == 1) {
    text.Format(u"%d-{0-%d}.%d:{0-%d} %s", type.number, kHighestLogical, entry.first, entry.bits - 1,
                GetDataTypeName(DATATYPE_BOOLEAN));
  } else {
    text.Format(u"%d-{0-%d}.{%d-%d}:{0-%d} %s", type.number, kHighestLogical, entry.first, last, entry.bits - 1,
                GetDataTypeName(DATATYPE_BOOLEAN));
  }
  info.AddHint(text, DATATYPE_BOOLEAN, writable);
}

}  // namespace

void AddAddressHints(CModelInfo& info, const PointTables& tables, int modelFlags) {
  for (const PointType& type : tables.Types()) {
    if (!ModelHas(type.modelMask, modelFlags)) continue;
    for (const ParameterEntry& entry : tables.ParametersOf(type)) {
      if (ModelHas(entry.modelMask, modelFlags)) AddEntryHints(info, type, entry, modelFlags);
    }
  }
}

}  // namespace nx::roc
