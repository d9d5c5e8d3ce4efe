/*
 * Maps the client's numeric text ids to its English texts through one constant table, which
 * ClientText searches from the top. Labels, placeholder values and error messages share the table,
 * and an id without a row yields an empty string. Some texts hold a %s, which is returned as it
 * stands: inserting the machine, server, code or reason is left to the caller. Most messages about
 * a change to the configuration come in a family, namely failed, refused with a code, refused with
 * a text, and no configuration interface, so a new operation usually needs several rows.
 */
#include "tools/dxclient/core/client_texts.h"

#include <array>

namespace nx::dxclient {
namespace {

// One row of the table. It is a plain aggregate, so rows can be written as brace lists and the
// whole table can be a compile-time constant.
struct NumberedText {
  unsigned id;
  // Points to a string literal, which lives as long as the program, so nothing has to free it and
  // the row may be copied freely.
  const WCHAR* text;
};

// The array takes its length from the rows, so adding one needs no count to be updated. Each row
// must name NumberedText, because the element type is deduced from them. Being constexpr, the
// table is ready before any dynamic initialisation runs, so a static object elsewhere may already
// ask for a text. Row order carries no meaning for the lookup, and ids need not be sorted or
// consecutive. Where a text has a %s it has exactly one, and a reworded text must keep it, since
// callers that format it pass a matching argument.
constexpr std::array kTexts{
    NumberedText{kTextConnecting, u"Connecting to %s"},
    NumberedText{kTextDiscovering, u"Looking for OPC servers on %s"},
    NumberedText{kTextLocalMachine, u"Local Computer"},
    NumberedText{kTextServerUrl, u"Server URL"},
    NumberedText{kTextServerType, u"Server type"},
    NumberedText{kTextItemName, u"Item name"},
    NumberedText{kTextDefaultServerConnected, u"Connected by default"},
    NumberedText{kTextYes, u"Yes"},
    NumberedText{kTextNo, u"No"},
    NumberedText{kTextSourceServerName, u"Source server"},
    NumberedText{kTextSourceItemName, u"Source item"},
    NumberedText{kTextTargetItemName, u"Target item"},
    NumberedText{kTextBrowsePaths, u"Browse paths"},
    NumberedText{kTextDefaultSourceItemConnected, u"Source item connected by default"},
    NumberedText{kTextDefaultTargetItemConnected, u"Target item connected by default"},
    NumberedText{kTextDefaultOverridden, u"Overridden by default"},
    NumberedText{kTextEnableSubstituteValue, u"Substitute value enabled"},
    NumberedText{kTextUpdateRate, u"Update rate (ms)"},
    NumberedText{kTextDeadband, u"Deadband"},
    NumberedText{kTextName, u"Name"},
    NumberedText{kTextSourceItemPath, u"Source item path"},
    NumberedText{kTextTargetItemPath, u"Target item path"},
    NumberedText{kTextDefaultOverrideValue, u"Default override value"},
    NumberedText{kTextSubstituteValue, u"Substitute value"},
    NumberedText{kTextConnectFailCount, u"Failed connections"},
    NumberedText{kTextConnectStatus, u"Connection status"},
    NumberedText{kTextErrorDiagnostic, u"Error diagnostic"},
    NumberedText{kTextErrorId, u"Error"},
    NumberedText{kTextLastConnectFail, u"Last failed connection"},
    NumberedText{kTextLastConnect, u"Last connection"},
    NumberedText{kTextLastDataChange, u"Last data change"},
    NumberedText{kTextPingTime, u"Ping time (ms)"},
    NumberedText{kTextSourceServerConnected, u"Connected"},
    NumberedText{kTextActualUpdateRate, u"Actual update rate (ms)"},
    NumberedText{kTextConnectionState, u"State"},
    NumberedText{kTextOverridden, u"Overridden"},
    NumberedText{kTextOverrideValue, u"Override value"},
    NumberedText{kTextSourceItemConnected, u"Source item connected"},
    NumberedText{kTextSourceErrorDiagnostic, u"Source error diagnostic"},
    NumberedText{kTextSourceErrorId, u"Source error"},
    NumberedText{kTextSourceQuality, u"Source quality"},
    NumberedText{kTextSourceTimestamp, u"Source timestamp"},
    NumberedText{kTextSourceValue, u"Source value"},
    NumberedText{kTextTargetItemConnected, u"Target item connected"},
    NumberedText{kTextWriteErrorDiagnostic, u"Write error diagnostic"},
    NumberedText{kTextWriteErrorId, u"Write error"},
    NumberedText{kTextWriteQuality, u"Write quality"},
    NumberedText{kTextWriteTimestamp, u"Write timestamp"},
    NumberedText{kTextWriteValue, u"Write value"},
    NumberedText{kTextNoValue, u"<no value>"},
    NumberedText{kTextNoValueType, u"<no type>"},
    NumberedText{kTextBadQuality, u"The status is not available (bad quality)."},
    NumberedText{kTextUnreadableStatus, u"The status could not be read."},
    NumberedText{kTextDeleteServerFailed, u"The source server could not be deleted."},
    NumberedText{kTextDeleteServerRejectedCode, u"The server refused to delete the source server (%s)."},
    NumberedText{kTextDeleteServerRejected, u"The server refused to delete the source server: %s"},
    NumberedText{kTextModifyServerFailed, u"The source server could not be changed."},
    NumberedText{kTextModifyServerRejectedCode, u"The server refused to change the source server (%s)."},
    NumberedText{kTextModifyServerRejected, u"The server refused to change the source server: %s"},
    NumberedText{kTextAddServerFailed, u"The source server could not be added."},
    NumberedText{kTextAddServerRejectedCode, u"The server refused to add the source server (%s)."},
    NumberedText{kTextAddServerRejected, u"The server refused to add the source server: %s"},
    NumberedText{kTextDeleteConnectionFailed, u"The DX connection could not be deleted."},
    NumberedText{kTextDeleteConnectionRejectedCode, u"The server refused to delete the DX connection (%s)."},
    NumberedText{kTextDeleteConnectionRejected, u"The server refused to delete the DX connection: %s"},
    NumberedText{kTextModifyConnectionFailed, u"The DX connection could not be changed."},
    NumberedText{kTextModifyConnectionRejectedCode, u"The server refused to change the DX connection (%s)."},
    NumberedText{kTextModifyConnectionRejected, u"The server refused to change the DX connection: %s"},
    NumberedText{kTextResetRejectedCode, u"The server refused to reset its configuration (%s)."},
    NumberedText{kTextResetRejected, u"The server refused to reset its configuration: %s"},
    NumberedText{kTextAddConnectionFailed, u"The DX connection could not be added."},
    NumberedText{kTextAddConnectionRejectedCode, u"The server refused to add the DX connection (%s)."},
    NumberedText{kTextAddConnectionRejected, u"The server refused to add the DX connection: %s"},
    NumberedText{kTextDeleteServerNoInterface,
                 u"The server offers no configuration interface; the source server cannot be deleted."},
    NumberedText{kTextModifyServerNoInterface,
                 u"The server offers no configuration interface; the source server cannot be changed."},
    NumberedText{kTextAddServerNoInterface,
                 u"The server offers no configuration interface; the source server cannot be added."},
    NumberedText{kTextDeleteConnectionNoInterface,
                 u"The server offers no configuration interface; the DX connection cannot be deleted."},
    NumberedText{kTextModifyConnectionNoInterface,
                 u"The server offers no configuration interface; the DX connection cannot be changed."},
    NumberedText{kTextAddConnectionNoInterface,
                 u"The server offers no configuration interface; the DX connection cannot be added."},
    NumberedText{kTextResetFailed, u"The configuration could not be reset."},
    NumberedText{kTextResetNoInterface,
                 u"The server offers no configuration interface; its configuration cannot be reset."},
    NumberedText{
        kTextNoConfiguration,
        u"The server is registered as an OPC DX server but does not offer the OPC DX configuration interface."},
    NumberedText{kTextServerInUse, u"DX connections still use the source server (%s)."},
};

}  // namespace

// Compares ids row by row and stops at the first match: kTextYes is found at the eighth row, after
// seven that do not match. If an id were listed twice, the later row would never be reached. The
// table is constant and nothing else is touched, so calls from several threads need no lock. The
// cost grows with the number of rows, which matters little for a label or a message but would add
// up in a tight loop.
CString ClientText(unsigned id) {
  for (const NumberedText& entry : kTexts) {
    // The caller receives a string of its own, so it can format or change it without affecting the
    // table.
    if (entry.id == id) return CString(entry.text);
  }
  // An unknown id is not reported in any other way, so a forgotten row still compiles and shows up
  // only as a blank label or message. As no row holds an empty text, an empty result always means
  // that the id has no row.
  return CString();
}

}  // namespace nx::dxclient
