// The ODBC client driver's string table (the framework's own messages come with the
// framework).
#include "drivers/dbsim/odbc_common/strings.h"

#include "drivers/dbsim/odbclink/strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::odbc_common::strings;

// Pairs message IDs with their texts, many of which are format templates. The placeholders are a
// contract with the code that fills them: number, order and type must match, or a number could be
// read as a string pointer. kWriteFailed takes value, tag, device and reason, while
// kWriteOutOfMemory takes the first three; kUnsupportedParameter ends with an integer after two
// strings. With 25, kAutoCreateRecords reads " - Auto create tags for the first 25 records". Line
// breaks inside the summary texts are part of the layout, as the pieces carry their own line ends.
// IDs from two namespaces share this table, so their values must not overlap.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kConnectFailed, u"Unable to connect to data source on channel '%s' (Reason: '%s')."},
    {strings::kConnectOutOfMemory, u"Unable to connect to data source on channel '%s' (Memory Exception)."},
    {strings::kConnectFailedNoReason, u"Unable to connect to data source on channel '%s'."},
    {strings::kRequeryFailed, u"Unable to query recordset on device '%s' (Reason: '%s')."},
    {strings::kRequeryOutOfMemory, u"Unable to query recordset on device '%s' (Memory Exception)."},
    {strings::kOpenFailed, u"Unable to open recordset on device '%s' (Reason: '%s')."},
    {strings::kOpenOutOfMemory, u"Unable to open recordset on device '%s' (Memory Exception)."},
    {strings::kReadFailed, u"Unable to retrieve database value for tag '%s' on device '%s' (Reason: '%s')."},
    {strings::kReadOutOfMemory, u"Unable to retrieve database value for tag '%s' on device '%s' (Memory Exception)."},
    {strings::kInvalidInternalTag, u"Deactivating invalid internal tag address '%s' on device '%s'."},
    {strings::kNoCurrentRecord, u"There is no current record."},
    {strings::kWriteFailed, u"Unable to write database value '%s' for tag '%s' on device '%s' (Reason: '%s')."},
    {strings::kWriteOutOfMemory,
     u"Unable to write database value '%s' for tag '%s' on device '%s' (Memory Exception)."},
    {strings::kNameNotUsable, u"The name '%s' cannot be used in SQL."},
    {strings::kGenerationFailed, u"Failed to automatically generate tags for device '%s'."},
    {strings::kNoSuchParameterToWrite, u"Unable to write to parameter tag '%s'.  This parameter does not exist."},
    {strings::kParameterReadOnly, u"Unable to write to parameter tag '%s'.  This parameter is read-only."},
    {strings::kNotConnected,
     u"Unable to execute stored procedure '%s' on device '%s'.  A connection to the data source failed."},
    {strings::kNoStatement, u"Unable to execute stored procedure '%s' on device '%s'.  Statement allocation failure."},
    {strings::kCallFailed, u"Call to execute stored procedure '%s' on device '%s' failed (Reason: '%s')."},
    {strings::kParameterBindFailed,
     u"Unable to execute stored procedure '%s' on device '%s'.  Failed to bind parameter '%s' (Reason: '%s')."},
    {strings::kColumnBindFailed,
     u"Unable to execute stored procedure '%s' on device '%s'.  Failed to bind column '%s' (Reason: '%s')."},
    {strings::kFetchFailed,
     u"Unable to execute stored procedure '%s' on device '%s'.  Fetch result data failed (Reason: '%s')."},
    {strings::kUnsupportedParameter,
     u"Unable to execute stored procedure '%s' on device '%s'.  Procedure requires "
     u"unsupported parameter type(s) (%d)."},
    {strings::kNoSuchParameterToRead, u"Unable to read parameter tag '%s'.  This parameter does not exist."},
    {strings::kOnlySelectQueries, u"Only 'SELECT' queries are supported by the ODBC client driver."},
    {strings::kQueryEmpty, u"The query string is empty."},
    {strings::kDataSourceReadOnly,
     u"Data source '%s' is configured as read-only (all writes will be rejected).  Please refer to your database "
     u"configuration."},
    {strings::kGenerationStarted, u"Attempting to automatically generate tags for device '%s'."},
    {strings::kChannelSummary, u"\r\nData Source Name: %s\r\nUser Name: %s\r\nLogin Timeout: %d seconds\r\n\r\n"},
    {strings::kMethodFixedTable, u"\r\nAccess Method: Fixed Table\r\n"},
    {strings::kMethodDynamicTable, u"\r\nAccess Method: Dynamic Table\r\n"},
    {strings::kMethodQuery, u"\r\nAccess Method: Query\r\n"},
    {strings::kMethodStoredProcedure, u"\r\nAccess Method: Stored Procedure\r\n"},
    {strings::kTableSelection, u"Table Selection: %s\r\n"},
    {strings::kAutoCreateOptions, u"\r\nAuto create options:\r\n"},
    {strings::kAutoCreateWritable, u" - Auto create database tags with write access\r\n"},
    {strings::kAutoCreateReadOnly, u" - Auto create database tags with read-only access\r\n"},
    {strings::kAutoCreateColumns, u" - Auto create tags for columns:\r\n"},
    {strings::kAutoCreateRecords, u" - Auto create tags for the first %d records\r\n"},
    {strings::kProcedureSelection, u"Stored Procedure Selection:%s\r\n"},
    {strings::kQueryInterval, u"\r\nQuery Interval: %d milliseconds\r\n"},
    {strings::kClearInputs, u"Clear input values after executing the stored procedure\r\n"},
    {strings::kKeepInputs, u"Do not clear input values after executing the stored procedure\r\n"},
    {strings::kKeepProcedure, u"Do not reinitialize stored procedure when the last tag referenced is removed."},
    {strings::kReinitializeProcedure, u"Reinitialize stored procedure when the last tag referenced is removed."},
    {strings::kColumnLine, u"    - %s\r\n"},
    {strings::kTablesUnavailable, u"Unable to retrieve table names (Reason: %s)."},
    {strings::kColumnsUnavailable, u"Unable to retrieve table column names (Reason: %s)."},
    {strings::kRowCountUnavailable, u"Unable to retrieve table row count (Reason: %s)."},
    {strings::kProceduresUnavailable, u"Unable to retrieve stored procedure names (Reason: %s)."},
    {strings::kNoTables, u"Unable to retrieve table names.  Please check your data source configuration."},
    {strings::kNoColumns, u"Unable to retrieve column names.  Please check your data source configuration."},
    {strings::kNoProcedures, u"Unable to retrieve stored procedures.  Please check your data source configuration."},
    {strings::kAccessMethodsUnavailable, u"Unable to retrieve supported access methods (Reason: %s)."},
    {strings::kNoDataSourceChosen, u"At least one Data Source must be configured and selected."},
    {strings::kDataSourceNotConfigured, u"DSN is not configured."},
    {nx::odbclink::strings::kDriverName, u"ODBC Client Driver"},
    {nx::odbclink::strings::kSchemaText, u"%s"},
    {nx::odbclink::strings::kQueryValidationFailed, u"Query validation failed due to the following:\n\n%s"},
    {nx::odbclink::strings::kFixedTableName, u"Fixed Table"},
    {nx::odbclink::strings::kDynamicTableName, u"Dynamic Table"},
    {nx::odbclink::strings::kQueryName, u"Query"},
    {nx::odbclink::strings::kStoredProcedureName, u"Stored Procedure"},
};
// Registers the table through its constructor, which runs during static initialization, so no call
// is needed elsewhere. The entries are constexpr and therefore complete before any constructor
// runs, whatever the order of initialization among source files. Both objects have internal
// linkage, so no other source file can refer to them by name. If this code is put in a static
// library, the linker needs some other reason to include the object file, or the registration does
// not take place.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
