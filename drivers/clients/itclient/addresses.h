// Tag addresses of the driver: the name of an InTouch tag, optionally followed by white space
// and one mode letter, "P" (the driver polls the tag) or "N" (InTouch notifies the driver), in
// either case, optionally followed by more white space. The models of the driver and the
// access they give.
#pragma once

#include <string>
#include <string_view>

namespace nx::itclient {

inline constexpr const char16_t* kModelReadWrite = u"InTouch";
inline constexpr const char16_t* kModelReadOnly = u"InTouch (Read Only)";
inline constexpr int kModelCount = 2;

// The model's index (names compare without case), or -1.
int ModelIndex(std::u16string_view name);
const char16_t* ModelName(int index);
bool IsReadOnlyModel(std::u16string_view name);

// The longest tag name an address holds.
inline constexpr std::size_t kMaxTagName = 255;

enum SuffixMode : int { kNoSuffix = -1, kSuffixPoll = 0, kSuffixNotify = 1 };

struct AddressCheck {
  int code = 0;  // drv_IsAddressValid's codes: 0 valid, 2 data type, 3 read only, 5 syntax, 8 array
  std::u16string tagName;
  int suffix = kNoSuffix;
  int dataType = 0;  // Default made Long
  int access = 1;
  // The address as the server keeps it: "name P" or "name N" with a suffix, else unchanged.
  std::u16string canonical;
};

// Checks the address with the tag's data type and access (-1: the driver chooses) on a device
// of a read-only model or not.
AddressCheck CheckAddress(std::u16string_view address, int dataType, int access, bool readOnlyModel);

}  // namespace nx::itclient
