// The FINS serial driver's string table.
#include "drivers/omron_toyopuc_toshiba/om_fins_ser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::omron::fins_ser::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {2501, u"Device '%s' responded with error [Main, Sub: '0x%02X, 0x%02X'], (Tag '%s', Size '%d')."},
    {2502, u"Device '%s' responded with local node error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2503, u"Device '%s' responded with destination node error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2504, u"Device '%s' responded with a communications error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2505, u"Device '%s' cannot process command  (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2506, u"Device '%s' responded with routing table error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2507, u"Device '%s' responded with a command format error (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2508, u"Device '%s' responded with a command parameter error (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2509, u"Device '%s' responded with read not possible (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2510, u"Device '%s' responded with error in unit.[Main, Sub: '0x%02X, 0x%02X']"},
    {2511, u"Device '%s' cannot accept command  (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2512, u"Device '%s' access right denied  (Tag '%s').[Main, Sub: '0x%02X, 0x%02X']"},
    {2513, u"Device '%s' responded with write not possible  (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {strings::kDriverName, u"Omron FINS Serial"},
    {strings::kSummaryRequestSize, u"\r\nRequest size in bytes: %d\r\n"},
    {strings::kFamilyName, u"Omron"},
    {strings::kSummaryMonitorSwitchOn, u"\r\nWrites refused in RUN mode switch to MONITOR mode once"},
    {strings::kSummaryMonitorSwitchOff, u"\r\nWrites refused in RUN mode fail"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
