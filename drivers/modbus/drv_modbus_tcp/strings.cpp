// The driver's string table.
#include "drivers/modbus/drv_modbus_tcp/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::modbus_tcp::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kWinsockInitFailed, u"Failure to initiate 'winsock.dll' [Error:%d]"},
    {strings::kWinsockStartFailed, u"Failure to start winsock communications"},
    {strings::kSlaveStartFailed, u"Failure to start unsolicited communications"},
    {strings::kUndefinedMailbox, u"Unsolicited mailbox access for undefined device (IP: %s.%d)...Closing socket"},
    {strings::kUnsupportedMailboxRequest, u"Unsolicited mailbox unsupported request received (IP: %s)"},
    {strings::kMailboxAllocation, u"Unsolicited mailbox memory allocation error (IP: %s)"},
    {strings::kSocketFailed, u"Unable to create a socket connection for Device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kBadArray, u"Bad array spanning [%06d to %06d] on device '%s'"},
    {strings::kBadBlockAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {strings::kSlaveStopFailed, u"Failed to stop unsolicited communications"},
    {strings::kResolveFailed, u"Failed to resolve host '%s' on device '%s'"},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kReadException, u"Device '%s' block request [%06d to %06d] responded with exception %d"},
    {strings::kWrongFunction,
     u"Device '%s' block request [%06d to %06d] responded with Function Code %d,  exception %d"},
    {strings::kBadLength, u"Bad received length [%06d to %06d] on device '%s'"},
    {strings::kImportLowMemory, u"Tag import failed due to low memory resources."},
    {strings::kImportFileException, u"File exception encountered during tag import."},
    {strings::kImportBadField, u"Error parsing import file record number %d, field %d."},
    {strings::kImportDescriptionTruncated, u"Description truncated for import file record number %d."},
    {strings::kImportNameChanged, u"Imported tag name '%s' is invalid.  Name changed to '%s'."},
    {strings::kImportUnsupportedType, u"Tag '%s' could not be imported because data type '%s' is not supported."},
    {strings::kImportingFile, u"Importing tag database from file: '%s'."},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s':  Device responded with exception code %d."},
    {strings::kDataEncodingOptions, u"\r\nData Encoding Options:\r\n"},
    {strings::kDataAccessOptions, u"\r\nData Access Options:\r\n"},
    {strings::kStarted, u"Modbus Ethernet Manager Started"},
    {strings::kStopped, u"Modbus Ethernet Manager Stopped"},
    {strings::kServerStarting, u"Starting Unsolicited Communication using %s protocol through Port %d."},
    {strings::kServerStopping, u"Stopping Current Unsolicited Communication."},
    {strings::kCommTimeout, u"Communications Timeout: %d seconds\r\n"},
    {strings::kModbusByteOrder, u"Using Modbus default byte order\r\n"},
    {strings::kSwappedByteOrder, u"Using swapped byte order\r\n"},
    {strings::kFunction06, u"Use Modbus function 06 for single 16 bit register writes.\r\n"},
    {strings::kFunction16Only, u"Use Modbus function 16 for all register writes.\r\n"},
    {strings::kFunction05, u"Use Modbus function 05 for single coil writes.\r\n"},
    {strings::kFunction15Only, u"Use Modbus function 15 for all coil writes.\r\n"},
    {strings::kFirstDwordLow, u"First Dword low in 64 bit data types\r\n"},
    {strings::kFirstDwordHigh, u"First Dword high in 64 bit data types\r\n"},
    {strings::kDeactivateOnIllegal, u"\r\nDeactivate tags on illegal address exception\r\n"},
    {strings::kKeepOnIllegal, u"\r\nDo not deactivate tags on illegal address exception\r\n"},
    {strings::kBadUntilWrite, u"\r\nOPC item qualities: Bad until write\r\n"},
    {strings::kGoodOnStartup, u"\r\nOPC item qualities: Good on startup\r\n"},
    {strings::kBlockSizes,
     u"\r\nOutput Coil Block Size: %d\r\nInput Coil Block Size: %d\r\nInternal Register Block Size: %d\r\n"
     u"Holding Register Block Size: %d\r\n"},
    {strings::kZeroBasedAddressing, u"Using zero based addressing\r\n"},
    {strings::kOneBasedAddressing, u"Using one based addressing\r\n"},
    {strings::kFirstWordLow, u"First word low in 32 bit data types\r\n"},
    {strings::kFirstWordHigh, u"First word high in 32 bit data types\r\n"},
    {strings::kIpProtocol, u"IP Protocol: %s\r\n"},
    {strings::kMailboxPrivileges, u"Mailbox Privileges: "},
    {strings::kPortNumber, u"\r\nPort Number: %d\r\n"},
    {strings::kZeroBasedBits, u"Bit Addressing: zero based\r\n"},
    {strings::kDriverName, u"Modbus Ethernet"},
    {strings::kMaskWrites, u"Use holding register mask when writing bits\r\n"},
    {strings::kNoMaskWrites, u"Do not use holding register mask when writing bits\r\n"},
    {strings::kSocketsPerDevice, u"\r\nUse up to %d socket(s) for each device on this channel\r\n"},
    {strings::kSharedSocket, u"\r\nShare a single socket for all devices on this channel\r\n"},
    {strings::kFamilyName, u"Modbus"},
    {strings::kImportFileName, u"\r\nTag information file name: %s"},
    {strings::kShowDescriptions, u"\r\nDisplay imported tag descriptions\r\n"},
    {strings::kHideDescriptions, u"\r\nDo not display imported tag descriptions\r\n"},
    {strings::kModiconBits, u"Using Modicon bit ordering\r\n"},
    {strings::kNoModiconBits, u"Do not use Modicon bit ordering\r\n"},
    {strings::kOneBasedBits, u"Bit Addressing: one based\r\n"},
    {strings::kRemoteToSlave, u"Cannot change device ID from 'MASTER' to 'SLAVE' with a client connected."},
    {strings::kSlaveToRemote, u"Cannot change device ID from 'SLAVE' to 'MASTER' with a client connected."},
    {strings::kBlockStringReads, u"Perform block read on string tags\r\n"},
    {strings::kNoBlockStringReads, u"Do not perform block read on string tags\r\n"},
    {strings::kDefaultDeviceId, u"<255.255.255.255>.0"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
