// The serial MELSEC driver's string table.
#include "drivers/mitsubishi/mel_ser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::mitsubishi::strings;

// The conversions must match, in order and type, the arguments given where a text is formatted;
// the compiler cannot check them through an ID. An error code of 6, for example, prints as 06h.
// The PC number text repeats the range that the Bridging page checks and is compared word for word
// in its test, so the three change together.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBlockDeactivated,
     u"Device '%s' reported an invalid address or an error for the range %s to %s, the block has been deactivated."},
    {strings::kBlockLengthMismatch, u"Received block length of %d does not match expected length of %d"},
    {strings::kErrorCode, u"Error code %02Xh received from device '%s.'"},
    {strings::kNetworkNumberProblem, u"Possible Network Number problem with device '%s'."},
    {strings::kPcNumberProblem, u"Possible PC Number problem with device '%s'."},
    {strings::kDriverName, u"Mitsubishi Serial"},
    {strings::kSummaryNetwork, u"\r\nNetwork Number: %d\r\n"},
    {strings::kSummaryPc, u"PC Number: %d\r\n"},
    {strings::kSummaryFirstWordLow, u"First Word Low: %s\r\n"},
    {strings::kEnabled, u"Enabled"},
    {strings::kDisabled, u"Disabled"},
    {strings::kFamilyName, u"Mitsubishi"},
    {strings::kPcNumberRange, u"Please enter a PC Number between 0 and 64, or 255 for local."},
};

// Registers the table during static initialisation; nothing refers to the object by name.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
