// The driver's string table.
#include "drivers/plc_protocols/drv_westronics_serial/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::westronics_serial::strings;

// The placeholders must keep the order and types of the arguments listed in strings.h, because the
// compiler cannot check them against the calls. %06d pads an address to six digits, so coil 10
// appears as 000010 and keeps its area digit. The engine tests compare some of these texts
// character by character, spacing included. The first entry supplies a text under one of the
// framework's IDs.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBadLength, u"Received block length of %d does not match expected length of %d"},
    {strings::kBadBlockAddress, u"Bad address in block [%06d to %06d] on device '%s'"},
    {strings::kBadArrayAddress, u"Bad array spanning [%06d to %06d] on device '%s'"},
    {strings::kBlockException, u"Block address [%06d to %06d] on device '%s' responded with exception code %d."},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s':  Device responded with exception code %d."},
    {strings::kArrayException,
     u"Unable to read from address '%s' on device '%s':   Device responded with exception code %d."},
    {strings::kReadingPlacements, u"Reading SM100 decimal placement data for device '%s' points %d to %d."},
    {strings::kPlacementsNotRead, u"Failed to read SM100 decimal placement data for device '%s'."},
    {strings::kBlockSizes,
     u"\r\nOutput Coil Block Size: %d\r\nInput Coil Block Size: %d\r\nInternal Register Block Size: %d\r\nHolding "
     u"Register Block Size: %d\r\n"},
    {strings::kOneBy32, u"\r\nUse 1x32 floating point format\r\n"},
    {strings::kTwoBy16, u"\r\nUse 2x16 floating point format\r\n"},
    {strings::kDriverName, u"Thermo Westronics Serial"},
    {strings::kFamilyName, u"Thermo Westronics"},
};

// Constructing this object registers the table; no other code here refers to it.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
