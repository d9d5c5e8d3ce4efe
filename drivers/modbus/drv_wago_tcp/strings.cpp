// The driver's string table.
#include "drivers/modbus/drv_wago_tcp/strings.h"

#include <vector>

#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/modbus/drv_wago_tcp/catalogue.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::wago::strings;
namespace tcp_message = nx::modbus::tcp_message;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the coupler's IP address: 192.168.1.10."},
    {tcp_message::kNoClientTable, u"Failure to start winsock communications"},
    {tcp_message::kNoSocket, u"Unable to create a socket connection for Device '%s'."},
    {tcp_message::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {tcp_message::kLowResources, u"Could not import or generate tags due to low system resources."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {tcp_message::kException, u"Device '%s' block request [%06d to %06d] responded with exception %d"},
    {tcp_message::kBadAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {tcp_message::kBadLength, u"Bad received length [%06d to %06d] on device '%s'"},
    {strings::kStarted, u"WAGO Ethernet Manager Started"},
    {strings::kStopped, u"WAGO Ethernet Manager Stopped"},
    {strings::kBlockSizes,
     u"\r\nOutput Coil Block Size: %d\r\nInput Coil Block Size: %d\r\nInternal Register Block Size: %d\r\n"
     u"Holding Register Block Size: %d\r\n"},
    {strings::kPortNumber, u"\r\nPort Number: %d\r\n"},
    {strings::kDriverName, u"WAGO Ethernet"},
    {strings::kConfiguredSlots, u"\r\nNumber of configured slots: %d\r\n"},
    {strings::kSlot, u"Slot"},
    {strings::kDigitalInput, u"DI"},
    {strings::kDigitalOutput, u"DO"},
    {strings::kAnalogInput, u"AI"},
    {strings::kAnalogOutput, u"AO"},
    {strings::kOver, u"Over"},
    {strings::kCircuit, u"Circuit"},
    {strings::kControlBits, u"CB"},
    {strings::kStatusBits, u"SB"},
    {strings::kBit, u"Bit"},
    {strings::kByteIn, u"ByteIn"},
    {strings::kByteOut, u"ByteOut"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

// The display and group names of the catalogue's modules.
std::vector<nx::resources::StringEntry> ModuleNames() {
  std::vector<nx::resources::StringEntry> names;
  for (int index = 0; index < nx::wago::kCatalogueSize; ++index) {
    const nx::wago::CatalogueEntry& entry = nx::wago::CatalogueAt(index);
    names.push_back({nx::wago::kDisplayNameBase + static_cast<UINT>(index), entry.displayName});
    names.push_back({nx::wago::kGroupNameBase + static_cast<UINT>(index), entry.groupName});
  }
  return names;
}

const std::vector<nx::resources::StringEntry> kModuleNames = ModuleNames();
const nx::resources::StringTableRegistrar kModuleNameTable{kModuleNames};

}  // namespace
