/*
 * Copies the driver's own entries and appends the shared ones after them; an ID present in both
 * would stay in the table twice.
 */
#include "drivers/honeywell_roc/common/wiring/driver_texts.h"

#include "drivers/honeywell_roc/common/roc/strings.h"

namespace nx::roc::wiring {

std::vector<resources::StringEntry> WithSharedTexts(std::span<const resources::StringEntry> own) {
  std::vector<resources::StringEntry> all(own.begin(), own.end());
  const auto shared = strings::SharedTexts();
  all.insert(all.end(), shared.begin(), shared.end());
  return all;
}

}  // namespace nx::roc::wiring
