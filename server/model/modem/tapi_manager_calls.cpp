// CTapiManager: opening and closing lines, dialling, answer modes, hanging up and the port of
// the connected call.
#include <optional>
#include <string>

#include "platform/tapi/comm_config.h"
#include "server/model/modem/tapi_manager_impl.h"
#include "server/model/records/section_lock.h"

using nx::model::LogTapiMessage;
using nx::model::SectionLock;
using nx::model::VariableStructure;
namespace text = nx::model::tapi_text;

namespace {

constexpr std::size_t kLongestNumber = 511;
constexpr DWORD kLongestDialable = 512;
constexpr DWORD kAddressStatusSize = 64;
constexpr DWORD kTranslateOutputSize = 40;
constexpr DWORD kCallParamsSize = 624;
constexpr DWORD kCallStatusSize = 36;

// The dialable form of the number, or nothing when it cannot be dialled.
std::optional<std::u16string> Translate(HLINEAPP app, const CTapiManager::Line& line, const WCHAR* number) {
  const std::u16string address = std::u16string(number).substr(0, kLongestNumber);
  VariableStructure<LINETRANSLATEOUTPUT> output(kTranslateOutputSize);
  if (lineTranslateAddressW(app, line.deviceID, line.apiVersion, address.c_str(), 0, 0, output.Get()) != 0) {
    return std::nullopt;
  }
  const DWORD needed = output.Get()->dwNeededSize;
  if (needed > kTranslateOutputSize) {
    output = VariableStructure<LINETRANSLATEOUTPUT>(needed);
    if (lineTranslateAddressW(app, line.deviceID, line.apiVersion, address.c_str(), 0, 0, output.Get()) != 0) {
      return std::nullopt;
    }
  }
  const LINETRANSLATEOUTPUT& result = *output.Get();
  const DWORD end = result.dwDialableStringOffset + result.dwDialableStringSize;
  if (result.dwDialableStringSize >= kLongestDialable || end > result.dwTotalSize ||
      result.dwDialableStringOffset < sizeof(LINETRANSLATEOUTPUT)) {
    return std::nullopt;
  }
  const auto* dialable = reinterpret_cast<const WCHAR*>(output.Bytes() + result.dwDialableStringOffset);
  std::u16string text(dialable, result.dwDialableStringSize / sizeof(WCHAR));
  text.resize(std::u16string_view(text.c_str()).size());
  return text;
}

}  // namespace

// ---- operations ----

bool CTapiManager::OpenLine(DWORD lineID, CChannel* channel) {
  SectionLock lock(m_lock);
  Line* line = m_impl->Find(lineID);
  return line != nullptr && m_impl->Open(*line, channel);
}

bool CTapiManager::CloseLine(DWORD lineID) {
  SectionLock lock(m_lock);
  Line* line = m_impl->Find(lineID);
  return line != nullptr && m_impl->Close(*line);
}

void CTapiManager::ForgetChannel(CChannel* channel) {
  SectionLock lock(m_lock);
  for (Line& line : m_impl->lines) {
    if (channel == nullptr || line.channel != channel) continue;
    line.channel = nullptr;
    m_impl->Close(line);
  }
}

HANDLE CTapiManager::GetCommHandle(DWORD lineID) {
  SectionLock lock(m_lock);
  const Line* line = m_impl->Find(lineID);
  return line != nullptr && line->state == kStateConnected ? line->port : NoPort();
}

bool CTapiManager::SetAnswerMode(DWORD lineID, LONG mode) {
  SectionLock lock(m_lock);
  Line* line = m_impl->Find(lineID);
  if (line == nullptr || mode < kDialAndAnswer || mode > kAnswerOnly) return false;
  line->answerMode = mode;
  return true;
}

bool CTapiManager::MakeCall(DWORD lineID, const WCHAR* number) {
  SectionLock lock(m_lock);
  Line* line = m_impl->Find(lineID);
  return line != nullptr && number != nullptr && m_impl->MakeCall(*line, number);
}

bool CTapiManager::HangUp(DWORD lineID) {
  SectionLock lock(m_lock);
  Line* line = m_impl->Find(lineID);
  return line != nullptr && m_impl->Drop(*line, kEventEnded);
}

// ---- steps ----

bool CTapiManager::Impl::Open(Line& line, CChannel* channel) {
  if (line.line != 0 && !Close(line)) return false;
  HLINE handle = 0;
  const LONG result = lineOpenW(app, line.deviceID, &handle, line.apiVersion, 0, line.deviceID, LINECALLPRIVILEGE_OWNER,
                                LINEMEDIAMODE_DATAMODEM, nullptr);
  if (result != 0) {
    LogTapiMessage(text::kMsgOpenFailed, static_cast<const WCHAR*>(line.name), result);
    return false;
  }
  line.line = handle;
  line.channel = channel;
  Notify(line, [&](CChannel& owner) { owner.OnModemLineChanged(line.lineID); });
  SetState(line, kStateOpen);
  SetEvent(line, kEventOpened);
  if (!line.problemReported) LogTapiMessage(text::kMsgLineOpened, static_cast<const WCHAR*>(line.name));
  return true;
}

