/*
 * Holds the wording of the project files' events and message boxes and hands it to the shared
 * string table through a registrar object. Code elsewhere passes only an ID and arguments, and
 * UseFileTexts is the one name here that other files can refer to.
 */
#include "server/project/files/file_texts.h"

#include "platform/resources/string_table.h"

namespace nx::project::files {
namespace {

// The placeholders take the arguments in the order noted beside each ID in the header, and the
// variadic log calls do not check them against the text. In kEvtTooManyChannels the maximum fills
// %d, then the driver name and the project path fill the two %s, so rewording must keep that order
// and those types.
constexpr resources::StringEntry kStrings[] = {
    {kEvtUnknownGlobalDriver, u"The project holds settings of the unknown driver '%s'."},
    {kEvtLegacyChannelWithoutDriver, u"A channel of the project '%s' has no driver."},
    {kEvtLegacyNoDriverFile, u"No driver file was found for the project '%s'."},
    {kMsgCannotOpenProject, u"Unable to open the project file: %s"},
    {kMsgProjectLoadFailed, u"The project could not be loaded."},
    {kEvtLegacyDriverFileFailed, u"Unable to read the driver file '%s'."},
    {kEvtNotAProjectFile, u"The file is not a project file."},
    {kMsgCannotWriteProject, u"Unable to write the project file: %s"},
    {kEvtXmlParseError, u"The XML project could not be read: %s"},
    {kEvtXmlNotOpened, u"The XML project '%s' was not opened."},
    {kEvtXmlLoadFailed, u"The XML project '%s' could not be loaded: %s"},
    {kEvtSchemaMissing, u"The schema file '%s' is missing."},
    {kEvtBackupFailed, u"Unable to make the backup copy '%s'."},
    {kEvtBackupFailedWithText, u"Unable to make the backup copy '%s': %s"},
    {kMsgXmlNotFound, u"The XML project '%s' does not exist."},
    {kEvtXmlCannotCreate, u"Unable to create the XML project '%s': %s"},
    {kEvtCsvTagNameTooLong, u"CSV import, row %d: the tag name is longer than %d characters. The row is skipped."},
    {kEvtCsvEmptyAddress, u"CSV import, row %d: the tag has no address."},
    {kEvtCsvAddressTooLong, u"CSV import, row %d: the address is longer than %d characters. The row is skipped."},
    {kEvtCsvAddressRejected, u"CSV import, row %d: the address is invalid: %s"},
    {kEvtCsvScalingMismatch, u"CSV import, row %d: the scaling does not fit the data type."},
    {kEvtCsvGroupNameTooLong, u"CSV import, row %d: a group name is longer than %d characters. The row is skipped."},
    {kEvtTooManyChannels, u"At most %d channels may use the driver '%s'. The project '%s' is not loaded."},
    {kEvtLoadingProject, u"Loading the project '%s'."},
    {kEvtClosingProject, u"Closing the project '%s'."},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

// Refers to the registrar from a function with external linkage. A linker takes an object file out
// of a static library only when something refers to it, so a call to this function brings the
// table in.
void UseFileTexts() { (void)kStringTable.Table(); }

}  // namespace nx::project::files
