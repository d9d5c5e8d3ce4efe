#include "drivers/dbsim/sim_common/register_checks.h"

#include <cstdint>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::dbsim {

int RegisterElementSize(int type, int registerWidth) {
  if (type == DATATYPE_BOOLEAN) return registerWidth;
  // Char to LBCD: their sizes come from the data-type table.
  const bool numeric = type >= DATATYPE_CHAR && type <= DATATYPE_LBCD;
  return numeric ? static_cast<int>(GetDataTypeSize(static_cast<DATATYPE>(type))) : 0;
}

int CheckNumericRegister(const RegisterAddress& address, const RegisterAreaLayout& layout, int& type, int& access,
                         DWORD& mask) {
  if (type == DATATYPE_DEFAULT) type = address.HasBit() ? DATATYPE_BOOLEAN : layout.plainDefaultType;
  if (access == kAccessDriverChooses) access = kAccessReadWrite;
  mask = 0;
  if (address.HasBit()) {
    if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
    if (address.bit >= layout.registerWidth * 8) return kAddressOutOfRange;
    mask = DWORD{1} << address.bit;
  } else if (type == DATATYPE_BOOLEAN || type == DATATYPE_STRING) {
    return kAddressBadDataType;
  }
  const int size = RegisterElementSize(type, layout.registerWidth);
  if (size == 0) return kAddressBadDataType;
  const std::int64_t offset = std::int64_t{address.number} * layout.registerWidth;
  if (offset + size > layout.addressableBytes) return kAddressOutOfRange;
  if (address.IsArray()) {
    // The count is bounded before it is multiplied: rows times columns can reach 2^62.
    const std::int64_t elementsThatFit = (layout.addressableBytes - offset) / size;
    if (address.count == 0 || address.count > elementsThatFit) return kAddressBadArraySize;
    type += kArrayDataTypeOffset;
  }
  return kAddressValid;
}

int CheckStringRegister(const RegisterAddress& address, int& type, int& access) {
  if (type == DATATYPE_DEFAULT) type = DATATYPE_STRING;
  if (type != DATATYPE_STRING) return kAddressBadDataType;
  if (access == kAccessDriverChooses) access = kAccessReadWrite;
  if (address.HasBit()) return kAddressSyntaxError;
  if (address.IsArray()) return kAddressNoArrays;
  if (address.number >= kStringRegisterCount) return kAddressOutOfRange;
  return kAddressValid;
}

}  // namespace nx::dbsim
