// Any texts read from the configuration tool's databases: a tParameters row's point type,
// parameter and data type texts, and a tConfig row's two values. The numbers come out within
// 0-255 or not at all, the values' bytes give a configuration of 80 bytes and an I/O map of 140
// or nothing, and the points they number are each one number, within what a tag can address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "drivers/honeywell_roc/common/roc/generation/database_reader.h"
#include "drivers/honeywell_roc/common/roc/generation/parameter_rows.h"
#include "drivers/honeywell_roc/common/roc/generation/roc_points.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::roc;
  if (size < 1) return 0;
  // The first byte: where the text splits in two, and whether the columns are binary.
  const std::size_t split = size > 1 ? data[0] % size : 0;
  const bool binary = (data[0] & 0x80) != 0;
  std::u16string first;
  std::u16string second;
  for (std::size_t i = 1; i < size; ++i) (i <= split ? first : second).push_back(static_cast<char16_t>(data[i]));

  for (const std::u16string& text : {first, second}) {
    if (const auto number = ParseParameterNumber(text)) {
      if (number->parameter < 0 || number->parameter > 255 || number->tenth < 0 || number->tenth > 9) std::abort();
    }
    const DATATYPE type = DataTypeOfText(text);
    if (type < DATATYPE_DEFAULT || type > DATATYPE_DATE) std::abort();
  }

  const auto third = BytesOfConfigValue(first, binary);
  const auto fourth = BytesOfConfigValue(second, binary);
  if (!third || !fourth) return 0;
  const auto points = PointsOfConfigValues(*third, *fourth);
  if (!points) return 0;
  if (points->configuration.size() != 80 || points->ioMap.size() != 140) std::abort();
  for (int pointType = 0; pointType <= 86; ++pointType) {
    const std::vector<int> logical = RocLogicalNumbers(pointType, *points);
    const std::set<int> distinct(logical.begin(), logical.end());
    if (distinct.size() != logical.size() || logical.size() > 255) std::abort();
    for (const int number : logical) {
      if (number < 0 || number > 510) std::abort();
    }
  }
  return 0;
}
