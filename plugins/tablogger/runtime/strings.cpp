#include "plugins/tablogger/runtime/strings.h"

#include "platform/resources/string_table.h"

namespace nx::tablogger {
namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {50003, u"Unable to connect to data source '%s' (Reason: '%s')."},
    {50004, u"Unable to connect to data source '%s' (Memory Exception)."},
    {50005, u"Unable to connect to data source '%s'."},
    {50006, u"Unable to query recordset on Log Group '%s' (Reason: '%s')."},
    {50007, u"Unable to query recordset on Log Group '%s' (Memory Exception)."},
    {50008, u"Unable to open recordset on log group '%s' (Reason: '%s')."},
    {50009, u"Unable to open recordset on log group '%s' (Memory Exception)."},
    {50010, u"Failed to create the data table for log group '%s' (Reason '%s')"},
    {50011, u"Failed to create the data table for log group '%s' (Memory Exception)."},
    {50012,
     u"Unable to backup project file to '%s' [%s]. The save operation has been aborted. Please make sure the "
     u"destination file is not locked and has read/write access."},
    {50013,
     u"Unable to backup project file to '%s'. The save operation has been aborted. Please make sure the "
     u"destination file is not locked and has read/write access."},
    {50020, u"The query failed because the data source is not appendable. Please double check your user permissions."},
    {50021, u"Failed to create table for unknown reason."},
    {50024, u"Unknown error opening record set."},
    {50025, u"Unkown error while executing query in table [%s] for log group [%s]."},
    {50027, u"The Tablogger runtime failed to initialize. Reason: [%s]."},
    {50028, u"Log group [%s] failed to validate table [%s]. Reason: %s."},
    {50151, u"Required schema file '%s' not found."},
    {50255,
     u"The data map for log group %s is empty. Did you link the item data fields to the table columns in the "
     u"configurator data map tab?"},
    {50256, u"Failed to create table name %s for log group %s on DSN %s (Reason '%s')."},
    {50261, u"Failed to add item '%s' on log group %s"},
    {50262,
     u"Log group [%s] exceeds the item count of [%d] for the MySQL DSN using the 'Wide' table format. Logging "
     u"activity will be rejected until this count is reduced."},
    {50263,
     u"Log group [%s] has requested creation of at least one TIMESTAMP column for table [%s]. This has been "
     u"adjusted to the MS-SQL required DATETIME."},
    {50264, u"Log group [%s] contains no server items!"},
    {50265, u"Failed to add trigger expression item '%s'"},
    {50266, u"Oracle maximum column width of 30 has been exceeded for column [%s]"},
    {50267,
     u"The connection to data source '%s' cannot be told from other connections of the server: its writes are not "
     u"bounded until a later write tells it, and a database that stops answering meanwhile holds them until it "
     u"answers again."},
    {50268,
     u"Log group [%s] dropped %d of its rows while it could not write to data source '%s'. A log group keeps at most "
     u"%d rows until it can write again, and drops the oldest first."},
    {50349, u"The %s thread did not end within %d ms of being stopped; it is left to finish on its own."},
    {50355, u"Unable to load project %s."},
    {50356, u"Data source [%s] is not present on this machine. Log group [%s] keeps it and logs once it is there."},
    {52014, u"Log group '%s' already exists."},
    {52066, u"Tablogger Runtime"},
    {52068, u"Tablogger Server Plug-In"},
    {52071, u"_Tablogger"},
    {52075, u"Item data set to bad quality"},
    {52076, u"Item data set equal to a specific value"},
    {52077, u"Item data set not equal to a specific value"},
    {52078, u"Item data set greater than a specific value"},
    {52079, u"Item value is equal to OPC TRUE (-1)"},
    {52080, u"Item data set less than a specific value"},
    {52081, u"Item data has not changed over a certain time period (ms)."},
    {52084, u"Item value is equal to OPC FALSE (0)"},
    {52102, u"About"},
    {52109, u"_NAME"},
    {52110, u"_VALUE"},
    {52111, u"_QUALITY"},
    {52112, u"_TIMESTAMP"},
    {52113, u"_VALUE"},
    {52114, u"_QUALITY"},
    {52115, u"_TIMESTAMP"},
    {52131,
     u"Unable to retrieve column information. Please verify your DSN infromation and ensure that you have entered a "
     u"valid table name. "},
    {52174, u"&Copy\tCtrl+C"},
    {52182, u"_TriggeredGroupCount"},
    {52183, u"_NonTriggeredGroupCount"},
    {52192, u"_DisabledGroupCount"},
    {52193, u"_EnabledGroupCount"},
    {52195, u"Untitled"},
    {52197, u"Date"},
    {52198, u"Time"},
    {52199, u"Source"},
    {52200, u"Event"},
    {52201, u"Level"},
    {52209, u"Tablogger Configurator"},
    {52224,
     u"Log groups using MySQL DSN and the 'Wide' table format are limited to %d items.\nThe Tablogger runtime will "
     u"reject logging activity for this group until the item count is reduced."},
    {52239, u"TS"},
    {52241, u"Oracle column names must be 30 characters or less. Validation failed for column header %1!s!."},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

const void* StringTableAnchor() { return &kStringTable; }

}  // namespace nx::tablogger
