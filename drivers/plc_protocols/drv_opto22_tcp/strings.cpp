// The Opto22 driver's string table.
#include "drivers/plc_protocols/drv_opto22_tcp/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::opto22::strings;

// Each text is found by its ID, and its placeholders must keep the number, order and type of the
// arguments formatted into it. The block read text writes 0xFFFF itself and then eight hex digits,
// so an address of 0xF0600000 shows as 0xFFFFF0600000. The summary texts bring their own line
// breaks: each ends its line, and the first and last also begin with a break. The file filter
// holds pairs of label and pattern, each closed by a bar.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kFileException, u"File exception encountered during tag import"},
    {strings::kImportFieldError, u"Error parsing import file record number %d, field %d."},
    {strings::kWriteFailed, u"Write failed for tag '%s' on device '%s'. %s response code: %d."},
    {strings::kReadFailed, u"Read failed for tag '%s' on device '%s'. %s response code: %d."},
    {strings::kBlockReadFailed,
     u"Block read failed for %d bytes starting at 0xFFFF%08X on device '%s'. %s response code: %d."},
    {strings::kObjectMissing,
     u"Read failed for tag '%s' on device '%s'. Object appears to be invalid in current strategy."},
    {strings::kUnexpectedData, u"Read failed for tag '%s' on device '%s'. Unexpected data received."},
    {strings::kBatchFailed, u"Read request failed for multiple tags on device '%s'. CONT response code: %d."},
    {strings::kMmioPowerUpClearFailed, u"Powerup clear failed for device '%s'. MMIO response code: %d."},
    {strings::kEnginePowerUpClearFailed, u"Powerup clear failed for device '%s'. CONT response code: %d."},
    {strings::kNothingImported, u"No compatible items found in import file."},
    {strings::kOtherTargets, u"Did not import one or more items with incompatible protocol or IP."},
    {strings::kArraySizeSkipped, u"Did not import item '%s' at record %d - unsupported array size."},
    {strings::kArraysSkipped, u"Did not import item '%s' at record %d - arrays not supported for specified address."},
    {strings::kReadClearSkipped,
     u"Did not import item '%s' at record %d - Read and Clear tags must be manually created."},
    {strings::kImporting, u"Importing tag database from file: '%s'."},
    {strings::kDriverName, u"Opto22 Ethernet"},
    {strings::kFamilyName, u"Opto22"},
    {strings::kSummaryIoProtocol, u"\r\nI/O Unit IP Protocol: %s\r\n"},
    {strings::kSummaryIoPort, u"I/O Unit Port: %d\r\n"},
    {strings::kSummaryEnginePort, u"Control Engine Port: %d\r\n"},
    {strings::kSummaryImportFile, u"\r\nImport file: %s\r\n"},
    {strings::kImportFilter, u"Browser database files (*.bdb)|*.bdb|All Files (*.*)|*.*|"},
    {strings::kImportTitle, u"Import Tags from File"},
    {strings::kDeviceIdHint, u"Type the IP address of the I/O unit or controller: 192.168.1.10."},
    {strings::kUdpText, u"UDP"},
    {strings::kTcpText, u"TCP/IP"},
};

// Nothing refers to this object by name: constructing it at the module's start-up is what hands
// the table over. The table is constexpr with static storage, so it is complete before this
// constructor runs and lasts as long as the module does.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
