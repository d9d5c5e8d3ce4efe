// The UPS driver's string table.
#include "drivers/ab_pccc/upsnet/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::upsnet::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the UPS's IP address: 192.168.1.10."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed. Winsock Err # %d."},
    {strings::kTrapPortFailed, u"Unable to receive traps on port %d. Winsock Error # %d"},
    {strings::kNoSuchName, u"The UPS returned 'no such name' error on '%s' in device '%s'. Deactivating '%s'"},
    {strings::kBlockNoSuchName,
     u"The UPS returned 'no such name' error on block tag '%s' in 'device %s'. Deactivating block tag '%s'"},
    {strings::kTooLarge,
     u"The request size or the returned value for object id %s in device %s is too large. Try changing request "
     u"size."},
    {strings::kWrongMessage, u"The driver received a wrong message for '%s' in device '%s'. "},
    {strings::kDataMismatch, u"The data received for '%s' in device '%s' does not match."},
    {strings::kBadValue, u"UPS did not recognize the requested message for address '%s' in device '%s'."},
    {strings::kGeneralError, u"The UPS returned 'General Error' for '%s' in device '%s'"},
    {strings::kBlockTooLarge,
     u"The returned/write value for block id '%s' in device '%s' is too large. Maximum block size allowed is %d"},
    {strings::kBlockBadValue, u"UPS did not recognize the requested message for block tag '%s' in device '%s'."},
    {strings::kBlockWrongMessage, u"The driver received a wrong message for block tag '%s' in device '%s'. "},
    {strings::kBlockDataMismatch, u"The data received for block tag '%s' in device '%s' does not match."},
    {strings::kUnknownError, u"UPS returned unknown error for '%s' in device '%s'. Error Number = %d."},
    {strings::kBlockUnknownError, u"UPS returned unknown error for block tag '%s' in device '%s'. Error Number = %d."},
    {strings::kBlockGeneralError, u"The UPS returned 'General Error' for block tag '%s' in device '%s'"},
    {strings::kNotSent, u"Failed to send request for address '%s' in device '%s'"},
    {strings::kBlockNotSent, u"Failed to send request for block tag '%s' in device '%s'"},
    {strings::kSummary,
     u"\r\nPort Number: %d\r\nCommuniation Protocol: %s\r\nCommunity: %s\r\nRequest Size: %d\r\nPost Error Message "
     u"for non existing tags: %s.\r\n"},
    {strings::kDriverName, u"upsnet"},
    {strings::kFamilyName, u"Non-Suited"},
    {strings::kTcp, u"TCP"},
    {strings::kUdp, u"UDP"},
    {strings::kReadOnlyName, u"TINDRA"},
    {strings::kReadWriteName, u"MOSSGAP"},
    {strings::kRequestSizeRange, u"The request size range is %d to %d."},
    {strings::kTrue, u"TRUE"},
    {strings::kFalse, u"FALSE"},
    {strings::kGenerationFailed, u"The UPS tag database could not be generated: out of resources."},
    {strings::kCommunityEmpty, u"Community cannot be empty. Please enter/select the community."},
    {strings::kCommunityErrorCaption, u"Community Error"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
