// The ControlLogix Ethernet driver's string table.
#include "drivers/ab_pccc/cipnet/strings.h"

#include "drivers/ab_pccc/cipnet/socket_host.h"
#include "drivers/ab_pccc/cipnet/tag_error_reports.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::cipnet::strings;

// Pairs of ID and text. Many texts are printf-style formats, so the number, order and types of
// their conversions are a contract with the code that fills them; strings.h notes the arguments
// beside many of the IDs. kArrayTagsRenamed, for example, takes name, pattern, limit, new name and
// pattern, hence %s%s, %d, %s%s. Swapping two conversions here without changing the callers would
// make a number be read as a string pointer. The hex widths pad with zeros: CIP error 5 with
// extended error 0 shows as 0x05 and 0x0000. In a format, a literal percent sign has to be
// doubled.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {nx::cipnet::kMessageTagWriteCipError,
     u"Unable to write to tag '%s' on device '%s'.  [CIP Error=0x%02X, Ext. Error=0x%04X]."},
    {nx::cipnet::kMessageTagReadCipError,
     u"Unable to read tag '%s' on device '%s'.  [CIP Error=0x%02X, Ext. Error=0x%04X]."},
    {nx::cipnet::kMessageTagWriteFraming, u"Write request for tag '%s' on device '%s' failed due to a framing error."},
    {nx::cipnet::kMessageTagReadFraming, u"Read request for tag '%s' on device '%s' failed due to a framing error."},
    {nx::cipnet::kMessageBlockReadFraming,
     u"Read request for '%d' element(s) starting at '%s' on device '%s' failed due to a framing error."},
    {nx::cipnet::kMessageBlockReadCipError,
     u"Unable to read '%d' element(s) starting at '%s' on device '%s'.  [CIP Error=0x%02X, Ext. Error=0x%04X]."},
    {nx::cipnet::kMessageBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {nx::cipnet::kMessageFrameErrors, u"Frame received from device '%s' contains errors."},
    {nx::cipnet::kMessageCipError,
     u"Error occurred during a request to device '%s'.  [CIP Error=0x%02X, Ext. Error=0x%04X]. "},
    {nx::cipnet::kMessageEncapError,
     u"Encapsulation error occurred during a request to device '%s'. [Encap. Error=0x%08X]."},
    {nx::cipnet::kMessageProjectCorrelation,
     u"Project correlation error on device '%s'.  All tags will resort to symbolic mode.  Physical addressing will "
     u"resume in %d seconds."},
    {nx::cipnet::kMessageProjectCorrelationSymbolic, u"Project correlation error on device '%s'"},
    {strings::kDebugMessage, u"Debug Msg:  Function: %s  Synopsis: %s."},
    {strings::kTagMemoryNotAllocated, u"Memory could not be allocated for tag with address '%s' on device '%s'."},
    {strings::kTagMemoryInvalid, u"Unable to read tag '%s' on device '%s'.  Internal memory is invalid."},
    {strings::kTagTypeIllegal, u"Unable to read tag '%s' on device '%s'. Datatype '%s' is illegal for this tag."},
    {strings::kImportFileNotFound, u"Import file not found."},
    {strings::kLowMemoryResources, u"Low memory resources."},
    {strings::kImportFileInvalid, u"L5K File is invalid or corrupt."},
    {strings::kUnknownError, u"Unknown error occured."},
    {strings::kAliasTypeUnknown,
     u"Database Error: Datatype for Ref. Tag '%s' unknown. Setting Alias Tag '%s' datatype to Default (%s)."},
    {strings::kMemberTypeNotFound,
     u"Database Error: Member datatype '%s' for UDT '%s' not found in L5K file.  Setting to Default Type '%s'."},
    {strings::kImportingNonAliasTags, u"Database Status: Importing Non-Alias Tags"},
    {strings::kImportingAliasTags, u"Database Status: Importing Alias Tags"},
    {strings::kBuildingProject, u"Database Status: Building '%d' Tag Project...Please Wait."},
    {strings::kTagTypeNotFound, u"Database Error: Datatype '%s' for tag '%s' not found in L5K file.  Tag not added."},
    {strings::kTooManyPrograms,
     u"Database Error: More than %d programs with tags in L5K file.  Tags of the other programs not added."},
    {strings::kUnresolvedCipType,
     u"Database Error: Unable to resolve CIP data type '0x%03X' for tag '%s'.  Setting to Default Type '%s'."},
    {strings::kProjectImported, u"Database Status: '%d' Program(s)/'%d' Data Type(s)/'%d' Tag(s) Imported."},
    {strings::kGeneratingTags, u"Database Status: Generating OPC Tags."},
    {strings::kTagRenamed, u"Database Error: Tag '%s' exceeds %d characters.  Tag renamed to '%s'."},
    {strings::kArrayTagsRenamed, u"Database Error: Array tags '%s%s' exceed %d characters.  Tags renamed to '%s%s'."},
    {strings::kProgramGroupRenamed,
     u"Database Error: Program group '%s' exceeds %d characters.  Program group renamed to '%s'."},
    {strings::kDriverName, u"ControlLogix Ethernet"},
    {strings::kFamilyName, u"Allen-Bradley"},
    {strings::kSlotSummary, u"Number of slots configured: %d\r\nTotal input words: %d\r\nTotal output words: %d"},
    {strings::kLineEnd, u"\r\n"},
    {strings::kRule, u"---------------------------------------------------------------------------------"},
    {strings::kSummaryPort, u"Port Number: %d"},
    {strings::kSummaryWatchdog, u"Inactivity Watchdog: %d seconds"},
    {strings::kSummaryBlockSize, u"Array Block Size: %d"},
    {strings::kSummaryDefaultType, u"DefaultType: %s"},
    {strings::kSummaryStatistics, u"Enable Performance Statistics: %s"},
    {strings::kSummaryAddressing, u"Addressing Type: %s"},
    {strings::kSummaryDatabase, u"Database Settings"},
    {strings::kSummaryImportType, u"Import Type: %s"},
    {strings::kSummaryOffline, u"Offline Settings"},
    {strings::kSummaryFileName, u"Database File Name: %s"},
    {strings::kSummaryDescriptions, u"Display Descriptions: %s"},
    {strings::kSummaryOptions, u"Options"},
    {strings::kSummaryNameLimit, u"Impose 31 Character Limit: %s"},
    {strings::kSummaryHierarchy, u"Tag Hierarchy: %s"},
    {strings::kSummaryFiltering, u"Filtering"},
    {strings::kSummaryArrayLimit, u"Impose Array Limit: %s"},
    {strings::kSummaryElementLimit, u"Array Element Limit: %d"},
    {strings::kSummaryRequestSize, u"Request size in bytes: %d"},
    {strings::kSummaryBlockWrites, u"Block Write Applicable Function Files: %s"},
    {strings::kYes, u"Yes"},
    {strings::kNo, u"No"},
    {strings::kImportOnline, u"Online"},
    {strings::kImportOffline, u"Offline"},
    {strings::kHierarchyCondensed, u"Condensed"},
    {strings::kHierarchyExpanded, u"Expanded"},
    {strings::kProtocolSymbolic, u"Symbolic"},
    {strings::kProtocolPhysicalNonBlocking, u"Physical Non-Blocking"},
    {strings::kProtocolPhysicalBlocking, u"Physical Blocking"},
    {strings::kTrue, u"true"},
    {strings::kFalse, u"false"},
    {strings::kBlockSizeInUse, u"Block request size may not be changed while the driver is processing tags."},
    {strings::kWatchdogInUse, u"Inactivity watchdog may not be changed while the driver is processing tags."},
    {strings::kImportFileFilter, u"RSLogix 5000 Import/Export Files (*.L5K)|*.L5K|(*.*)|*.*|"},
    {strings::kImportFileTitle, u"Import Tags from L5K"},
};

// Nothing else here uses this object by name; it matters for what its constructor does with the
// table while static objects are initialised. The table is constexpr and so is complete before
// that. The order of such initialisation between source files is not fixed, so the constructor of
// a static object elsewhere should not count on these texts yet. The object is local to this file,
// so the file itself must be linked into the module for the texts to be present.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

// The SLC slot list's entries, worked out at compile time from the IDs in kSlcTexts: module names
// from 5500 upward, the empty slot 10255, the generic module 10256 and the column titles 4511 and
// 4512. Catalogue module 3 thus has text 5503. The next higher ID in strings.h is 6000, which
// leaves 500 IDs for module names. A named constant rather than a temporary, so that the array
// lasts as long as the registrar that is given it.
constexpr auto kSlcStrings = strings::kSlcTexts.StringEntries();
// A second registrar because these entries form an array of their own, apart from the handwritten
// table. An ID should appear in only one of the two, so a new text in kStrings must stay clear of
// the IDs kSlcTexts uses.
const nx::resources::StringTableRegistrar kSlcRegistrar{kSlcStrings};

}  // namespace
