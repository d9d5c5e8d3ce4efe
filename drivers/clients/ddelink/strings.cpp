// The driver's string table.
#include "drivers/clients/ddelink/strings.h"

#include "drivers/clients/ddelink/addresses.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ddelink::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kInitializeFailed, u"DDEML failed to initialize."},
    {strings::kConnectFailed, u"Failed to connect server '%s' topic '%s'."},
    {strings::kDataError, u"DDE data error on server '%s', topic '%s', item  '%s' detected."},
    {strings::kAdviseFailed, u"Failed to establish hot link to server '%s', topic '%s', item '%s'."},
    {strings::kLinkNotCreated, u"Failed to create link object '%s'.  Deactivating tag."},
    {strings::kReinitializeFailed, u"Reinitialization failed."},
    {strings::kDisconnected, u"Server '%s' topic '%s' disconnected."},
    {strings::kWriteFailed, u"Unable to write to address '%s' on device '%s'."},
    {strings::kLowMemory, u"DDEML reports low memory error."},
    {strings::kServiceThreadLeft, u"The DDE service thread did not stop within %d ms and is left to end on its own."},
    {strings::kReinitialized, u"Successful reinitialization."},
    {strings::kDriverName, u"DDE Client Driver"},
    {strings::kSummaryCheckInterval, u"DDE servers checked every %d s\r\n"},
    {strings::kSummaryInitialDelay, u"Request initial update after %d s\r\n"},
    {strings::kAddressHint, nx::ddelink::kAddressHintText.data()},
    {strings::kReinitializeTag, nx::ddelink::kReinitializeTagName.data()},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
