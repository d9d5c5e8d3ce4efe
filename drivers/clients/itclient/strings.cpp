// The driver's string table.
#include "drivers/clients/itclient/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::itclient::strings;

// Pairs the message IDs of strings.h with their UTF-16 texts, which the registrar below hands to
// the platform's string table. The placeholders are a contract with the code that formats a text:
// their number, order and kind must fit its arguments, so kParseError takes the record number
// first and the field second. The summary texts carry their own line ends, and a leading line
// break opens a new block, so they can be appended one after another. The import tests compare
// several of these texts word for word, so a change of wording has to be made there too.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kImportFailed, u"Tag import failed (OS error: %d)."},
    {strings::kUnresolvedType, u"Tag '%s' could not be imported due to unresolved datatype."},
    {strings::kNameConflict, u"Tag '%s' could not be imported due to name conflict."},
    {strings::kNameChanged, u"Imported tag name changed from '%s' to '%s'."},
    {strings::kBrowserError, u"Tag browser error."},
    {strings::kLowResources, u"Low resources (OS error: %d)."},
    {strings::kAddressTooLong, u"Tag '%s' could not be imported due to address length limitation."},
    {strings::kFileException, u"File exception encountered during tag import."},
    {strings::kImportLowResources, u"Tag import failed due to low resources."},
    {strings::kParseError, u"Error parsing import file record number %d, field %d."},
    {strings::kReadOnlyValue, u"Unexpected ReadOnly value in import file record number %d, field %d."},
    {strings::kFileOpenFailed, u"Unable to open import file '%s'."},
    {strings::kSummaryProject, u"\r\nImport tags from InTouch application '%s'\r\n"},
    {strings::kSummaryCurrentProject, u"\r\nImport tags from current InTouch application\r\n"},
    {strings::kSummaryDescriptions, u"Import tag descriptions\r\n"},
    {strings::kSummaryNoDescriptions, u"Do not import tag descriptions\r\n"},
    {strings::kSummarySystemTags, u"Import system tags\r\n"},
    {strings::kSummaryNoSystemTags, u"Do not import system tags\r\n"},
    {strings::kSummaryPoll, u"\r\nUpdate mode: Driver polls InTouch\r\n"},
    {strings::kSummaryNotify, u"\r\nUpdate mode: Intouch notifies driver\r\n"},
    {strings::kSummaryCombination, u"\r\nUpdate mode: Combination\r\n"},
    {strings::kSummaryMaxActiveTime, u"Maximum active time: %d (ms)\r\n"},
    {strings::kSummaryDeleteInactive, u"Delete inactive tag handles.\r\n"},
    {strings::kSummaryKeepInactive, u"Do not delete inactive tag handles\r\n"},
    {strings::kSummaryCsvFile, u"\r\nImport tags from InTouch CSV file: '%s'\r\n"},
    {strings::kSummaryNaming, u"Import tag naming: %s\r\n"},
    {strings::kDriverName, u"InTouch Client Driver"},
    {strings::kFamilyName, u"InTouch Client"},
    {strings::kCurrentSelection, u"Current selection:"},
    {strings::kHint, u"<Use InTouch tag name for address>"},
    {strings::kCsvFilter, u"InTouch Export File (*.csv)|*.csv|All Files (*.*)|*.*|"},
    {strings::kCsvTitle, u"Import Tags from CSV File"},
    {strings::kMethodProject, u"Import from InTouch project"},
    {strings::kMethodCsv, u"Import from InTouch CSV file"},
    {strings::kNamingLegacy, u"Legacy"},
    {strings::kNamingEnhanced, u"Enhanced"},
};

// Constructing this object is what registers the texts, during static initialization, so code that
// runs earlier can't count on finding them. Nothing in this file refers to it by name. The array
// it takes is constexpr with static storage, so it is complete before this constructor runs and
// lasts as long as the program.
const nx::resources::StringTableRegistrar kTable{kStrings};

}  // namespace
