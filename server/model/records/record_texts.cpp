#include "server/model/records/record_texts.h"

#include <map>

#include "platform/resources/string_table.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::model {
namespace {

constexpr resources::StringEntry kStrings[] = {
    {kEvtSystemTagWriteRefused, u"The current user may not write system tags: the write was refused."},
    {kEvtDeviceDemoted, u"Device '%s' has been auto-demoted."},
    {kEvtDeviceEnabledByTag, u"Data collection is %s on device '%s' by a write to its system tag."},
    {kEvtDeviceSimulation, u"Simulation mode is %s on device '%s'."},
    {kEvtDeviceAutoDemotion, u"Auto-demotion is %s on device '%s'."},
    {kEvtDeviceEnabled, u"Data collection is %s on device '%s'."},
    {kEvtDeviceNoLongerDemoted, u"Device '%s' is no longer demoted."},
    {kTextDefaultAdapter, u"Default"},
    {kTextEnabled, u"Enabled"},
    {kTextDisabled, u"Disabled"},
    {kTextDeviceIdDescription, u"The device ID, as the device's model writes it"},
    {kTextIPAddressDescription, u"nnn.nnn.nnn.nnn"},
    {kTextAdapterListDescription, u"The names of the network adapters, separated by ';'"},
    {kTagDial, u"_Dial"},
    {kTagHangUp, u"_Hangup"},
    {kTagLineStateCode, u"_ModemStatus"},
    {kTagLineStateText, u"_ModemStatusText"},
    {kTagPhoneNumber, u"_PhoneNumber"},
    {kTagDialedNumber, u"_DialedNumber"},
    {kTagAnswerMode, u"_AnswerMode"},
    {kTagLineEventCode, u"_LineEvent"},
    {kTagLineEventText, u"_LineEventText"},
    {kGroupPhoneBook, u"_PhoneBook"},
    {kGroupModem, u"_Modem"},
    {kGroupStatistics, u"_Statistics"},
    {kGroupModelTags, u"_ModelTags"},
    {kGroupSystem, u"_System"},
    {kTagGoodReads, u"_SuccessfulReads"},
    {kTagGoodWrites, u"_SuccessfulWrites"},
    {kTagFailedReads, u"_FailedReads"},
    {kTagFailedWrites, u"_FailedWrites"},
    {kGroupHints, u"_Hints"},
    {kTagError, u"_Error"},
    {kTagEnabled, u"_Enabled"},
    {kTagResetStatistics, u"_Reset"},
    {kTagBytesReceived, u"_RxBytes"},
    {kTagBytesSent, u"_TxBytes"},
    {kTagSimulated, u"_Simulated"},
    {kTagGenerateTags, u"_AutoCreateTags"},
    {kTagDeviceId, u"_DeviceId"},
    {kTagConnectTimeout, u"_ConnectTimeout"},
    {kTagRequestTimeout, u"_RequestTimeout"},
    {kTagAttempts, u"_RequestAttempts"},
    {kTagEncapsulationIP, u"_EncapsulationIp"},
    {kTagEncapsulationPort, u"_EncapsulationPort"},
    {kTagEncapsulationProtocol, u"_EncapsulationProtocol"},
    {kTagDiagnostics, u"_EnableDiagnostics"},
    {kTagComPort, u"_ComPort"},
    {kTagBaudRate, u"_BaudRate"},
    {kTagDataBits, u"_DataBits"},
    {kTagParity, u"_Parity"},
    {kTagStopBits, u"_StopBits"},
    {kTagFlowControl, u"_FlowControl"},
    {kTagReportCommErrors, u"_ReportCommErrors"},
    {kTagRtsRaise, u"_RtsLineRaise"},
    {kTagRtsDrop, u"_RtsLineDrop"},
    {kTagRtsWait, u"_RtsPollDelay"},
    {kTagNetworkAdapter, u"_NetworkAdapter"},
    {kTagNetworkAdapterList, u"_AvailableNetworkAdapters"},
    {kTagMaxConsecutiveWrites, u"_WriteOptimizationDutyCycle"},
    {kTagUnsolicitedPort, u"_UnsolicitedPort"},
    {kTagUnsolicitedProtocol, u"_UnsolicitedProtocol"},
    {kTagAutoDemotionEnabled, u"_AutoDemotionEnabled"},
    {kTagDemoteAfter, u"_AutoDemotedFailureCount"},
    {kTagDemoteFor, u"_AutoDemotionPeriodMs"},
    {kTagDiscardWrites, u"_AutoDemotionDiscardWrites"},
    {kTagDemoted, u"_AutoDemoted"},
    {kTagInterRequestDelay, u"_InterRequestDelay"},
    {kTagNoError, u"_NoError"},
    {kTagEncapsulationConnectTimeout, u"_EncapsulationConnectTimeout"},
};
const resources::StringTableRegistrar kStringTable{kStrings};

bool IsInternalName(UINT id) { return id >= kTagDial && id <= kTagEncapsulationConnectTimeout; }

std::map<UINT, CString> LoadInternalNames() {
  std::map<UINT, CString> names;
  for (const resources::StringEntry& entry : kStrings) {
    if (IsInternalName(entry.id)) names.emplace(entry.id, RecordText(entry.id));
  }
  return names;
}

}  // namespace

CString RecordText(UINT id) {
  // The texts of this table join the server's message table; keep the table linked wherever
  // texts are read.
  static_cast<void>(kStringTable);
  return host::ServerText(id);
}

const CString& InternalName(UINT id) {
  static const std::map<UINT, CString> names = LoadInternalNames();
  return names.at(id);
}

CString SwitchText(bool on) {
  CString text = RecordText(on ? kTextEnabled : kTextDisabled);
  text.MakeLower();
  return text;
}

}  // namespace nx::model
