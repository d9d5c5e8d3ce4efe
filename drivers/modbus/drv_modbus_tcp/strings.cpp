// The driver's string table.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {1500, u"Failure to initiate 'winsock.dll' [Error:%d]"},
    {1501, u"Failure to start winsock communications"},
    {1507, u"Unable to create a socket connection for Device '%s'."},
    {1508, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {1509, u"Bad array spanning [%06d to %06d] on device '%s'"},
    {1510, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {1512, u"Failed to resolve host '%s' on device '%s'"},
    {2003, u"Address '%s' is not valid on device '%s'."},
    {2500, u"Device '%s' block request [%06d to %06d] responded with exception %d"},
    {2501, u"Device '%s' block request [%06d to %06d] responded with Function Code %d,  exception %d"},
    {2502, u"Bad received length [%06d to %06d] on device '%s'"},
    {2509, u"Unable to write to address '%s' on device '%s':  Device responded with exception code %d."},
    {3500, u"Modbus Ethernet Manager Started"},
    {3501, u"Modbus Ethernet Manager Stopped"},
    {4513, u"Modbus Ethernet"},
    {4518, u"Modbus"},
    {4531, u"<255.255.255.255>.0"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
