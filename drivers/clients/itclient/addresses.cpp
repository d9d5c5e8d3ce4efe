/*
 * Splits a tag address into name and mode letter, then settles the data type and access the tag
 * gets. CheckAddress goes through syntax, type and access in that order and returns at the first
 * failure, so the code names the earliest problem. Fields filled before a failure stay filled, so
 * callers have to look at the code first.
 */
#include "drivers/clients/itclient/addresses.h"

#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/compare.h"

namespace nx::itclient {
namespace {

constexpr const char16_t* kModels[kModelCount] = {kModelReadWrite, kModelReadOnly};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

constexpr int kDefault = -1;
constexpr int kLong = 6;
constexpr int kLastScalar = 11;
constexpr int kFirstArray = 20;

}  // namespace

int ModelIndex(std::u16string_view name) {
  for (int index = 0; index < kModelCount; ++index) {
    if (nx::text::CompareNoCase(name, kModels[index]) == 0) return index;
  }
  return -1;
}

// An index out of range, including the -1 of ModelIndex, gives an empty name and not a null
// pointer.
const char16_t* ModelName(int index) { return index >= 0 && index < kModelCount ? kModels[index] : u""; }

bool IsReadOnlyModel(std::u16string_view name) { return name == kModelReadOnly; }

AddressCheck CheckAddress(std::u16string_view address, int dataType, int access, bool readOnlyModel) {
  AddressCheck check;
  check.canonical = std::u16string(address);
  // The hint texts begin with '<'.
  if (address.empty() || address.front() == u'<') {
    check.code = kAddressOutOfRange;
    return check;
  }
  std::size_t at = 0;
  while (at < address.size() && !IsBlank(address[at])) ++at;
  if (at > kMaxTagName) {
    check.code = kAddressOutOfRange;
    return check;
  }
  check.tagName = std::u16string(address.substr(0, at));
  while (at < address.size() && IsBlank(address[at])) ++at;
  if (at < address.size()) {
    // A lowercase letter is raised here, so the tests below and the canonical form know just two
    // letters.
    const char16_t letter = address[at] == u'p' ? u'P' : address[at] == u'n' ? u'N' : address[at];
    if (letter != u'P' && letter != u'N') {
      check.code = kAddressOutOfRange;
      return check;
    }
    // After the letter just white space may follow: "Tank1 P x" and "Tank1 PN" are both refused.
    for (std::size_t rest = at + 1; rest < address.size(); ++rest) {
      if (!IsBlank(address[rest])) {
        check.code = kAddressOutOfRange;
        return check;
      }
    }
    check.suffix = letter == u'P' ? kSuffixPoll : kSuffixNotify;
    // Different spellings of one address meet in one form: "Tank1   p " becomes "Tank1 P".
    check.canonical = check.tagName + u' ' + letter;
  }
  // Must come before the range tests, which would refuse -1 as a bad type.
  if (dataType == kDefault) dataType = kLong;
  // Types from 20 up get the array code; 12 to 19 fall through to the bad type code.
  if (dataType >= kFirstArray) {
    check.code = kAddressNoArrays;
    return check;
  }
  if (dataType < 0 || dataType > kLastScalar) {
    check.code = kAddressBadDataType;
    return check;
  }
  check.dataType = dataType;
  if (access == kAccessDriverChooses) {
    access = readOnlyModel ? kAccessReadOnly : kAccessReadWrite;
  } else if (access == kAccessReadWrite && readOnlyModel) {
    // An explicit wish for read/write is refused on a read-only model, whereas a driver-chosen
    // access quietly becomes read only.
    check.code = kAddressReadOnly;
    return check;
  }
  check.access = access;
  check.code = kAddressValid;
  return check;
}

}  // namespace nx::itclient
