// CTapiManager: the line messages (call states, replies, line closed, re-initialisation) and
// the report of the connected call's port.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/tapi/comm_config.h"
#include "platform/win/last_error.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/modem/tapi_manager_impl.h"
#include "server/model/records/section_lock.h"

using nx::model::kDataModemClass;
using nx::model::LogTapiMessage;
using nx::model::LogTapiText;
using nx::model::SectionLock;
using nx::model::VariableStructure;
namespace text = nx::model::tapi_text;

namespace {

// Turns the telephony service's line messages into state and event changes of the manager's lines.
// LineCallback finds the installed manager and takes its lock, and OnLineMessage picks the line by
// device ID and hands call states, replies and closures to their handlers. Dialing, dropping and
// answering are asynchronous: a request leaves the line in a waiting state and a later reply or
// call state moves it on, so line.state and line.call decide what a message means. Once a call is
// connected, its port is stored in the line and the port's settings are logged.
constexpr DWORD kDeviceIDSize = 280;
constexpr DWORD kCallInfoSize = 296;
// Modem provider data shorter than this holds no negotiated settings.
constexpr DWORD kShortestModemSettings = 48;

// A failure of the port report: the report is left out.
struct PortReportFailure {
  DWORD error;
};

// Asks twice: the first call has no buffer and only gives the size. The result is never shorter
// than COMMCONFIG, which LogPortReport relies on when it copies that structure out.
std::vector<BYTE> ReadCommConfig(HANDLE port) {
  DWORD size = 0;
  if (!GetCommConfig(port, nullptr, &size) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    throw PortReportFailure{GetLastError()};
  }
  std::vector<BYTE> bytes(std::max<DWORD>(size, sizeof(COMMCONFIG)));
  size = static_cast<DWORD>(bytes.size());
  if (!GetCommConfig(port, reinterpret_cast<COMMCONFIG*>(bytes.data()), &size)) throw PortReportFailure{GetLastError()};
  return bytes;
}

WCHAR ParityLetter(BYTE parity) {
  switch (parity) {
    case NOPARITY:
      return u'N';
    case ODDPARITY:
      return u'O';
    case EVENPARITY:
      return u'E';
    case MARKPARITY:
      return u'M';
    default:
      return u'U';
  }
}

CString ModemSettingsText(const MODEMSETTINGS& modem) {
  CString report;
  report.Format(nx::model::host::ServerText(text::kTextPortRate), static_cast<int>(modem.dwNegotiatedDCERate));
  struct Option {
    DWORD bit;
    UINT textID;
  };
  static constexpr Option kOptions[] = {{MDM_COMPRESSION, text::kTextCompression},
                                        {MDM_ERROR_CONTROL, text::kTextErrorControl},
                                        {MDM_FLOWCONTROL_HARD, text::kTextHardwareFlow},
                                        {MDM_FLOWCONTROL_SOFT, text::kTextSoftwareFlow},
                                        {MDM_FORCED_EC, text::kTextForcedErrorControl}};
  for (const Option& option : kOptions) {
    if ((modem.dwNegotiatedModemOptions & option.bit) != 0) report += nx::model::host::ServerText(option.textID);
  }
  return report;
}

}  // namespace

void CTapiManager::Impl::LineCallback(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                                      DWORD_PTR param2, DWORD_PTR param3) {
  CTapiManager* owner = s_initialized.load();
  if (owner == nullptr) return;
  SectionLock lock(owner->m_lock);
  // Read again under the lock, because the manager may have been withdrawn or replaced while this
  // thread waited for it.
  if (s_initialized.load() != owner) return;
  owner->m_impl->OnLineMessage(device, message, instance, param1, param2, param3, *owner);
}

void CTapiManager::Impl::OnLineMessage(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                                       DWORD_PTR param2, DWORD_PTR param3, CTapiManager& owner) {
  if (message == LINE_LINEDEVSTATE) {
    // This message concerns the whole application, so it is handled before the instance is taken
    // for a device ID. Other device state changes are ignored.
    if ((param1 & LINEDEVSTATE_REINIT) == 0) return;
    LogTapiMessage(text::kMsgReinitialize);
    Shutdown();
    Initialize(owner);
    return;
  }
  // The instance of the other messages is the line's device ID.
  if (instance >= lines.size()) return;
  Line& line = lines[instance];
  if (line.line == 0) return;
  switch (message) {
    case LINE_CALLSTATE:
      return OnCallState(line, device, static_cast<DWORD>(param1), static_cast<DWORD>(param2),
                         static_cast<DWORD>(param3));
    case LINE_CLOSE:
      return OnLineClosed(line);
    case LINE_REPLY:
      return OnReply(line, static_cast<LONG>(param2));
    default:
      return;
  }
}

