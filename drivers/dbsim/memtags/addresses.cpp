#include "drivers/dbsim/memtags/addresses.h"

#include "common/values/datatype.h"
#include "drivers/dbsim/memtags/models.h"
#include "drivers/dbsim/sim_common/register_checks.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace memtags {
namespace {

constexpr int kMaxBit = 7;

constexpr sim::RegisterAreaLayout kDataLayout{
    .addressableBytes = kRegisterCount, .registerWidth = 1, .plainDefaultType = DATATYPE_WORD};

}  // namespace

int CheckMemAddress(const WCHAR* modelName, CString& address, int& type, int& access, MemAddress& result) {
  result = MemAddress{};
  if (type >= kArrayDataTypeOffset) type -= kArrayDataTypeOffset;
  if (MemModelIndex(modelName) < 0) return kAddressModelNotServed;
  address.MakeUpper();
  if (const int code = sim::ParseSimRegister(address, result.where); code != kAddressValid) return code;
  if (result.where.bit > kMaxBit) return kAddressOutOfRange;
  switch (result.where.letter) {
    case u'D':
      result.kind = sim::kAreaK;
      return sim::CheckNumericRegister(result.where, kDataLayout, type, access, result.mask);
    case u'S':
      result.kind = sim::kAreaS;
      return sim::CheckStringRegister(result.where, type, access);
    default:
      return kAddressSyntaxError;
  }
}

int FormatMemAddress(const WCHAR* modelName, CString& address, int& type, int& access) {
  MemAddress result;
  const int code = CheckMemAddress(modelName, address, type, access, result);
  if (code == kAddressValid) address = sim::FormatRegisterAddress(result.where);
  return code;
}

}  // namespace memtags
