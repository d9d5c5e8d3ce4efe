// The serial driver's string table.
#include "drivers/plc_protocols/drv_virel_serial/strings.h"

#include "drivers/plc_protocols/common/virel/family_strings.h"
#include "drivers/plc_protocols/common/virel/pages/control_ids.h"
#include "drivers/plc_protocols/common/virel/settings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::virel_serial::strings;
namespace text = nx::virel::settings_text;

// Gathers the driver's messages, settings summaries, import dialog texts and names under IDs that
// come from several headers, so a new ID must not repeat one from another header. The placeholders
// are a contract with the code that formats the text: their number, order and types must match the
// arguments passed. The addresses are printed as given: a refused read of register 0x9000 (36864)
// logs [36865 to 36865], the 1 being added before formatting. Tests compare whole log lines, so
// even a changed space or full stop can fail them. The file filter alternates labels and patterns
// between bars and ends with two.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBadBlockAddress, u"Bad address in block [%d to %d] on device '%s.'"},
    {strings::kBadArray, u"Bad array spanning [%d to %d] on device '%s'"},
    {strings::kBlockLengthMismatch, u"Received block length of %d does not match expected length of %d"},
    {strings::kBlockException, u"Block address [%d to %d] on device '%s' responded with exception '%d'."},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kReadException,
     u"Unable to read from address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kImportLowMemory, u"Tag import failed due to low memory resources."},
    {strings::kImportFileException, u"File exception encountered during tag import."},
    {strings::kImportFieldError, u"Error parsing import file record number %d, field %d."},
    {strings::kImportDescriptionCut, u"Description truncated for import file record number %d."},
    {strings::kImportNameChanged, u"Imported tag name '%s' is invalid.  Name changed to '%s'."},
    {strings::kImportTypeNotSupported, u"Tag '%s' could not be imported because data type '%s' is not supported."},
    {strings::kImporting, u"Importing tag database from file: '%s'."},
    {text::kSerialBlockSizes,
     u"\r\nCoil Block Size: %d\r\nContact Block Size: %d\r\nHolding Register Block Size: %d\r\n"},
    {text::kFirstWordLow, u"\r\nFirst word low in 32 bit data types\r\n"},
    {text::kFirstWordHigh, u"\r\nFirst word high in 32 bit data types\r\n"},
    {text::kProtocol, u"\r\nProtocol:\r\n%s\r\n"},
    {text::kModbusRtu, u"Modbus RTU"},
    {text::kModbusAscii, u"Modbus ASCII"},
    {nx::virel::pages::kImportFileTitle, u"Tag Import File"},
    {nx::virel::pages::kImportFileFilter, u"Variable export files (*.txt)|*.txt|All files (*.*)|*.*||"},
    {strings::kDriverName, u"Brandlow Virel Serial"},
    {strings::kFamilyName, nx::virel::kFamilyName},
};

// Nothing here refers to this object again: constructing it is what registers the table, so it
// must stay even though it looks unused.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