void CTapiManager::Impl::OnCallState(Line& line, HCALL call, DWORD callState, DWORD mode, DWORD privilege) {
  // An offered call is new, so its handle cannot match line.call yet; the check below would
  // discard it.
  if (callState == LINECALLSTATE_OFFERING) return OnOffering(line, call, privilege);
  if (call != line.call) return;  // a call the line has given up
  switch (callState) {
    case LINECALLSTATE_DIALING:
      return SetState(line, kStateDialing);
    case LINECALLSTATE_BUSY:
      return SetState(line, kStateBusy);
    case LINECALLSTATE_CONNECTED:
      return OnConnected(line);
    case LINECALLSTATE_DISCONNECTED:
      return OnDisconnected(line, mode);
    default:
      return;
  }
}

void CTapiManager::Impl::OnReply(Line& line, LONG result) {
  // The reply's request ID is not passed in; the line's state tells which request was answered.
  switch (line.state) {
    case kStateCalling:
      if (result == 0) {
        SetState(line, kStateDialing);
        SetEvent(line, kEventDialing);
        return;
      }
      LogTapiMessage(text::kMsgMakeCallRefused, static_cast<const WCHAR*>(line.name));
      SetEvent(line, kEventRefused);
      line.call = 0;
      return SetState(line, kStateOpen);
    case kStateDropping:
    case kStateClosePending: {
      // A refused drop or a failed release leaves the line waiting with its call. Otherwise the
      // call's handle is given back before the line's, and a line that was to be closed goes on to
      // ClosedHere instead of Open.
      if (result != 0 || lineDeallocateCall(line.call) != 0) return;
      line.call = 0;
      if (line.state == kStateDropping) return SetState(line, kStateOpen);
      lineClose(line.line);
      return ClosedHere(line);
    }
    case kStateAnswering:
      // Success changes nothing here: the connected call state that follows brings the line to
      // Connected.
      if (result == 0) return;
      line.call = 0;
      return SetState(line, kStateOpen);
    default:
      return;
  }
}

void CTapiManager::Impl::OnOffering(Line& line, HCALL call, DWORD privilege) {
  LogTapiMessage(text::kMsgIncomingCall, static_cast<const WCHAR*>(line.name));
  SetEvent(line, kEventOffering);
  const bool answers = line.answerMode == kDialAndAnswer || line.answerMode == kAnswerOnly;
  if (line.call == 0 && answers && privilege == LINECALLPRIVILEGE_OWNER) {
    // Stored before answering so that the call's own messages pass the handle check in
    // OnCallState; taken back when lineAnswer gives no positive request ID.
    line.call = call;
    line.problemReported = false;
    if (lineAnswer(call, nullptr, 0) > 0) return SetState(line, kStateAnswering);
    line.call = 0;
  }
  // Reached by an offer that was not answered. For a second call during a conversation the offered
  // handle is released and the event becomes Ended, while the state and line.call stay.
  lineDeallocateCall(call);
  // A second call leaves the line's own call as it is.
  if (line.call == 0) SetState(line, kStateOpen);
  SetEvent(line, kEventEnded);
}

void CTapiManager::Impl::OnConnected(Line& line) {
  VariableStructure<VARSTRING> deviceID(kDeviceIDSize);
  if (lineGetIDW(line.line, 0, line.call, LINECALLSELECT_CALL, deviceID.Get(), kDataModemClass) != 0) return;
  const VARSTRING& id = *deviceID.Get();
  HANDLE port = nullptr;
  // The port handle must lie whole between the fixed part and the buffer's end: an 8-byte handle
  // at offset 24 ends at 32, well within 280.
  if (id.dwStringSize < sizeof port || id.dwStringOffset < sizeof(VARSTRING) ||
      id.dwStringOffset + id.dwStringSize > kDeviceIDSize) {
    return;
  }
  std::memcpy(&port, deviceID.Bytes() + id.dwStringOffset, sizeof port);
  if (port == nullptr) return;
  // Set before the state, so whoever acts on Connected finds the port.
  line.port = port;
  SetState(line, kStateConnected);
  SetEvent(line, kEventConnected);
  VariableStructure<LINECALLINFO> info(kCallInfoSize);
  if (lineGetCallInfoW(line.call, info.Get()) == 0) {
    LogTapiMessage(text::kMsgCallInfo, static_cast<const WCHAR*>(line.name), static_cast<int>(info.Get()->dwRate));
  } else {
    LogTapiMessage(text::kMsgCallInfoUnavailable, static_cast<const WCHAR*>(line.name));
  }
  try {
    LogPortReport(port);
  } catch (const PortReportFailure&) {
    // Without its settings the port is reported no further.
  }
}

