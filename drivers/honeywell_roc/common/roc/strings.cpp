#include "drivers/honeywell_roc/common/roc/strings.h"

#include "drivers/vallib_3/framework_strings.h"

namespace nx::roc::strings {
namespace {

constexpr resources::StringEntry kShared[] = {
    {framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {kTimeSyncFailed, u"Failed to sync time and date for device '%s'. Will retry in %d minutes."},
    {kBlockReadFailed,
     u"Failed to obtain data block for PointType = %d, Logical Address = %d, Starting Parameter = %d, Ending "
     u"Parameter %d for device '%s'. Error = %d."},
    {kLoginRefused, u"The username or password supplied was not accepted. Error = %d."},
    {kWriteFailed,
     u"Failed to write data for PointType = %d, Logical Address = %d, Parameter = %d  for device '%s'. Error = %d."},
    {kInitializationError, u"ROC initialization error: %s"},
    {kNoGeneralConfiguration, u"Unable to read general configuration"},
    {kNoLogin, u"Unable to login"},
    {kNoVersionText, u"Unable to retrieve version string"},
    {kNoIoMap, u"Unable to retrieve I/O map"},
    {kTableLineRefused, u"Parameter table '%s', line %d: %s. The line is ignored."},
    {kTableUnreadable, u"Parameter table '%s' could not be read: no addresses are valid."},
    {kParameterRowRefused, u"Parameter list '%s', row %d: %s. The row is ignored."},
    {kLowMemory, u"Low memory resources."},
    {kImportFileInvalid, u"Import file invalid or corrupt."},
    {kUnknownError, u"Unknown error occured."},
    {kBuildingProject, u"Database Status: Building Project...Please Wait."},
    {kGenerationAborted, u"Auto tag generation aborted."},
    {kImportFileNotFound, u"Import file not found."},
    {kImportingTags, u"Database Status: Importing Tags"},
    {kRecordsetFailed, u"Failed to open recordset."},
    {kDeviceNotResponding, u"Auto tag generation failed: device is not responding"},
    {kSummaryHostGroup, u"Host Group = %d\r\n"},
    {kSummaryDestinationUnit, u"Destination Unit = %d\r\n"},
    {kSummaryDestinationGroup, u"Destination Group = %d\r\n\r\n"},
    {kSummaryFirstRocHost, u"First ROC Host = %d\r\n"},
    {kSummaryFirstRocGroup, u"First ROC Group = %d\r\n"},
    {kSummarySecondRocHost, u"Second ROC Host = %d\r\n"},
    {kSummarySecondRocGroup, u"Second ROC Group = %d\r\n"},
    {kSummaryThirdRocHost, u"Third ROC Host = %d\r\n"},
    {kSummaryThirdRocGroup, u"Third ROC Group = %d\r\n\r\n"},
    {kSummaryDisplayDescriptions, u"\r\nDisplay Tag Descriptions: %s\r\n"},
    {kIntervalOutOfRange, u"Please enter an interval between 5 and %d minutes."},
    {kFilterImportFile, u"Emerson ROC Element Import File (*.800)|*.800|(*.*)|*.*|"},
    {kBrowseTitle, u"Import Tags from File"},
    {kFilterSystemDatabase, u"Emerson ROC System Database File (*.MDW)|*.MDW|(*.*)|*.*|"},
    {kSystemDatabaseTitle, u"Select System Database"},
    {kFilterMasterFile, u"Emerson ROC Element Master File (*.mdb)|*.mdb|(*.*)|*.*|"},
    {kSummaryProjectFile, u"Device project file: %s\r\n"},
    {kSummaryMasterFile, u"Master ROC database: %s\r\n"},
    {kSummaryPermissionsFile, u"ROC database permissions file: %s\r\n"},
    {kSummarySyncDisabled, u"Time synchronization: disabled\r\n"},
    {kSummarySyncInterval, u"Time synchronization: every %d minutes\r\n"},
    {kSummarySyncDaily, u"Time synchronization: daily at %02d:%02d:%02d %s\r\n"},
    {kSummaryStoreAndForwardOff, u"Store and Forward mode disabled\r\n"},
    {kSummaryLocalTime, u"Time synchronization uses local time\r\n"},
    {kSummaryUtc, u"Time synchronization uses UTC\r\n"},
    {kAddressesMustDiffer, u"The Host and Destination addresses must be different"},
    {kAddressRange, u"ROC addresses must be 1 - 255"},
    {kSummaryAccessLevelOff, u"Access level disabled\r\n\r\n"},
    {kSummaryAccessLevelOn, u"Access level enabled, set to %d\r\n\r\n"},
    {kOperatorIdLength, u"Operator ID must be 3 characters"},
};

}  // namespace

std::span<const resources::StringEntry> SharedTexts() { return kShared; }

}  // namespace nx::roc::strings
