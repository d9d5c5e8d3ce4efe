// The user-configurable driver's string table.
#include "drivers/usercfg/txndrv/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::txndrv::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDriverName, u"User Configurable Driver"},
    {strings::kFamilyName, u"User Configurable"},
    {strings::kUserLoggedIn, u"User logged into device '%s'."},
    {strings::kUserLoggedOut, u"User logged out of device '%s'."},
    {strings::kGlobalFileNotCreated, u"Failed to create the global file."},
    {strings::kRxStopOverflow, u"RX buffer overflow.  Stop characters not received."},
    {strings::kRxLengthOverflow, u"RX buffer overflow. Full variable length frame could not be received."},
    {strings::kCopySourceBounds, u"Copy Buffer command failed for address '%s' - source buffer bounds."},
    {strings::kCopyDestinationBounds, u"Copy Buffer command failed for address '%s' - destination buffer bounds."},
    {strings::kGoToNoLabel, u"Go To command failed for address '%s' - label not found."},
    {strings::kModifyByteBounds, u"Mod Byte command failed for address '%s' - write buffer bounds."},
    {strings::kTestCharacterBounds, u"Test Character command failed for address '%s' - source buffer bounds."},
    {strings::kTestCheckSumBounds, u"Test Checksum command failed for adress '%s' - source buffer bounds."},
    {strings::kTestDeviceIdBounds, u"Test Device ID command failed for address '%s' - read buffer bounds."},
    {strings::kUpdateTagReadBounds, u"Update Tag command failed for address '%s' - read buffer bounds."},
    {strings::kUpdateTagScratchBounds, u"Update Tag command failed for address '%s' - scratch buffer bounds."},
    {strings::kWriteCharacterBounds, u"Write Character command failed for address '%s' - destination buffer bounds."},
    {strings::kWriteCheckSumBounds, u"Write Check Sum command failed for address '%s' - write buffer bounds."},
    {strings::kWriteDataBounds, u"Write Data command failed for address '%s' - write buffer bounds."},
    {strings::kWriteDeviceIdBounds, u"Write Device ID command failed for address '%s' - write buffer bounds."},
    {strings::kWriteStringBounds, u"Write String command failed for address '%s' - destination buffer bounds."},
    {strings::kTestCheckSumConversion, u"Test Check Sum command failed for address '%s' - data conversion."},
    {strings::kTestDeviceIdConversion, u"Test Device ID command failed for address '%s' - data conversion."},
    {strings::kWriteCheckSumConversion, u"Write Check Sum command failed for address '%s' - data conversion."},
    {strings::kWriteDataConversion, u"Write Data command failed for address '%s' - data conversion."},
    {strings::kWriteDeviceIdConversion, u"Write Device ID command failed for address '%s' - data conversion."},
    {strings::kTagUpdateConversion, u"Tag update for address '%s' failed due to data conversion error."},
    {strings::kDeactivatedTag, u"Deactivated tag: '%s'."},
    {strings::kDeactivatedBlock, u"Deactivated tag block: '%s'."},
    {strings::kUpdateTagCounterBounds, u"Update Tag command failed for address '%s' - event counter buffer bounds."},
    {strings::kUnsolicitedTimeout, u"Unsolicited message receive timeout."},
    {strings::kUnsolicitedDeadTime, u"Unsolicited message dead time expired."},
    {strings::kMovePointerFailed, u"Move Pointer command failed for address '%s'."},
    {strings::kSeekBounds, u"Seek Character command filed for address '%s' - buffer bounds."},
    {strings::kSeekNoLabel, u"Seek Character command failed for address '%s' - label not found."},
    {strings::kTestStringBounds, u"Test String command failed for address '%s' - source buffer bounds."},
    {strings::kTestBitBounds, u"Test Bit within Byte command failed for address '%s' - source buffer bounds."},
    {strings::kBlockTagExpected, u"Set Event Counter command failed. Block tag expected."},
    {strings::kWriteCounterConversion, u"Write Event Counter command failed for address '%s' - data conversion."},
    {strings::kWriteCounterBounds, u"Write Event Counter command failed for address '%s' - write buffer bounds."},
    {strings::kEscapeOverflow, u"Buffer overflow occured while trying to Handle Escape characters for address '%s'."},
    {strings::kInvalidFunctionBlock, u"Insert Function Block command failed for address '%s' - Invalid FB."},
    {strings::kTransmitByteEmpty, u"Transmit Byte command failed for address '%s' - no byte in buffer."},
    {strings::kUpdateTagGlobalBounds, u"Update Tag command failed for address '%s' - global buffer bounds."},
    {strings::kCompareABounds, u"Compare Buffer command failed for address '%s' - A buffer bounds."},
    {strings::kCompareBBounds, u"Compare Buffer command failed for address '%s' - B buffer bounds."},
    {strings::kUpdateTagRollingBounds, u"Update Tag command failed for address '%s' - rolling buffer bounds."},
    {strings::kDisconnectClientFirst, u"Must disconnect client before transaction editor can be envoked."},
    {strings::kKeyLengthChanged,
     u"Warning, changing the key length may invalidate previously defined keys.  It is recommended that you edit all "
     u"unsolicited transaction keys associated with this channel."},
    {strings::kPasswordNotAccepted, u"Password not accepted."},
    {strings::kPasswordsDiffer, u"New password and confirmation do not match."},
    {strings::kSwapFileNotCreated, u"Unable to create swap file for transaction editor."},
    {strings::kEditorMissing, u"Unable to locate Transaction Editor executable file."},
    {strings::kSwapFileMissing, u"Transaction editor could not be opened. Failed to locate the swap file."},
    {strings::kGlobalFileNotLoaded, u"Failed to load the global file."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
