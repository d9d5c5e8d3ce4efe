// The Idec driver's string table.
#include "drivers/plc_protocols/drv_idec_serial/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::idec::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kNotSupportedByModel, u"Tag \"%s\" not imported because model does not support type."},
    {strings::kRecordNotParsed, u"Error parsing import file record number %d."},
    {strings::kDescriptionCut, u"Description truncated for import file record number %d."},
    {strings::kRecordTooLong, u"Import file record %d could not be processed due to buffer overflow."},
    {strings::kBadFile, u"Exception encountered during tag import. Bad tag information file."},
    {strings::kLowMemory, u"Tag import failed due to low memory resources."},
    {strings::kNameChanged, u"Imported tag name \"%s\" is invalid.  Name changed to \"%s\"."},
    {strings::kImporting, u"Importing tag database from file: '%s'."},
    {strings::kPresetSuffix, u"_Preset"},
    {strings::kOutputSuffix, u"_Output"},
    {strings::kBadAddress, u"Bad address in block starting at %s for %d bytes on device '%s.'"},
    {strings::kReadRefused,
     u"Unable to read block starting at %s for %d bytes on device '%s'. Device responded with a NAK (error code "
     u"'%02d')."},
    {strings::kWriteRefused,
     u"Unable to write to tag %s on device '%s'. Device responded with a NAK (error code '%02d')."},
    {strings::kNoDeviceResponding, u"There are no devices responding to device id %d ('%s')."},
    {strings::kBadChecksum, u"A bad checksum was received for address '%s' on device '%s'."},
    {strings::kDriverName, u"Idec"},
    {strings::kTagFileSummary, u"\r\nTag information file name: %s"},
    {strings::kDescriptionsShown, u"\r\nDisplay imported tag descriptions\r\n"},
    {strings::kDescriptionsHidden, u"\r\nDo not display imported tag descriptions\r\n"},
    {strings::kFileFilter, u"WindLDR Tag Information File (*.txt)|*.txt|All Files (*.*)|*.*|"},
    {strings::kFileTitle, u"Import Tags from File"},
    {strings::kBadReply, u"A reply that does not match its request was received for address '%s' on device '%s'."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