bool CTapiManager::Impl::Close(Line& line) {
  if (line.line == 0 || line.state == kStateClosePending) return true;
  Drop(line, kEventNone);
  if (line.state == kStateDropping) {
    // The line closes when the drop is answered.
    SetEvent(line, kEventClosed);
    SetState(line, kStateClosePending);
    line.problemReported = false;
    return true;
  }
  if (lineClose(line.line) != 0) return false;
  ClosedHere(line);
  line.problemReported = false;
  return true;
}

bool CTapiManager::Impl::Drop(Line& line, DWORD event) {
  if (line.line == 0 || line.state == kStateOpen || line.state == kStateCalling) return false;
  if (line.state == kStateDropping || line.state == kStateClosePending) return true;
  const DWORD previous = line.state;
  if (event != kEventNone && line.state >= kStateOpen) SetEvent(line, event);
  SetState(line, kStateHangingUp);
  if (line.port != NoPort()) {
    SetCommMask(line.port, 0);
    CloseCommHandle(line.port);
    line.port = NoPort();
    LogTapiMessage(text::kMsgCallEnded, static_cast<const WCHAR*>(line.name));
  }
  if (line.call == 0) {
    SetState(line, kStateOpen);
    return true;
  }
  VariableStructure<LINECALLSTATUS> status(kCallStatusSize);
  if (lineGetCallStatus(line.call, status.Get()) != 0) return false;
  if (status.Get()->dwCallState != LINECALLSTATE_IDLE) {
    if (previous == kStateDialing || previous == kStateCalling) {
      LogTapiMessage(text::kMsgDroppingCall, static_cast<const WCHAR*>(line.name));
    }
    if (lineDrop(line.call, nullptr, 0) <= 0) return false;
    SetState(line, kStateDropping);
    return true;
  }
  if (lineDeallocateCall(line.call) != 0) return false;
  line.call = 0;
  SetState(line, kStateOpen);
  return true;
}

void CTapiManager::Impl::ClosedHere(Line& line) {
  line.line = 0;
  line.call = 0;
  if (line.port != NoPort()) {
    CloseCommHandle(line.port);
    line.port = NoPort();
  }
  if (!line.problemReported) LogTapiMessage(text::kMsgLineClosed, static_cast<const WCHAR*>(line.name));
  if (line.event != kEventLineFailed) SetEvent(line, kEventClosed);
  SetState(line, kStateClosed);
  Notify(line, [](CChannel& owner) { owner.OnModemLineChanged(kNoLine); });
  line.channel = nullptr;
}

bool CTapiManager::Impl::MakeCall(Line& line, const WCHAR* number) {
  if (line.line == 0) return false;
  if (line.answerMode != kDialAndAnswer && line.answerMode != kDialOnly) {
    SetEvent(line, kEventRefused);
    return false;
  }
  VariableStructure<LINEADDRESSSTATUS> status(kAddressStatusSize);
  if (lineGetAddressStatusW(line.line, 0, status.Get()) != 0) {
    line.line = 0;
    line.call = 0;
    SetState(line, kStateOpen);
    SetEvent(line, kEventLineFailed);
    return false;
  }
  if ((status.Get()->dwAddressFeatures & LINEADDRFEATURE_MAKECALL) == 0) {
    LogTapiMessage(text::kMsgCannotMakeCalls, static_cast<const WCHAR*>(line.name));
    return false;
  }
  const std::optional<std::u16string> dialable = Translate(app, line, number);
  if (!dialable) return false;
  VariableStructure<LINECALLPARAMS> params(kCallParamsSize);
  params.Get()->dwBearerMode = LINEBEARERMODE_VOICE;
  params.Get()->dwMediaMode = LINEMEDIAMODE_DATAMODEM;
  params.Get()->dwCallParamFlags = LINECALLPARAMFLAGS_IDLE;
  params.Get()->dwAddressMode = LINEADDRESSMODE_ADDRESSID;
  if (lineMakeCallW(line.line, &line.call, dialable->c_str(), 0, params.Get()) <= 0) {
    line.call = 0;
    return false;
  }
  SetState(line, kStateCalling);
  SetEvent(line, kEventDialing);
  line.problemReported = false;
  LogTapiMessage(text::kMsgDialing, dialable->c_str(), static_cast<const WCHAR*>(line.name));
  return true;
}
