// IDs of the texts the ODBC client drivers carry in their string tables (strings.cpp of
// each module); the framework's texts are named in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::odbc_common::strings {

// Connection, result set and value messages of the device access objects.
inline constexpr UINT kConnectFailed = 1501;          // channel, reason
inline constexpr UINT kConnectOutOfMemory = 1502;     // channel
inline constexpr UINT kConnectFailedNoReason = 1503;  // channel
inline constexpr UINT kRequeryFailed = 1504;          // device, reason
inline constexpr UINT kRequeryOutOfMemory = 1505;     // device
inline constexpr UINT kOpenFailed = 1506;             // device, reason
inline constexpr UINT kOpenOutOfMemory = 1507;        // device
inline constexpr UINT kReadFailed = 1508;             // tag address, device, reason
inline constexpr UINT kReadOutOfMemory = 1509;        // tag address, device
inline constexpr UINT kInvalidInternalTag = 1510;     // tag address, device
inline constexpr UINT kWriteFailed = 1515;            // value, tag address, device, reason
inline constexpr UINT kWriteOutOfMemory = 1516;       // value, tag address, device
// The reason of 1506 for a table or column name that cannot be written in SQL.
inline constexpr UINT kNameNotUsable = 1517;  // name
// The reason of 1508 and 1515 for a dynamic table cell while no record is current.
inline constexpr UINT kNoCurrentRecord = 1518;
// Stored procedures.
inline constexpr UINT kGenerationFailed = 1519;        // device
inline constexpr UINT kNoSuchParameterToWrite = 1520;  // tag address
inline constexpr UINT kParameterReadOnly = 1521;       // tag address
inline constexpr UINT kNotConnected = 1522;            // procedure, device
inline constexpr UINT kNoStatement = 1523;             // procedure, device
inline constexpr UINT kCallFailed = 1524;              // procedure, device, reason
inline constexpr UINT kParameterBindFailed = 1527;     // procedure, device, parameter, reason
inline constexpr UINT kColumnBindFailed = 1528;        // procedure, device, parameter, reason
inline constexpr UINT kFetchFailed = 1529;             // procedure, device, reason
inline constexpr UINT kUnsupportedParameter = 1530;    // procedure, device, SQL type
inline constexpr UINT kNoSuchParameterToRead = 1531;   // tag address
inline constexpr UINT kOnlySelectQueries = 1525;
inline constexpr UINT kQueryEmpty = 1526;
inline constexpr UINT kDataSourceReadOnly = 3501;  // data source
inline constexpr UINT kGenerationStarted = 3502;   // device

// Settings summaries.
inline constexpr UINT kChannelSummary = 4500;  // data source, user, time-out
inline constexpr UINT kMethodFixedTable = 4501;
inline constexpr UINT kMethodDynamicTable = 4502;
inline constexpr UINT kMethodQuery = 4503;
inline constexpr UINT kMethodStoredProcedure = 4504;
inline constexpr UINT kTableSelection = 4505;
inline constexpr UINT kAutoCreateOptions = 4506;
inline constexpr UINT kAutoCreateWritable = 4507;
inline constexpr UINT kAutoCreateReadOnly = 4508;
inline constexpr UINT kAutoCreateColumns = 4509;
inline constexpr UINT kAutoCreateRecords = 4510;
inline constexpr UINT kProcedureSelection = 4511;
inline constexpr UINT kQueryInterval = 4512;
inline constexpr UINT kClearInputs = 4513;
inline constexpr UINT kKeepInputs = 4514;
inline constexpr UINT kKeepProcedure = 4515;
inline constexpr UINT kReinitializeProcedure = 4516;
inline constexpr UINT kColumnLine = 4517;  // "    - %s\r\n"

// The pages' questions to the data source.
inline constexpr UINT kTablesUnavailable = 4602;         // reason
inline constexpr UINT kColumnsUnavailable = 4603;        // reason
inline constexpr UINT kRowCountUnavailable = 4604;       // reason
inline constexpr UINT kProceduresUnavailable = 4605;     // reason
inline constexpr UINT kAccessMethodsUnavailable = 4606;  // reason
inline constexpr UINT kNoTables = 4607;
inline constexpr UINT kNoColumns = 4608;
inline constexpr UINT kNoProcedures = 4609;
inline constexpr UINT kNoDataSourceChosen = 10005;
inline constexpr UINT kDataSourceNotConfigured = 10006;

}  // namespace nx::odbc_common::strings
