// CTapiManager: its life (initialisation, enumeration of the lines, shut-down), the line
// queries, the state and event names and the event log.
#include "server/model/modem/tapi_manager.h"

#include <cstdarg>

#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/modem/tapi_manager_impl.h"
#include "server/model/records/section_lock.h"

using nx::model::SectionLock;
namespace text = nx::model::tapi_text;

namespace {

constexpr const WCHAR* kLogSource = u"TAPI Mgr.";
constexpr int kLongestLogText = 512;
constexpr DWORD kDevCapsSize = 240;

// The line states in the order of their names (IDs 7001 on).
constexpr DWORD kStatesByName[] = {CTapiManager::kStateClosed,       CTapiManager::kStateOpen,
                                   CTapiManager::kStateCalling,      CTapiManager::kStateDialing,
                                   CTapiManager::kStateAnswering,    CTapiManager::kStateConnected,
                                   CTapiManager::kStateBusy,         CTapiManager::kStateDropping,
                                   CTapiManager::kStateClosePending, CTapiManager::kStateHangingUp};

std::atomic<CTapiManager*> g_installed{nullptr};

CString CutForLog(const CString& text) {
  return text.GetLength() > kLongestLogText ? text.Left(kLongestLogText) : text;
}

}  // namespace

std::atomic<CTapiManager*> CTapiManager::Impl::s_initialized{nullptr};

namespace nx::model {

void LogTapiMessage(UINT messageId, ...) {
  CString message;
  if (const std::optional<CString> format = nx::model::host::LoadServerText(messageId)) {
    va_list args;
    va_start(args, messageId);
    message.FormatV(*format, args);
    va_end(args);
  }
  nx::model::host::Log().AddEvent(nx::model::host::EventTypeOfMessage(messageId), CutForLog(message), kLogSource);
}

void LogTapiText(const CString& message) {
  nx::model::host::Log().AddEvent(nx::model::host::kEventInformation, CutForLog(message), kLogSource);
}

}  // namespace nx::model

CTapiManager::CTapiManager() : m_impl(std::make_unique<Impl>()) {}

CTapiManager::~CTapiManager() {
  SectionLock lock(m_lock);
  m_impl->Shutdown();
  CTapiManager* self = this;
  g_installed.compare_exchange_strong(self, nullptr);
}

CTapiManager* CTapiManager::Instance() { return g_installed.load(); }

CTapiManager* CTapiManager::Install(CTapiManager* manager) { return g_installed.exchange(manager); }

LONG CTapiManager::Initialize() {
  SectionLock lock(m_lock);
  return m_impl->Initialize(*this);
}

LONG CTapiManager::Reinitialize() {
  SectionLock lock(m_lock);
  m_impl->Shutdown();
  return m_impl->Initialize(*this);
}

DWORD CTapiManager::GetLineCount() {
  SectionLock lock(m_lock);
  return m_impl->lineCount;
}

DWORD CTapiManager::GetUsableLineCount() {
  SectionLock lock(m_lock);
  return m_impl->usableCount;
}

DWORD CTapiManager::GetLineID(DWORD index) {
  SectionLock lock(m_lock);
  return index < m_impl->lines.size() ? m_impl->lines[index].lineID : kNoLine;
}

CString CTapiManager::GetLineName(DWORD lineID) {
  SectionLock lock(m_lock);
  const Line* line = m_impl->Find(lineID);
  return line != nullptr ? line->name : CString();
}

int CTapiManager::FindLineIndex(DWORD lineID) {
  SectionLock lock(m_lock);
  const Line* line = m_impl->Find(lineID);
  return line != nullptr ? static_cast<int>(line - m_impl->lines.data()) : -1;
}

CString CTapiManager::GetStateText(DWORD state) {
  SectionLock lock(m_lock);
  m_impl->LoadTexts();
  for (std::size_t i = 0; i < std::size(kStatesByName); ++i) {
    if (kStatesByName[i] == state) return m_impl->stateNames[i + 1];
  }
  return CString();
}

CString CTapiManager::GetEventText(DWORD event) {
  SectionLock lock(m_lock);
  m_impl->LoadTexts();
  return event >= 1 && event <= 14 ? m_impl->eventNames[event] : CString();
}

DWORD CTapiManager::GetLineState(DWORD lineID) {
  SectionLock lock(m_lock);
  const Line* line = m_impl->Find(lineID);
  return line != nullptr ? line->state : 0;
}

DWORD CTapiManager::GetLineEvent(DWORD lineID) {
  SectionLock lock(m_lock);
  const Line* line = m_impl->Find(lineID);
  return line != nullptr ? line->event : 0;
}

// ---- the working state ----

void CTapiManager::Impl::LoadTexts() {
  if (textsLoaded) return;
  // Index 0 is neither a state nor an event.
  stateNames.assign(1, CString());
  for (UINT id = text::kFirstStateName; id <= text::kLastStateName; ++id)
    stateNames.push_back(nx::model::host::ServerText(id));
  eventNames.assign(1, CString());
  for (UINT id = text::kFirstEventName; id <= text::kLastEventName; ++id)
    eventNames.push_back(nx::model::host::ServerText(id));
  textsLoaded = true;
}

