// The ping driver's string table.
#include "drivers/weather_host_tools/drv_ping/strings.h"

#include "drivers/weather_host_tools/drv_ping/icmp_library.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ping::strings;

// The '%s' of the library text takes the path tried at the start. The one in kNotResolved takes
// the channel and device name, as in 'Channel1.Device1'. The driver test compares these messages
// and the generated tags' names and descriptions word for word, so a change here needs one there.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the IP address or the host name to ping: 192.168.1.10 or plc7.example.com."},
    {nx::ping::kMsgLibraryMissing, u"Unable to load required file '%s'. This driver will not be operational."},
    {nx::ping::kMsgFunctionMissing, u"Required functionality of icmp.dll is not found."},
    {strings::kLowResources, u"Could not generate tags due to low system resources."},
    {strings::kNotResolved, u"The Device ID for '%s' could not be resolved."},
    {strings::kDriverName, u"Ping"},
    {strings::kFamilyName, u"Network Tools"},
    {strings::kStatusName, u"Status"},
    {strings::kStatusDescription, u"Current status of the device."},
    {strings::kRoundTripName, u"RoundTripTime"},
    {strings::kRoundTripDescription, u"Round trip time in milliseconds."},
};

// Registered when the module's static objects are built, before drv_Start can need a message.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
