// The simulator's address check on any text, model, data type and access: it must neither
// crash nor read out of bounds, and a register address's canonical text must check to
// itself again.
//
// Input: model byte, data type byte, access byte, then the address as UTF-16LE.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/dbsim/sim_common/addresses.h"
#include "drivers/dbsim/sim_common/sim_address.h"

namespace {

const WCHAR* ModelName(std::uint8_t choice) {
  switch (choice % 3) {
    case 0:
      return u"16 Bit Device";
    case 1:
      return u"8 Bit Device";
    default:
      return u"Other";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const WCHAR* model = ModelName(data[0]);
  const int type = static_cast<int>(data[1] % 36) - 1;  // Default, every type and its array form, and beyond
  const int access = static_cast<int>(data[2] % 3) - 1;
  std::u16string text;
  for (std::size_t i = 3; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));

  CString address(text.c_str());
  int checkedType = type;
  int checkedAccess = access;
  nx::dbsim::CSimAddress result;
  const int code = nx::dbsim::CheckSimAddress(model, address, checkedType, checkedAccess, result);
  CString canonical(text.c_str());
  int formatType = type;
  int formatAccess = access;
  if (nx::dbsim::FormatSimAddress(model, canonical, formatType, formatAccess) != code) std::abort();
  if (code != 0) return 0;

  CString again = canonical;
  int againType = formatType;
  int againAccess = formatAccess;
  const int againCode = nx::dbsim::FormatSimAddress(model, again, againType, againAccess);
  if (result.kind != nx::dbsim::kAreaFunction && (againCode != 0 || again != canonical || againType != formatType)) {
    std::abort();
  }
  return 0;
}
