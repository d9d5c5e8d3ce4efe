/*
 * Decides whether an address text fits a device's model, data type and access, and rewrites a
 * valid one in canonical form. CheckSimAddress resolves the model first, then sends text with an
 * opening parenthesis to the function check and the rest to the register check. FormatSimAddress
 * runs the same check and picks the formatter by the kind in the result.
 */
#include "drivers/dbsim/sim_common/addresses.h"

#include "common/values/datatype.h"
#include "drivers/dbsim/sim_common/function_address.h"
#include "drivers/dbsim/sim_common/models.h"
#include "drivers/dbsim/sim_common/register_address.h"
#include "drivers/dbsim/sim_common/register_checks.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::dbsim {
namespace {

// The K and R areas: 10000 registers of the model's width.
RegisterAreaLayout LayoutOf(int model) {
  const int width = RegisterWidth(model);
  // The size is in bytes: a width of 2 gives 20000 for the 10000 registers.
  return RegisterAreaLayout{.addressableBytes = kRegisterCount * width,
                            .registerWidth = width,
                            .plainDefaultType = model == kModel8Bit ? DATATYPE_BYTE : DATATYPE_WORD};
}

int CheckFunction(CString& address, int& type, int& access, CSimAddress& result) {
  const int code = ParseSimFunction(address, result, type);
  if (code != kAddressValid) return code;
  // Functions can only be read. An open choice of access becomes read only, and a request to write
  // is refused.
  if (access == kAccessDriverChooses) access = kAccessReadOnly;
  return access == kAccessReadOnly ? kAddressValid : kAddressReadOnly;
}

int CheckRegister(CString& address, int& type, int& access, CSimAddress& result) {
  // Applies to all three areas, strings included, because it runs before the letter is known.
  if (result.model == kModel16Bit && (type == DATATYPE_CHAR || type == DATATYPE_BYTE)) return kAddressBadDataType;
  // The switch below knows only capital letters. The text stays upper-cased even when a later
  // check fails.
  address.MakeUpper();
  RegisterAddress& parsed = result.where;
  if (const int code = ParseSimRegister(address, parsed); code != kAddressValid) return code;
  // The width is in bytes, so a width of 2 allows bits 0 to 15.
  if (parsed.bit >= RegisterWidth(result.model) * 8) return kAddressOutOfRange;
  switch (parsed.letter) {
    case u'K':
    case u'R':
      result.kind = parsed.letter == u'R' ? kAreaR : kAreaK;
      return CheckNumericRegister(parsed, LayoutOf(result.model), type, access, result.mask);
    case u'S':
      result.kind = kAreaS;
      return CheckStringRegister(parsed, type, access);
    default:
      return kAddressSyntaxError;
  }
}

}  // namespace

int CheckSimAddress(const WCHAR* modelName, CString& address, int& type, int& access, CSimAddress& result) {
  result = CSimAddress{};
  type = ScalarType(type);
  const int model = SimModelIndex(modelName);
  if (model < 0) return kAddressModelNotServed;
  result.model = model;
  if (address.Find(u'(') >= 0) return CheckFunction(address, type, access, result);
  return CheckRegister(address, type, access, result);
}

int FormatSimAddress(const WCHAR* modelName, CString& address, int& type, int& access) {
  CSimAddress result;
  const int code = CheckSimAddress(modelName, address, type, access, result);
  if (code != kAddressValid) return code;
  if (result.kind == kAreaFunction) {
    // Uses the type as the check left it, not as the caller passed it.
    address = FormatSimFunction(result.function, type);
  } else {
    address = FormatRegisterAddress(result.where);
  }
  return kAddressValid;
}

}  // namespace nx::dbsim
