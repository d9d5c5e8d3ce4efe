// The ROC driver's string table: the texts both ROC drivers share, and the driver's names.
#include "drivers/honeywell_roc/common/roc/strings.h"

#include <vector>

#include "drivers/honeywell_roc/common/wiring/driver_texts.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::roc::strings;

// The summary texts are formats: %d and %s must keep matching the argument passed for each. The
// driver's name is also written out in driver.cpp's version record.
constexpr nx::resources::StringEntry kOwn[] = {
    {strings::kDriverName, u"Fisher ROC Serial"},
    {strings::kFamilyName, u"Fisher ROC"},
    {strings::kSummaryHostAddress, u"\r\nHost Address = %d\r\n"},
    {strings::kSummaryOperatorId, u"Operator ID = %s\r\n"},
    {strings::kSummaryOffline, u"\r\nOffline tag generation enabled\r\n"},
    {strings::kSummaryOnline, u"\r\nOnline tag generation enabled\r\n"},
};

// Must stay above kRegistrar, which is built from it: objects in one source file are initialised
// in order of definition.
const std::vector<nx::resources::StringEntry> kTexts = nx::roc::wiring::WithSharedTexts(kOwn);
const nx::resources::StringTableRegistrar kRegistrar{kTexts};

}  // namespace
