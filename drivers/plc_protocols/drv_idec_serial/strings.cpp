// The Idec driver's string table.
#include "drivers/plc_protocols/drv_idec_serial/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::idec::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBadAddress, u"Bad address in block starting at %s for %d bytes on device '%s.'"},
    {strings::kReadRefused,
     u"Unable to read block starting at %s for %d bytes on device '%s'. Device responded with a NAK (error code "
     u"'%02d')."},
    {strings::kWriteRefused,
     u"Unable to write to tag %s on device '%s'. Device responded with a NAK (error code '%02d')."},
    {strings::kNoDeviceResponding, u"There are no devices responding to device id %d ('%s')."},
    {strings::kBadChecksum, u"A bad checksum was received for address '%s' on device '%s'."},
    {strings::kDriverName, u"Idec"},
    {strings::kBadReply, u"A reply that does not match its request was received for address '%s' on device '%s'."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