void CTapiManager::Impl::OnDisconnected(Line& line, DWORD mode) {
  if (line.state == kStateDialing) {
    // Dropped without an event, because the outcome below supplies it: a busy mode gives
    // kEventBusy, and a mode missing from the table gives kEventDisconnected.
    Drop(line, kEventNone);
    struct Outcome {
      DWORD mode;
      DWORD event;
      UINT message;
    };
    static constexpr Outcome kOutcomes[] = {
        {LINEDISCONNECTMODE_BADADDRESS, kEventBadAddress, text::kMsgBadAddress},
        {LINEDISCONNECTMODE_BUSY, kEventBusy, text::kMsgBusy},
        {LINEDISCONNECTMODE_NOANSWER, kEventNoAnswer, text::kMsgNoAnswer},
        {LINEDISCONNECTMODE_NODIALTONE, kEventNoDialTone, text::kMsgNoDialTone},
    };
    Outcome outcome{mode, kEventDisconnected, text::kMsgDisconnectedOther};
    for (const Outcome& known : kOutcomes) {
      if (known.mode == mode) outcome = known;
    }
    SetEvent(line, outcome.event);
    LogTapiMessage(outcome.message, static_cast<const WCHAR*>(line.name));
  } else if (line.state != kStateDropping && line.state != kStateClosePending) {
    // The far end ended a call that was not being dialed. If the call cannot be dropped, the line
    // is closed instead. A call already being dropped from this side gets only the call-ended
    // message.
    if (!Drop(line, kEventDisconnected)) Close(line);
    LogTapiMessage(text::kMsgRemoteHangUp, static_cast<const WCHAR*>(line.name));
  }
  LogTapiMessage(text::kMsgCallEnded, static_cast<const WCHAR*>(line.name));
}

void CTapiManager::Impl::OnLineClosed(Line& line) {
  SetEvent(line, kEventLineFailed);
  // The flag keeps a problem already reported from being logged twice; OnOffering clears it before
  // it answers.
  if (!line.problemReported) {
    LogTapiMessage(text::kMsgLineFailure, static_cast<const WCHAR*>(line.name));
    line.problemReported = true;
  }
  // The provider's handle goes back with the line.
  lineClose(line.line);
  ClosedHere(line);
}

void CTapiManager::Impl::LogPortReport(HANDLE port) {
  const std::vector<BYTE> bytes = ReadCommConfig(port);
  COMMCONFIG config;
  std::memcpy(&config, bytes.data(), sizeof config);
  CString report;
  // The sum may wrap, hence the check that the end is not before the offset: offset 0xFFFFFFF0 and
  // size 48 give an end of 32, which would pass the length check alone.
  const DWORD providerEnd = config.dwProviderOffset + config.dwProviderSize;
  if (config.dwProviderSubType == PST_MODEM && config.dwProviderSize >= kShortestModemSettings &&
      config.dwProviderOffset >= sizeof(COMMCONFIG) && providerEnd <= bytes.size() &&
      providerEnd >= config.dwProviderOffset) {
    MODEMSETTINGS modem;
    std::memcpy(&modem, bytes.data() + config.dwProviderOffset, sizeof modem);
    report = ModemSettingsText(modem);
  } else {
    report = nx::model::host::ServerText(text::kTextNoModemSettings);
  }
  report += nx::model::host::ServerText(text::kTextPortSettings);
  report.AppendFormat(u"%d, %c, %d, %d", static_cast<int>(config.dcb.BaudRate), ParityLetter(config.dcb.Parity),
                      static_cast<int>(config.dcb.ByteSize), config.dcb.StopBits == ONESTOPBIT ? 1 : 2);
  LogTapiText(report);
}
