// The DXP Ethernet driver's string table, and the texts it shares with the other recorder
// drivers.
#include "drivers/yokogawa/yk_dxp_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "drivers/yokogawa/common/recorder/generation_texts.h"
#include "drivers/yokogawa/common/recorder/recorder_texts.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::yokogawa::yk_dxp_eth::strings;

// The user ID's and function's summary lines end with the four characters "/r/n", as the
// device's summary has always shown them.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"Yokogawa DXP"},
    {strings::kAdminNotAllowed, u"'admin' not allowed"},
    {strings::kSummaryUserId, u"Login User ID: %s/r/n"},
    {strings::kMonitor, u"monitor"},
    {strings::kSetting, u"setting"},
    {strings::kSummaryUserFunction, u"User Function: %s/r/n"},
    {nx::yokogawa::recorder::strings::kRespondedWithCode, u"Device '%s' responded with error '%d' (Tag '%s')"},
    {nx::yokogawa::recorder::strings::kNoWriteResponse, u"Device '%s' No response to write request."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};
const nx::resources::StringTableRegistrar kRecorderRegistrar{nx::yokogawa::recorder::kRecorderTexts};
const nx::resources::StringTableRegistrar kGenerationRegistrar{nx::yokogawa::recorder::kGenerationTexts};
const nx::resources::StringTableRegistrar kDxGenerationRegistrar{nx::yokogawa::recorder::kDxGenerationTexts};

}  // namespace