LONG CTapiManager::Impl::Initialize(CTapiManager& owner) {
  if (app != 0) Shutdown();
  LoadTexts();
  DWORD count = 0;
  const LONG result = lineInitialize(&app, nx::model::host::App().GetInstanceHandle(), LineCallback, nullptr, &count);
  if (result != 0) {
    app = 0;
    nx::model::LogTapiMessage(text::kMsgInitializeFailed);
    return result;
  }
  s_initialized = &owner;
  lineCount = count;
  usableCount = 0;
  lines.assign(count, Line{});
  for (DWORD device = 0; device < count; ++device) {
    lines[device].deviceID = device;
    EnumerateLine(lines[device]);
  }
  return 0;
}

void CTapiManager::Impl::EnumerateLine(Line& line) {
  DWORD version = 0;
  LINEEXTENSIONID extension{};
  if (lineNegotiateAPIVersion(app, line.deviceID, kTapiVersion14, kTapiVersion14, &version, &extension) != 0) return;
  nx::model::VariableStructure<LINEDEVCAPS> buffer(kDevCapsSize);
  if (lineGetDevCapsW(app, line.deviceID, version, 0, buffer.Get()) != 0) return;
  if (buffer.Get()->dwNeededSize > kDevCapsSize) {
    buffer = nx::model::VariableStructure<LINEDEVCAPS>(buffer.Get()->dwNeededSize);
    if (lineGetDevCapsW(app, line.deviceID, version, 0, buffer.Get()) != 0) return;
  }
  const LINEDEVCAPS* caps = buffer.Get();
  const bool usable =
      (caps->dwBearerModes & LINEBEARERMODE_VOICE) != 0 && (caps->dwMediaModes & LINEMEDIAMODE_DATAMODEM) != 0 &&
      (caps->dwLineFeatures & LINEFEATURE_MAKECALL) != 0 && (caps->dwAddressModes & LINEADDRESSMODE_ADDRESSID) != 0;
  if (!usable) return;
  // The name, when it lies inside what was filled in.
  const DWORD nameEnd = caps->dwLineNameOffset + caps->dwLineNameSize;
  if (caps->dwLineNameSize != 0 && caps->dwLineNameOffset >= sizeof(LINEDEVCAPS) && nameEnd <= caps->dwTotalSize &&
      nameEnd >= caps->dwLineNameOffset && caps->dwLineNameOffset % sizeof(WCHAR) == 0) {
    const auto* name = reinterpret_cast<const WCHAR*>(buffer.Bytes() + caps->dwLineNameOffset);
    std::u16string text(name, caps->dwLineNameSize / sizeof(WCHAR));
    text.resize(std::u16string_view(text.c_str()).size());
    line.name = CString(text.c_str());
  }
  line.lineID = caps->dwPermanentLineID;
  line.apiVersion = version;
  line.state = kStateClosed;
  ++usableCount;
}

void CTapiManager::Impl::Shutdown() {
  for (Line& line : lines) {
    if (line.state >= kStateOpen) Close(line);
  }
  // Lines still waiting for a drop go with the telephony layer; their channels are told.
  for (Line& line : lines) {
    if (line.line != 0) ClosedHere(line);
  }
  if (app != 0) lineShutdown(app);
  app = 0;
  lineCount = 0;
  usableCount = 0;
  lines.clear();
  s_initialized = nullptr;
}

CTapiManager::Line* CTapiManager::Impl::Find(DWORD lineID) {
  if (lineID == kNoLine) return nullptr;
  for (Line& line : lines) {
    if (line.lineID == lineID) return &line;
  }
  return nullptr;
}

void CTapiManager::Impl::SetState(Line& line, DWORD state) {
  if (line.state == state) return;
  const DWORD previous = line.state;
  line.state = state;
  Notify(line, [&](CChannel& channel) { channel.OnModemStatusChanged(static_cast<LONG>(state)); });
  if (state == kStateDialing) {
    Notify(line, [](CChannel& channel) { channel.OnModemDialStateChanged(true); });
  } else if (previous == kStateDialing) {
    Notify(line, [](CChannel& channel) { channel.OnModemDialStateChanged(false); });
  }
  if (state == kStateHangingUp) {
    Notify(line, [](CChannel& channel) { channel.OnModemHangupStateChanged(true); });
  } else if (state == kStateOpen || state == kStateClosed) {
    Notify(line, [](CChannel& channel) { channel.OnModemHangupStateChanged(false); });
  }
}

void CTapiManager::Impl::SetEvent(Line& line, DWORD event) {
  if (line.event == event) return;
  line.event = event;
  Notify(line, [&](CChannel& channel) { channel.OnModemEventChanged(static_cast<LONG>(event)); });
}
