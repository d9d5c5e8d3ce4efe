// The driver's string table.
#include "drivers/honeywell_roc/hw_hc900_eth/strings.h"

#include "drivers/kit/modbus_tcp/modbus_tcp_dialect.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::hc900::strings;
namespace tcp_message = nx::modbus::tcp_message;

// Pairs each message ID with its text. The placeholders are positional, so a caller's arguments
// must match their order and type, and similar messages differ: kException takes the device before
// the address range, kBadAddress takes it after. `%06d` pads with zeros, so a block from 1 to 32
// reads [000001 to 000032]. The settings texts carry their own line ends, and a leading \r\n makes
// a blank line before a new section, as in kImportFileCount. Names ending in an underscore are
// prefixes for a number. The file filter is a list of label and pattern pairs, each part closed by
// a bar.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::hc900::strings::kDeviceIdHint, u"Type the controller's IP address: 192.168.1.10."},
    {tcp_message::kNoClientTable, u"Could not allocate the connection table of the channel."},
    {tcp_message::kNoSocket, u"Unable to create a socket connection for Device '%s'."},
    {tcp_message::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {tcp_message::kLowResources, u"Could not import or generate tags due to low system resources."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {tcp_message::kException, u"Device '%s' block request [%06d to %06d] responded with exception %d."},
    {tcp_message::kBadAddress, u"Bad address in block [%06d to %06d] on device '%s'."},
    {tcp_message::kBadLength, u"Bad received length [%06d to %06d] on device '%s'."},
    {strings::kStarted, u"Honeywell HC900 Ethernet Manager Started"},
    {strings::kStopped, u"Honeywell HC900 Ethernet Manager Stopped"},
    {strings::kImportNoResources, u"Could not allocate necessary resources for tag import."},
    {strings::kImporting, u"Importing tag database from file: '%s'."},
    {strings::kImportFileException, u"File exception encountered during tag import."},
    {strings::kImportLineTooLong, u"Could not read record %d - Buffer length exceeded."},
    {strings::kImportUnsupportedFile, u"No tags imported - Unsupported file format."},
    {strings::kImportMissingField, u"Could not parse expected data (field %d, record %d)."},
    {strings::kImportBadDecimalAddress, u"Invalid decimal address (field %d, record %d)."},
    {strings::kImportBadTagName, u"Invalid tag name '%s' (field %d, record %d) could not be coerced into valid name."},
    {strings::kImportTagNameChanged, u"Invalid tag name '%s' (field %d, record %d) changed to '%s'."},
    {strings::kImportBadDataType, u"Invalid datatype (field %d, record %d)."},
    {strings::kImportBadAccess, u"Invalid access (field %d, record %d)."},
    {strings::kImportBadType, u"Invalid type (field %d, record %d)."},
    {strings::kImportBadTagType, u"Invalid tag type (field %d, record %d)."},
    {strings::kImportNoBlock, u"Could not import tag in record %d - unknown block name."},
    {strings::kImportBadBlockName,
     u"Invalid block name '%s' (field %d, record %d) could not be coerced into valid group name."},
    {strings::kImportBlockNameChanged, u"Invalid block name '%s' (field %d, record %d) changed to '%s'."},
    {strings::kImportCannotOpen, u"Could not open tag import file '%s': %s"},
    {strings::kVariableName, u"Variable_"},
    {strings::kSignalName, u"Signal_"},
    {strings::kVariableAnalog, u"Variable #%u as analog data"},
    {strings::kVariableDigital, u"Variable #%u as digital data"},
    {strings::kSignalAnalog, u"Signal tag #%u as analog data"},
    {strings::kSignalDigital, u"Signal tag #%u as digital data"},
    {strings::kLoopGroup, u"Loop_"},
    {strings::kVariablesGroup, u"Variables"},
    {strings::kSignalTagsGroup, u"SignalTags"},
    {strings::kProgrammerGroup, u"SetPointProg_"},
    {strings::kParametersGroup, u"Parameters"},
    {strings::kAdditionalParametersGroup, u"AdditionalParameters"},
    {strings::kSegmentGroup, u"Segment_"},
    {strings::kUserVariablesGroup, u"UserDefinedVariables"},
    {strings::kUserSignalTagsGroup, u"UserDefinedSignalTags"},
    {strings::kInfoVariablesGroup, u"TagInfoVariables"},
    {strings::kInfoSignalTagsGroup, u"TagInfoSignalTags"},
    {strings::kDriverName, u"Honeywell HC900 Ethernet"},
    {strings::kFamilyName, u"Honeywell"},
    {strings::kBlockSizes,
     u"\r\nOutput Coil Block Size: %d\r\nInput Coil Block Size: %d\r\nInternal Register Block Size: %d\r\n"
     u"Holding Register Block Size: %d\r\n"},
    {strings::kFirstWordLow, u"First word low in 32 bit data types\r\n"},
    {strings::kFirstWordHigh, u"First word high in 32 bit data types\r\n"},
    {strings::kPortNumber, u"\r\nPort Number: %d\r\n"},
    {strings::kLoops, u"\r\nNumber of loops: %d\r\n"},
    {strings::kVariables, u"Number of variables: %d\r\n"},
    {strings::kSignals, u"Number of signals: %d\r\n"},
    {strings::kProgrammers, u"Number of Set Point Programmers: %d\r\n"},
    {strings::kProgrammerSegments, u"Number of segments for SP Programmer %d: %d\r\n"},
    {strings::kImportFileCount, u"\r\nNumber of tag import files: %d\r\n"},
    {strings::kImportFile, u"  File %d: '%s'\r\n"},
    {strings::kShowDescriptions, u"Display imported tag descriptions\r\n"},
    {strings::kHideDescriptions, u"Do not display imported tag descriptions\r\n"},
    {strings::kImportFileFilter, u"HC Designer Export File (*.csv)|*.csv|All Files (*.*)|*.*|"},
    {strings::kImportFileTitle, u"Import Tags from File"},
    {strings::kLegacyNaming, u"Legacy"},
    {strings::kEnhancedNaming, u"Enhanced"},
    {strings::kImportNaming, u"Import tag naming: %s\r\n"},
};

// Nothing refers to this object by name: its constructor does the work, handing the table over
// during static initialization. kStrings is constexpr and so is complete before that constructor
// runs, whatever the order of the other static objects. The header holds only constants, so no
// symbol draws this source file into the link; it has to be part of the module's own sources, or
// the IDs would have no texts behind them. A new text needs both an ID in the header and an entry
// in the table above.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
