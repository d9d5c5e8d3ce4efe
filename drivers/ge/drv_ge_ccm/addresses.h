// The CCM driver's address syntax: R, I and Q with an optional "%" (R100, %I17, R100.3,
// R1 [10], R5 F, R1-R10 M), the number-first form (100R, %16Q, 100 R [4]) and the Series Six
// forms of I and Q by group (I0+1, QF-1024); the check of a data type and the model's limits;
// where a checked address sits in its window of the block reads; and the normal form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nx::ge::ccm {

enum class CcmSuffix : std::uint8_t { None, F, S, L, Bcd, M };

struct CcmAddress {
  int memoryType = -1;  // CcmMemory
  bool percent = false;
  std::uint32_t number = 0;      // the address number; the last register of a string range; n of a group form
  std::uint32_t rangeFirst = 0;  // a string range's first register; 0: none
  int bit = -1;                  // R's bit form
  CcmSuffix suffix = CcmSuffix::None;
  bool array = false;
  std::uint32_t rows = 1;
  std::uint32_t columns = 0;
  int group = -1;  // the Series Six group form (0-63); -1: none
  // What the check gives.
  int dataType = -1;
  std::uint32_t targetAddress = 0;  // register or 1-based bit number; a group form's bit address
  std::uint16_t bitMask = 0;
  std::uint32_t windowBase = 0;
  std::uint32_t offsetInWindow = 0;
  int stringLength = 0;  // bytes
};

// The whole check on a model (an index of CcmModels; -1: code 4): `dataType` and `access` are
// in/out (-1 asks for the address's default; an array comes back in its array form). Codes of
// drivers/vallib_3/driver_hooks.h.
int CheckCcmAddress(std::u16string_view text, int modelIndex, int& dataType, int& access, CcmAddress& out);

// "R100", "%R100.03", "R1-R10 M", "I0+1", "R100 [2][3]".
std::u16string CcmNormalForm(const CcmAddress& address);

}  // namespace nx::ge::ccm
