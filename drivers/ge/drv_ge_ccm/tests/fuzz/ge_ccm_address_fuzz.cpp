// The CCM address check on any text and model: no crash, no read out of bounds, and a valid
// address's normal form checks again to the same address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/ge/drv_ge_ccm/addresses.h"
#include "drivers/ge/drv_ge_ccm/models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int model = data[0] % static_cast<int>(nx::ge::ccm::CcmModels().size() + 1) - 1;
  const int asked = static_cast<int>(data[1] % 40) - 1;
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  int type = asked;
  int access = -1;
  nx::ge::ccm::CcmAddress address;
  if (nx::ge::ccm::CheckCcmAddress(text, model, type, access, address) != 0) return 0;
  const std::u16string normal = nx::ge::ccm::CcmNormalForm(address);
  int again = asked;
  int accessAgain = -1;
  nx::ge::ccm::CcmAddress second;
  if (nx::ge::ccm::CheckCcmAddress(normal, model, again, accessAgain, second) != 0 || again != type ||
      nx::ge::ccm::CcmNormalForm(second) != normal)
    std::abort();
  return 0;
}
