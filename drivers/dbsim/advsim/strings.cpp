// The advanced simulator's string table (the framework's own messages come with the
// framework).
#include "drivers/dbsim/advsim/strings.h"

#include "drivers/dbsim/odbc_common/strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace shared = nx::odbc_common::strings;
namespace own = nx::advsim::strings;

// The texts are format strings, so the number, order and type of the placeholders must stay what
// the code that fills them passes. In the two read messages the tag comes first and the device
// second; the connect messages name the channel instead. The framework shows some texts as they
// stand, and the driver test matches the start of several log lines word for word, so rewording
// one of those breaks the test.
constexpr nx::resources::StringEntry kStrings[] = {
    {shared::kConnectFailed, u"Unable to connect to data source on channel '%s' (Reason: '%s')."},
    {shared::kConnectOutOfMemory, u"Unable to connect to data source on channel '%s' (Memory Exception)."},
    {shared::kConnectFailedNoReason, u"Unable to connect to data source on channel '%s'."},
    {shared::kOpenFailed, u"Unable to open recordset on device '%s' (Reason: '%s')."},
    {shared::kOpenOutOfMemory, u"Unable to open recordset on device '%s' (Memory Exception)."},
    {shared::kReadFailed, u"Unable to retrieve database value for tag '%s' on device '%s' (Reason: '%s')."},
    {shared::kReadOutOfMemory, u"Unable to retrieve database value for tag '%s' on device '%s' (Memory Exception)."},
    {shared::kInvalidInternalTag, u"Deactivating invalid internal tag address '%s' on device '%s'."},
    {shared::kNameNotUsable, u"The name '%s' cannot be used in SQL."},
    {shared::kNoCurrentRecord, u"There is no current record."},
    {shared::kGenerationFailed, u"Failed to automatically generate tags for device '%s'."},
    {shared::kGenerationStarted, u"Attempting to automatically generate tags for device '%s'."},
    {shared::kChannelSummary, u"\r\nData Source Name: %s\r\nUser Name: %s\r\nLogin Timeout: %d seconds\r\n\r\n"},
    {shared::kTablesUnavailable, u"Unable to retrieve table names (Reason: %s)."},
    {shared::kColumnsUnavailable, u"Unable to retrieve table column names (Reason: %s)."},
    {shared::kNoTables, u"Unable to retrieve table names.  Please check your data source configuration."},
    {shared::kNoColumns, u"Unable to retrieve column names.  Please check your data source configuration."},
    {shared::kDataSourceNotConfigured, u"DSN is not configured."},
    {own::kDriverName, u"Advanced Simulator"},
    {own::kFamilyName, u"Database Simulation"},
    {own::kTableSelection, u"\r\nTable Selection: %s\r\n"},
    {own::kReadOnlyTags, u"\r\nAuto create database tags with read-only access\r\n"},
    {own::kRecordInterval, u"\r\nRecord Selection Interval: %d ms\r\n"},
    {own::kMoveToFirstOn, u"\r\nAutomatically move to the first record when the last record is reached: YES\r\n"},
    {own::kMoveToFirstOff, u"\r\nAutomatically move to the first record when the last record is reached: NO\r\n"},
    {own::kTableTab, u"Table Selection"},
};
// Constructing this object at static initialization is what registers the table; nothing refers to
// it by name. kStrings is constexpr and so is complete before any constructor runs. In a static
// library a linker may leave out an object file that nothing refers to, and the registration would
// go with it.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
