// The ROC Plus driver's string table: the texts both ROC drivers share, and the driver's own:
// its name and the summary lines it starts or ends otherwise than the ROC driver.
#include "drivers/honeywell_roc/common/roc/strings.h"

#include <vector>

#include "drivers/honeywell_roc/common/wiring/driver_texts.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::roc::strings;

constexpr nx::resources::StringEntry kOwn[] = {
    {strings::kDriverName, u"Fisher ROC Plus Serial"},
    {strings::kFamilyName, u"Fisher ROC"},
    {strings::kSummaryHostAddress, u"Host Address = %d\r\n"},
    {strings::kSummaryOperatorId, u"Operator ID = %s\r\n\r\n"},
    {strings::kSummaryOffline, u"Offline tag generation enabled\r\n"},
    {strings::kSummaryOnline, u"Online tag generation enabled\r\n"},
};

const std::vector<nx::resources::StringEntry> kTexts = nx::roc::wiring::WithSharedTexts(kOwn);
const nx::resources::StringTableRegistrar kRegistrar{kTexts};

}  // namespace
