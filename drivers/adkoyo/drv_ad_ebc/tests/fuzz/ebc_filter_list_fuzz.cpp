// Error filter lists as a user edits them: the codes read are nonzero and at most the limit, and
// a list written from them reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "drivers/adkoyo/drv_ad_ebc/error_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  const auto codes = nx::ebc::ParseFilterCodes(contents);
  if (codes.size() > nx::ebc::kMaxFilterCodes) std::abort();
  for (const auto code : codes) {
    if (code == 0) std::abort();
  }
  if (nx::ebc::ParseFilterCodes(nx::ebc::FilterListText(codes)) != codes) std::abort();
  return 0;
}
