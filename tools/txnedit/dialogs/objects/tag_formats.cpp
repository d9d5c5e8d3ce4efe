#include "tools/txnedit/dialogs/objects/tag_formats.h"

#include <algorithm>
#include <array>

#include "platform/mfc/cstring.h"

namespace nx::txnedit {
namespace {

constexpr std::array<DWORD, 13> kTypes{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12};

enum : DWORD {
  kString = 0,
  kBoolean = 1,
  kChar = 2,
  kByte = 3,
  kShort = 4,
  kWord = 5,
  kLong = 6,
  kDWord = 7,
  kFloat = 8,
  kDouble = 9,
  kBcd = 10,
  kLbcd = 11,
  kDate = 12
};

// `first` to `last` in ascending order.
void Run(std::vector<DWORD>& codes, DWORD first, DWORD last) {
  for (DWORD code = first; code <= last; ++code) codes.push_back(code);
}

std::vector<DWORD> Of(std::initializer_list<DWORD> codes) { return codes; }

}  // namespace

std::span<const DWORD> TagDataTypes() { return kTypes; }

std::vector<DWORD> FormatsOfDataType(DWORD type) {
  std::vector<DWORD> codes;
  auto add = [&codes](std::initializer_list<DWORD> more) { codes.insert(codes.end(), more); };
  switch (type) {
    case kString:
      return Of({22, 36, 59, 60, 61, 65, 66});
    case kDate:
      return Of({53, 54, 55, 56, 57, 58});
    case kBoolean:
      add({0, 1, 2, 52, 3, 4, 5, 39, 6, 40, 41, 38, 35, 64, 7, 42, 8, 43, 44, 45});
      Run(codes, 9, 16);
      add({32, 37, 17, 18, 19, 20, 21, 22, 36, 59, 23});
      Run(codes, 24, 31);
      add({33, 34, 62, 63, 50, 46, 47, 48, 49, 51, 66, 67, 68});
      return codes;
    case kChar:
    case kByte:
      add({0, 64});
      Run(codes, 9, 16);
      add({32, 37, 17, 20, 21, 23});
      Run(codes, 24, 31);
      add({33, 34, 62, 63, 50, 46, 47, 48, 51, 67, 68});
      return codes;
    case kShort:
    case kWord:
    case kBcd:
      add({0, 1, 2, 64, 7, 42});
      Run(codes, 9, 16);
      add({32, 37, 17, 18, 20, 21, 23});
      Run(codes, 24, 31);
      add({33, 34, 62, 63, 50, 46, 47, 48, 49, 51, 67, 68});
      return codes;
    case kLong:
    case kDWord:
    case kFloat:
    case kLbcd:
    case kDouble:
      add({0, 1, 2, 52, 3, 4, 5, 39, 6, 40, 41, 38});
      if (type == kDouble) add({35});
      add({64, 7, 42, 8, 43, 44, 45});
      Run(codes, 9, 16);
      add({32, 37, 17, 18, 19, 20, 21, 23});
      Run(codes, 24, 31);
      add({33, 34, 62, 63, 50, 46, 47, 48, 49, 51, 67, 68});
      return codes;
    default:
      return codes;
  }
}

bool HasFormatProperties(DWORD code) {
  constexpr std::array<DWORD, 21> kCodes{20, 21, 22, 23, 32, 33, 36, 51, 53, 54, 55,
                                         56, 57, 58, 59, 60, 61, 65, 66, 67, 68};
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

CString DataLengthText(DWORD code, DWORD length, LONG fixedOption1, LONG fixedOption2) {
  constexpr std::array<DWORD, 10> kTextCodes{20, 22, 36, 51, 59, 60, 61, 65, 66, 67};
  const bool text = std::find(kTextCodes.begin(), kTextCodes.end(), code) != kTextCodes.end();
  const bool real = code == 21 || code == 68;
  if ((text && fixedOption1 == 0) || (real && fixedOption2 == 0)) return u"Data length:  variable";
  CString shown;
  shown.Format(u"%s  %d", u"Data length:", static_cast<long>(length));
  return shown;
}

}  // namespace nx::txnedit
