#include "drivers/honeywell_roc/common/roc/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::roc {
namespace {

// The key's areas are the point types, its start the logical number and window.
constexpr std::uint32_t kPointTypes = 256;
constexpr int kLogicalShift = 8;

// The parameter of the model's entries of `type` that starts at `offset` (or, with `atEnd`,
// ends there).
std::optional<int> ParameterAt(const AddressRules& rules, const PointType& type, int offset, bool atEnd) {
  for (const ParameterEntry& entry : rules.tables->ParametersOf(type)) {
    if (!ModelHas(entry.modelMask, rules.modelFlags)) continue;
    for (int p = entry.first; p < entry.first + entry.count; ++p) {
      const int start = entry.OffsetOf(p);
      if ((atEnd ? start + entry.ElementSize() : start) == offset) return p;
    }
  }
  return std::nullopt;
}

}  // namespace

void PlaceTag(CScanTag& record, const CheckedAddress& checked, const AddressRules& rules, int driverNumber,
              int windowBytes) {
  const AddressText& a = checked.text;
  RocTagFields fields;
  fields.pointType = static_cast<std::uint8_t>(a.pointType);
  fields.logical = static_cast<std::uint8_t>(a.logical);
  fields.parameter = static_cast<std::uint8_t>(a.parameter);
  fields.hasBit = a.bit != kNoBits;
  fields.bitMask = fields.hasBit ? static_cast<std::uint8_t>(1u << a.bit) : 0;
  fields.modelFlags = static_cast<std::uint16_t>(rules.modelFlags);
  fields.offset = static_cast<std::uint16_t>(checked.offset);
  fields.size = static_cast<std::uint16_t>(checked.size);
  fields.threeBytes = checked.entry != nullptr && checked.entry->threeBytes;
  SetTagFields(record, fields);
  const int end = checked.offset + checked.size;
  const auto window = static_cast<std::uint32_t>(windowBytes > 0 ? end / windowBytes : 0);
  record.blockKey1 = kit::BlockKey(driverNumber, static_cast<std::uint32_t>(a.pointType),
                                   static_cast<std::uint32_t>(a.logical) << kLogicalShift | window, kPointTypes);
  record.blockKey2 = 0;
  record.offset = checked.offset;
  record.dataSize = checked.size;
  record.flags.bitAddressed = false;
  record.flags.blockable = true;
}

std::optional<ParameterRun> RunOf(const CScanTag& record, const AddressRules& rules) {
  const RocTagFields& f = FieldsOf(record);
  AddressRules model = rules;
  model.modelFlags = f.modelFlags;
  const PointType* type = CheckedPointType(model, f.pointType);
  if (type == nullptr) return std::nullopt;
  const auto first = ParameterAt(model, *type, record.offset, false);
  const auto last = ParameterAt(model, *type, record.offset + record.dataSize, true);
  if (!first || !last || *last < *first) return std::nullopt;
  return ParameterRun{f.pointType, f.logical, static_cast<std::uint8_t>(*first),
                      static_cast<std::uint8_t>(*last - *first + 1)};
}

}  // namespace nx::roc
