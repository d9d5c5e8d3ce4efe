/*
 * Walks the parameter table and then the status bits, and adds one tag to the container for each
 * entry the model has. The group matters as much as the name, because names repeat across groups:
 * MV_Upper_Limit is in both Adjustment (C1:0026) and Advanced (C3:0029).
 */
#include "drivers/ab_pccc/tempctl/generation.h"

#include <string>

#include "drivers/ab_pccc/tempctl/parameters.h"
#include "drivers/ab_pccc/tempctl/strings.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "platform/resources/string_table.h"

namespace nx::tempctl {
namespace {

// The string table must hold the group names in the order of the Group values, without gaps. A
// string that does not load gives an empty name.
CString GroupText(Group group) {
  const UINT id = strings::kFirstGroup + static_cast<UINT>(group);
  return CString(resources::LoadStringOfModuleAt(&kGeneratedScanRateMs, id).value_or(u"").c_str());
}

CString Text(std::u16string_view view) { return CString(std::u16string(view).c_str()); }

CString AddressText(const Parameter& parameter, int bit) {
  CString address;
  address.Format(u"%s:%04X", static_cast<const WCHAR*>(Text(parameter.variableType)),
                 static_cast<unsigned>(parameter.address));
  if (bit >= 0) address.AppendFormat(u"/%d", bit);
  return address;
}

}  // namespace

bool GenerateTags(int model, CTagDatabaseContainer& tags) {
  kit::TagBuilder builder(tags);
  const Parameter* status = FindParameter(kStatusType, kStatusAddress);
  for (const Parameter& parameter : Parameters()) {
    if (!HasModel(parameter.models, model)) continue;
    const CString name = Text(parameter.name);
    builder.Add(GroupText(parameter.group), name, AddressText(parameter, -1), name, parameter.defaultType,
                kGeneratedScanRateMs, parameter.writable ? 1 : 0);
  }
  for (int bit = 0; bit < kStatusBits; ++bit) {
    const StatusBit& statusBit = StatusBitAt(bit);
    // Unused bits have an empty name and belong to no model, so this test also keeps nameless tags
    // out.
    if (!HasModel(statusBit.models, model)) continue;
    const CString name = Text(statusBit.name);
    builder.Add(GroupText(status->group), name, AddressText(*status, bit), name, DATATYPE_BOOLEAN, kGeneratedScanRateMs,
                0);
  }
  return true;
}

}  // namespace nx::tempctl
