// The Toolbus driver's string table.
#include "drivers/omron_toyopuc_toshiba/om_toolbus_ser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::omron::toolbus::strings;

// The placeholders must match the arguments of the code that logs by ID, in number, type and
// order, because the two meet only at run time. LogWithTag passes the address and then the device,
// as kRunMode and the two checksum texts expect, whereas 2501 to 2513 begin with the device. In
// 2501 the pair %02X%02X prints an end code as four digits: main 0x01 and sub 0x05 give 0105.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint,
     u"Type the unit (0 to 31), network (0 to 127) and node (0 to 254) joined by dots: 0.0.0 is "
     u"unit 0 of the PLC on the line."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {2501, u"Device '%s' responded with error '%02X%02X' (Tag '%s', Size '%d')."},
    {2502, u"Device '%s' responded with local node error."},
    {2503, u"Device '%s' responded with destination node error."},
    {2504, u"Device '%s' responded with a communications error."},
    {2505, u"Device '%s' cannot process command  (Tag '%s', Size '%d')."},
    {2506, u"Device '%s' responded with routing table error."},
    {2507, u"Device '%s' responded with a command format error  (Tag '%s', Size '%d')."},
    {2508, u"Device '%s' responded with a command parameter error  (Tag '%s', Size '%d')."},
    {2509, u"Device '%s' responded with read not possible  (Tag '%s', Size '%d')."},
    {2510, u"Device '%s' responded with error in unit."},
    {2511, u"Device '%s' cannot accept command  (Tag '%s', Size '%d')."},
    {2512, u"Device '%s' access right denied  (Tag '%s')."},
    {2513, u"Device '%s' responded with write not possible  (Tag '%s', Size '%d')."},
    {strings::kRunMode, u"Unable to write to %s for device %s. The device is in Run Mode."},
    {strings::kWriteChecksum, u"Unable to write to %s for device %s. Checksum error."},
    {strings::kReadChecksum, u"Unable to read %s for device %s.  Checksum error."},
    {strings::kDriverName, u"Omron Toolbus"},
    {strings::kSummaryRequestSize, u"\r\nRequest size in bytes: %d\r\n"},
    {strings::kFamilyName, u"Omron"},
};

// Its constructor registers the table while the module loads, and no other code names it.
// Everything here is local to this source, so its object file has to be linked in directly: a
// linker searching a static library would find no symbol to pull it in for. The table is a
// compile-time constant and so is ready before the constructor runs.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
