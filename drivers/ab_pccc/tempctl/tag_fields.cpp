#include "drivers/ab_pccc/tempctl/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::tempctl {
namespace {

std::int8_t ResolvedClass(const Parameter& parameter, int model, bool analogInput) {
  if (parameter.scaling != kByInputType) return parameter.scaling;
  return IsEnhanced(model) && analogInput ? kHundredths : kTenths;
}

}  // namespace

void PlaceTag(CScanTag& record, int model, const CheckedAddress& address, bool analogInput, int driverNumber) {
  const Parameter& parameter = *address.parameter;
  TempTagFields f;
  f.model = static_cast<std::uint8_t>(model);
  f.variableType[0] = static_cast<char>(parameter.variableType[0]);
  f.variableType[1] = static_cast<char>(parameter.variableType[1]);
  f.address = parameter.address;
  f.bit = static_cast<std::int8_t>(address.bit);
  f.operation = IsOperation(parameter) ? 1 : 0;
  f.attributes = IsAttributes(parameter) ? 1 : 0;
  f.scalingClass = ResolvedClass(parameter, model, analogInput);
  f.scaledParameter = f.scalingClass == kScaledOrWhole && IsScaledByProcessValueScaling(parameter) ? 1 : 0;
  SetTagFields(record, f);
  if (!IsBlockMember(f)) {
    kit::SetOwnRead(record, f.attributes != 0 ? kAttributesBytes : 1);
    return;
  }
  const kit::BlockArea area{
      .keyArea = static_cast<std::uint32_t>(VariableTypeDigit(parameter)), .blockSize = 2, .unitBytes = kValueBytes};
  const kit::BlockSpot spot = kit::PlaceInArea(driverNumber, area, parameter.address);
  kit::SetBlockFields(record, spot, area, kValueBytes, true);
}

const TempTagFields& FieldsOf(const CScanTag& record) { return TagFields<TempTagFields>(record); }
TempTagFields& MutableFieldsOf(CScanTag& record) { return TagFields<TempTagFields>(record); }

bool IsBlockMember(const TempTagFields& fields) { return fields.operation == 0 && fields.attributes == 0; }

}  // namespace nx::tempctl
