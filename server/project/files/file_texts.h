// The texts of the project files by message ID: the events and message boxes of opening,
// saving and importing projects.
#pragma once

#include "platform/win/types.h"

namespace nx::project::files {

enum FileTextId : UINT {
  kEvtUnknownGlobalDriver = 1803,         // driver name
  kEvtLegacyChannelWithoutDriver = 1805,  // project path
  kEvtLegacyNoDriverFile = 1806,          // project path
  kMsgCannotOpenProject = 1817,           // file error text
  kMsgProjectLoadFailed = 1818,
  kEvtLegacyDriverFileFailed = 1828,  // driver file path
  kEvtNotAProjectFile = 1829,
  kMsgCannotWriteProject = 1830,    // file error text or path
  kEvtXmlParseError = 1904,         // parser error text
  kEvtXmlNotOpened = 1905,          // project path
  kEvtXmlLoadFailed = 1906,         // project path, error text
  kEvtSchemaMissing = 1907,         // schema path
  kEvtBackupFailed = 1909,          // backup path
  kEvtBackupFailedWithText = 1910,  // backup path, system text
  kMsgXmlNotFound = 1913,           // project path
  kEvtXmlCannotCreate = 1914,       // path, error text
  kEvtCsvTagNameTooLong = 2828,     // row, limit
  kEvtCsvEmptyAddress = 2831,       // row
  kEvtCsvAddressTooLong = 2832,     // row, limit
  kEvtCsvAddressRejected = 2833,    // row, driver's error text
  kEvtCsvScalingMismatch = 2845,    // row
  kEvtCsvGroupNameTooLong = 2849,   // row, limit
  kEvtTooManyChannels = 2876,       // maximum, driver name, project path
  kEvtLoadingProject = 3805,        // path
  kEvtClosingProject = 3806,        // title
  kTextUntitled = 5172,
};

}  // namespace nx::project::files

#include "server/model/driver_host/server_messages.h"

namespace nx::project::files {

// Logs the event, or shows the message box, of a text above (text arguments as const WCHAR*).
template <typename... Args>
void LogFileEvent(UINT id, Args... args) {
  LogEventById(id, args...);
}
template <typename... Args>
void ShowFileMessage(UINT id, Args... args) {
  MessageBoxById(id, args...);
}

}  // namespace nx::project::files
