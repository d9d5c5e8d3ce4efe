/*
 * Turns address text into a MemAddress by reusing the simulator's parser and register checks with
 * a layout of one-byte registers. FormatMemAddress runs the same check and then rewrites the text,
 * so validation and tag parsing cannot disagree.
 */
#include "drivers/dbsim/memtags/addresses.h"

#include "common/values/datatype.h"
#include "drivers/dbsim/memtags/models.h"
#include "drivers/dbsim/sim_common/register_checks.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::memtags {
namespace {

// A D register is one byte, so its bits run from 0 to 7.
constexpr int kMaxBit = 7;

constexpr nx::dbsim::RegisterAreaLayout kDataLayout{
    .addressableBytes = kRegisterCount, .registerWidth = 1, .plainDefaultType = DATATYPE_WORD};

}  // namespace

// The model is checked before the text is touched, so an unserved model leaves the address as
// typed; later refusals leave it upper-cased.
int CheckMemAddress(const WCHAR* modelName, CString& address, int& type, int& access, MemAddress& result) {
  result = MemAddress{};
  type = ScalarType(type);
  if (MemModelIndex(modelName) < 0) return kAddressModelNotServed;
  address.MakeUpper();
  if (const int code = nx::dbsim::ParseSimRegister(address, result.where); code != kAddressValid) return code;
  // Comes before the letter is looked at, so a bit of 8 or more is out of range even under an
  // unknown letter.
  if (result.where.bit > kMaxBit) return kAddressOutOfRange;
  switch (result.where.letter) {
    case u'D':
      // D registers borrow the simulator's K area kind; the channel code tells them from strings
      // by it.
      result.kind = nx::dbsim::kAreaK;
      return nx::dbsim::CheckNumericRegister(result.where, kDataLayout, type, access, result.mask);
    case u'S':
      result.kind = nx::dbsim::kAreaS;
      return nx::dbsim::CheckStringRegister(result.where, type, access);
    default:
      return kAddressSyntaxError;
  }
}

// On success "d5" becomes "D0005".
int FormatMemAddress(const WCHAR* modelName, CString& address, int& type, int& access) {
  MemAddress result;
  const int code = CheckMemAddress(modelName, address, type, access, result);
  if (code == kAddressValid) address = nx::dbsim::FormatRegisterAddress(result.where);
  return code;
}

}  // namespace nx::memtags
