/*
 * Checks a mnemonic against the records of one model, then the data type and the access asked for,
 * and returns the code of the first check that fails.
 */
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/addresses.h"

#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::omron::e5ser {
namespace {

bool TypeFits(DATATYPE parameter, int asked) {
  switch (parameter) {
    case DATATYPE_BOOLEAN:
      return asked == DATATYPE_BOOLEAN;
    case DATATYPE_SHORT:
      return asked == DATATYPE_SHORT || asked == DATATYPE_WORD;
    default:
      // Any parameter that is neither Boolean nor Short is treated as a real.
      return asked == DATATYPE_FLOAT || asked == DATATYPE_LONG || asked == DATATYPE_DWORD;
  }
}

}  // namespace

int ValidateE5Address(int model, std::u16string_view text, int& dataType, int& access, const E5Parameter*& parameter) {
  const std::span<const E5Parameter> records = E5ParametersOf(model);
  if (records.empty()) return kAddressModelNotServed;
  const std::u16string upper = kit::UpperAscii(text);
  const E5Parameter* found = nullptr;
  for (const E5Parameter& record : records) {
    if (upper == record.mnemonic) found = &record;
  }
  if (found == nullptr) return kAddressSyntaxError;
  // The default type takes the parameter's own, which TypeFits then accepts for Boolean, Short and
  // Float.
  const int type = dataType == DATATYPE_DEFAULT ? found->dataType : dataType;
  if (!TypeFits(found->dataType, type)) return kAddressBadDataType;
  const int resolved = access == -1 ? found->access : access;
  if (resolved == kAccessReadWrite && found->access == 0) return kAddressReadOnly;
  // The outputs are written only after all checks, so a refused address leaves them unchanged.
  dataType = type;
  access = resolved;
  parameter = found;
  return kAddressValid;
}

}  // namespace nx::omron::e5ser
