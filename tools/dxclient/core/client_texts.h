// The client's texts by number (the labels, messages and placeholders its records and
// dialogs show).
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::dxclient {

enum TextId : unsigned {
  kTextConnecting = 5002,    // the busy indicator while connecting, "%s" the item URL
  kTextDiscovering = 5003,   // the busy indicator during discovery, "%s" the machine
  kTextLocalMachine = 5005,  // the local computer's label in the trees
  kTextServerUrl = 5013,
  kTextServerType = 5014,
  kTextItemName = 5015,
  kTextDefaultServerConnected = 5016,
  kTextYes = 5017,
  kTextNo = 5020,
  kTextSourceServerName = 5021,
  kTextSourceItemName = 5022,
  kTextTargetItemName = 5023,
  kTextBrowsePaths = 5024,
  kTextDefaultSourceItemConnected = 5025,
  kTextDefaultTargetItemConnected = 5026,
  kTextDefaultOverridden = 5027,
  kTextEnableSubstituteValue = 5028,
  kTextUpdateRate = 5029,
  kTextDeadband = 5030,
  kTextName = 5031,
  kTextSourceItemPath = 5035,
  kTextTargetItemPath = 5036,
  kTextDefaultOverrideValue = 5037,
  kTextSubstituteValue = 5038,
  kTextConnectFailCount = 5043,
  kTextConnectStatus = 5044,
  kTextErrorDiagnostic = 5045,
  kTextErrorId = 5046,
  kTextLastConnectFail = 5047,
  kTextLastConnect = 5048,
  kTextLastDataChange = 5049,
  kTextPingTime = 5050,
  kTextSourceServerConnected = 5051,
  kTextActualUpdateRate = 5052,
  kTextConnectionState = 5053,
  kTextOverridden = 5054,
  kTextOverrideValue = 5055,
  kTextSourceItemConnected = 5056,
  kTextSourceErrorDiagnostic = 5057,
  kTextSourceErrorId = 5058,
  kTextSourceQuality = 5059,
  kTextSourceTimestamp = 5060,
  kTextSourceValue = 5061,
  kTextTargetItemConnected = 5062,
  kTextWriteErrorDiagnostic = 5063,
  kTextWriteErrorId = 5064,
  kTextWriteQuality = 5065,
  kTextWriteTimestamp = 5066,
  kTextWriteValue = 5067,
  kTextNoValue = 5068,           // a status value element without text
  kTextNoValueType = 5069,       // a status value element without a type
  kTextBadQuality = 5071,        // the status item's quality is not good
  kTextUnreadableStatus = 5072,  // the status document does not parse or lacks its root
  kTextDirtyFlag = 5073,
  kTextConnectionCount = 5074,
  kTextMaxConnections = 5075,
  kTextServerState = 5076,
  kTextDeleteServerFailed = 10001,
  kTextDeleteServerRejectedCode = 10002,
  kTextDeleteServerRejected = 10003,
  kTextModifyServerFailed = 10005,
  kTextModifyServerRejectedCode = 10006,
  kTextModifyServerRejected = 10007,
  kTextAddServerFailed = 10009,
  kTextAddServerRejectedCode = 10010,
  kTextAddServerRejected = 10011,
  kTextDeleteConnectionFailed = 10012,
  kTextDeleteConnectionRejectedCode = 10013,
  kTextDeleteConnectionRejected = 10014,
  kTextModifyConnectionFailed = 10017,
  kTextModifyConnectionRejectedCode = 10018,
  kTextModifyConnectionRejected = 10019,
  kTextResetRejectedCode = 10020,
  kTextResetRejected = 10021,
  kTextAddConnectionFailed = 10024,
  kTextAddConnectionRejectedCode = 10025,
  kTextAddConnectionRejected = 10026,
  kTextDeleteServerNoInterface = 10029,
  kTextModifyServerNoInterface = 10030,
  kTextAddServerNoInterface = 10031,
  kTextDeleteConnectionNoInterface = 10032,
  kTextModifyConnectionNoInterface = 10033,
  kTextAddConnectionNoInterface = 10034,
  kTextResetFailed = 10035,
  kTextResetNoInterface = 10036,
  kTextNoConfiguration = 10037,
  kTextServerInUse = 10038,
  // a DX server that offers no configuration interface
};

// The text numbered `id`; empty for a number the table does not hold.
CString ClientText(unsigned id);

}  // namespace nx::dxclient
