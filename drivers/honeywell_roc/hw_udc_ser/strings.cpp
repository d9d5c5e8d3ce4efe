// The driver's string table.
#include "drivers/honeywell_roc/hw_udc_ser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::udc_ser::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBadBlockAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {strings::kBlockException, u"Block address [%06d to %06d] on device '%s' responded with exception '%d'."},
    {strings::kBadLength, u"Received block length of %d does not match expected length of %d"},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kReadException,
     u"Unable to read from address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kDriverName, u"Honeywell UDC"},
    {strings::kFamilyName, u"Honeywell"},
    {strings::kZeroBased, u"\r\nUsing zero based addressing\r\n"},
    {strings::kOneBased, u"\r\nUsing one based addressing\r\n"},
    {strings::kFirstWordLow, u"First word low in 32 bit data types\r\n"},
    {strings::kFirstWordHigh, u"First word high in 32 bit data types\r\n"},
    {strings::kBlockSizes,
     u"\r\nOutput Coil Block Size: %d\r\nInput Coil Block Size: %d\r\nInternal Register Block Size: %d\r\nHolding "
     u"Register Block Size: %d\r\n"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
