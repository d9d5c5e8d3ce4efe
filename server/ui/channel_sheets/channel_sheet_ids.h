// The resource numbers of the channel property sheet, the channel wizard and their pages:
// dialog templates (wizard and property forms), control IDs, help topics and texts, all in
// the server's resource file.
#pragma once

#include "platform/win/types.h"

namespace nx::ui::channels {

// Dialog templates.
enum : UINT {
  kReturnWizard = 106,
  kRtsProperty = 110,
  kRtsWizard = 111,
  kGeneralProperty = 108,
  kSerialProperty = 109,
  kModemProperty = 112,
  kModemWizard = 113,
  kNameWizard = 125,
  kDriverWizard = 126,
  kSummaryWizard = 127,
  kSerialWizard = 128,
  kNetworkAdapterProperty = 469,
  kNetworkAdapterWizard = 470,
  kWriteOptimizationProperty = 472,
  kWriteOptimizationWizard = 473,
  kEncapsulationProperty = 475,
  kEncapsulationWizard = 476,
  kUnsolicitedWizard = 480,
  kUnsolicitedProperty = 481,
};

// Controls.
enum : UINT {
  kEncapsulationIp = 1011,
  kEthernetPort = 1012,
  kNameEdit = 1007,
  kDriverList = 1008,
  kNameLimitText = 1027,
  kPhoneBookButton = 1028,
  kEthernetProtocol = 1061,
  kSerialPort = 1101,
  kBaudRate = 1104,
  kDataBits = 1105,
  kParity = 1106,
  kStopBits1 = 1107,
  kStopBits2 = 1108,
  kFlowControl = 1109,
  kUseModem = 1110,
  kDiagnostics = 1120,
  kSerialOption = 1133,
  kAdapterList = 1170,
  kUseEncapsulation = 1158,
  kRtsRaise = 1161,
  kUnsolicitedMode = 1191,
  kModemLineList = 1205,
  kLineConfigButton = 1206,
  kDialingButton = 1207,
  kUnsolicitedPortLabel = 1218,
  kUnsolicitedProtocolLabel = 1219,
  kConnectTimeout = 1269,
  kConnectTimeoutSpin = 1004,
  kRtsRaiseSpin = 1162,
  kRtsDrop = 1163,
  kRtsDropSpin = 1164,
  kRtsWait = 1165,
  kRtsWaitSpin = 1166,
  kOptimizeMethod0 = 1172,
  kOptimizeMethod1 = 1173,
  kOptimizeMethod2 = 1174,
  kMaxConsecutiveWrites = 1177,
  kMaxConsecutiveWritesSpin = 1179,
  kSummaryText = 4601,
};

// Help topics.
enum : DWORD {
  kHelpName = 1000,
  kHelpDriver = 1001,
  kHelpGeneral = 1002,
  kHelpSerial = 1003,
  kHelpRts = 1005,
  kHelpSummary = 1006,
  kHelpWriteOptimization = 1016,
};

// Texts.
enum : UINT {
  kMsgComPortInUse = 2800,  // port number
  kMsgNameEmpty = 2804,
  kMsgModemLineInUse = 2814,  // line name
  kMsgNoModemLine = 2817,
  kMsgNameTaken = 2805,  // name
  kMsgNameLeadingUnderscore = 2822,
  kMsgOptimizationRefused = 2872,
  kMsgInvalidIpAddress = 5281,
  kTextSummaryChannel = 5104,  // channel name, driver name, diagnostics text
  kCaptionChannelSheet = 5106,
  kTextSummarySerial = 5107,  // port, baud rate, data bits, parity, stop bits, flow, option
  kTextNewChannelName = 5115,
  kTextSummaryModem = 5117,  // line name
  kTextSummaryRts = 5121,    // raise, drop, wait
  kTextNone = 5123,
  kTextFlowRts = 5124,
  kTextFlowDtr = 5125,
  kTextFlowRtsDtr = 5126,
  kTextFlowRtsAlways = 5127,
  kTextFlowRtsManual = 5128,
  kTextComPort = 5129,  // port number
  kTextModemLineColumn = 5135,
  kTextOptionOn = 5211,
  kTextEncapsulationMode = 5279,
  kTextSummaryEncapsulationMode = 5280,  // mode text
  kTextSummaryAdapter = 5285,            // adapter name
  kTextDiagnosticsOn = 5252,
  kTextDiagnosticsOff = 5253,
  kTextOptionOff = 5262,
  kTextSummaryOptimization0 = 5289,  // maximum consecutive writes
  kTextSummaryOptimization1 = 5290,
  kTextSummaryOptimization2 = 5291,
  kTextSummaryUnsolicited = 5301,  // port, protocol
  kTextUnsolicitedMode = 5302,
  kTextSummaryEncapsulation = 5313,  // IP address, port, protocol, connect time-out
};

// The duplicate-template event of the wizard's page check; the argument is the template ID.
inline constexpr const WCHAR* kDuplicateWizardPageEvent = u"Duplicate channel wizard page ID %d detected.";

}  // namespace nx::ui::channels
