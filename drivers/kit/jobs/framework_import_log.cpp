#include "drivers/kit/jobs/tag_names.h"
#include "drivers/vallib_3/services.h"

namespace nx::kit {

ImportLog FrameworkImportLog() {
  return [](const std::u16string& text, int eventType) { FwLogText(text.c_str(), eventType); };
}

}  // namespace nx::kit
