// The driver's string table.
#include "drivers/modbus/drv_modbus_ascii/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::modbus_ascii::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBadBlockAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {strings::kBadArray, u"Bad array spanning [%06d to %06d] on device '%s'"},
    {strings::kBlockLengthMismatch, u"Received block length of %d does not match expected length of %d"},
    {strings::kBlockException, u"Block address [%06d to %06d] on device '%s' responded with exception '%d'."},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kReadException,
     u"Unable to read from address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kDriverName, u"Modbus Ascii Serial"},
    {strings::kFamilyName, u"Valdora Modbus"},
    {strings::kFunction05, u"Use Modbus function 05 for single coil writes.\r\n"},
    {strings::kFunction15Only, u"Use Modbus function 15 for all coil writes.\r\n"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
