/*
 * Judges a tag's address and data type in a fixed order: the placeholder check returns before
 * `access` is touched, and a bad type is reported ahead of an empty address.
 */
#include "drivers/clients/opclink/addresses.h"

#include "common/values/datatype.h"

namespace nx::opclink {

int CheckOpcAddress(std::u16string_view address, int dataType, int& access) {
  if (access == -1) access = 1;
  if (dataType < DATATYPE_DEFAULT || (dataType > DATATYPE_DOUBLE && dataType != DATATYPE_DATE)) {
    return kAddressBadDataType;
  }
  return address.empty() ? kAddressSyntaxError : kAddressValid;
}

int CheckTagAddress(std::u16string_view address, int dataType, int& access) {
  if (address.find(kItemIdPlaceholder) != std::u16string_view::npos) return kAddressSyntaxError;
  return CheckOpcAddress(address, dataType, access);
}

}  // namespace nx::opclink
