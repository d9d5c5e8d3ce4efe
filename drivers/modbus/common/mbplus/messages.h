// The IDs of the texts the Modbus Plus network layer and the requests of its drivers log and
// the channel settings show; each driver on the layer carries them in its string tables.
#pragma once

#include "platform/resources/string_table.h"
#include "platform/win/types.h"

namespace nx::mbplus::messages {

inline constexpr UINT kNoLibrary = 1504;    // "Unable to detect card or start Modbus Plus Services. ..."
inline constexpr UINT kNoResources = 1505;  // "Unable to create system resources required to run this driver."
inline constexpr UINT kChannelNotInitialised = 1507;  // "Unable to initialize channel '%s'."
inline constexpr UINT kOneChannelPerCard = 1509;    // "Unable to load channel '%s'.  Only 1 channel is allowed per ..."
inline constexpr UINT kAdapterNumber = 4501;        // "Adapter Number: %d"
inline constexpr UINT kAdapterNotOpened = 2512;     // "Unable to open adapter %d."
inline constexpr UINT kNoGlobalData = 2503;         // "Global data not available from device '%s'"
inline constexpr UINT kGlobalDataReadError = 2504;  // "Error reading global data from device '%s'"
inline constexpr UINT kGlobalDataDisabled = 2511;   // "Warning: Global Data Disabled, access requires ..."

// The requests' messages, alike in every driver on the layer.
inline constexpr UINT kBadBlockAddress = 1500;
inline constexpr UINT kBadHexBlockAddress = 1501;
inline constexpr UINT kPathNotOpened = 2500;
inline constexpr UINT kBlockLength = 2501;
inline constexpr UINT kBlockException = 2505;
inline constexpr UINT kWriteException = 2506;
inline constexpr UINT kReadException = 2507;
inline constexpr UINT kHexBlockException = 2508;

// The texts of the IDs above that read alike in every driver on the layer; a driver registers
// them beside its own table, which holds the others.
inline constexpr nx::resources::StringEntry kTexts[] = {
    {kNoResources, u"Unable to create system resources required to run this driver."},
    {kChannelNotInitialised, u"Unable to initialize channel '%s'."},
    {kBadBlockAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {kBadHexBlockAddress, u"Bad address in block [H%d%04X to H%d%04X] on device '%s'"},
    {kPathNotOpened, u"Error opening MBPLUS path: %s."},
    {kBlockLength, u"Received block length of %d does not match expected length of %d"},
    {kNoGlobalData, u"Global data not available from device '%s'"},
    {kGlobalDataReadError, u"Error reading global data from device '%s'"},
    {kBlockException, u"Block address [%06d to %06d] on device '%s' responded with exception '%d'."},
    {kWriteException, u"Unable to write to address '%s' on device '%s.', device responded with exception '%d'."},
    {kReadException, u"Unable to read from address '%s' on device '%s.', device responded with exception '%d'."},
    {kHexBlockException, u"Block address [H%d%04X to H%d%04X] on device '%s' responded with exception '%d'."},
    {kAdapterNotOpened, u"Unable to open adapter %d."},
    {kAdapterNumber, u"Adapter Number: %d"},
};

}  // namespace nx::mbplus::messages
