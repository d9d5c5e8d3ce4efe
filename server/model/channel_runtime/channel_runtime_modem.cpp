// CChannel: the modem line of a started channel (chosen at start, given back at stop) and the
// line manager's notifications, which the modem group's tags show.
#include "common/contract/channel.h"
#include "common/contract/tag_group.h"
#include "server/model/channel_runtime/channel_runtime_texts.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/modem/tapi_manager.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/section_lock.h"

using nx::model::SectionLock;
namespace model = nx::model;

// Ends in one of three ways: the configured line still exists and nothing changes, the channel
// switches to the first line whose configuration can be read, or it gives up its modem altogether.
void CChannel::ChooseModemLine() {
  CTapiManager* lines = CTapiManager::Instance();
  bool switched = false;
  CString lineName;
  if (lines != nullptr) {
    // The manager's lock comes before the channel's modem lock, as in GiveBackModemLine. Taking
    // them in opposite orders on two threads could deadlock.
    SectionLock linesLock(lines->GetLock());
    SectionLock lock(m_modemLock);
    const DWORD configured = m_modemConfig.GetLineID();
    if (configured != CTapiManager::kNoLine && lines->FindLineIndex(configured) != -1) return;
    // Stops at the first success. If index 0 has no line, index 1 throws and index 2 can be read,
    // the line at index 2 is taken.
    for (DWORD index = 0; index < lines->GetLineCount() && !switched; ++index) {
      const DWORD line = lines->GetLineID(index);
      if (line == CTapiManager::kNoLine) continue;
      try {
        switched = lines->GetDevConfig(line, m_modemConfig);
      } catch (const CTapiError&) {
        // A line whose configuration cannot be read is passed over.
      }
      if (switched) lineName = lines->GetLineName(line);
    }
  }
  // Both locks are released by here, so marking the channel modified and logging do not hold up
  // the line manager. The line's name was copied while they were held.
  const CString name(GetName());
  if (switched) {
    SetModified(true);
    LogEventById(model::kEvtModemLineSwitched, static_cast<const WCHAR*>(name), static_cast<const WCHAR*>(lineName));
    return;
  }
  // No line on this computer: the channel leaves its port and its modem.
  _tagCOMPARAMS params;
  // Reads the current parameters first, so that only the port and the modem flag change and the
  // rest is written back as it was.
  GetCommParams(params);
  params.nPort = kPortNone;
  params.dwUseModem = 0;
  SetCommParams(params);
  SetModified(true);
  LogEventById(model::kEvtNoModemLine, static_cast<const WCHAR*>(name));
}

void CChannel::GiveBackModemLine() {
  CTapiManager* lines = CTapiManager::Instance();
  // Locked by hand because there may be no manager. The inner block frees the modem lock before
  // the manager's lock is released below.
  if (lines != nullptr) lines->GetLock().Lock();
  {
    SectionLock lock(m_modemLock);
    if (m_modemLine != kNoModemLine) {
      // A line already marked as closing is not closed a second time. Either way the channel ends
      // up without a line and with the flag cleared.
      if (!m_modemLineClosing) CloseModemLine(m_modemLine);
      m_modemLineClosing = false;
      m_modemLine = kNoModemLine;
    }
  }
  if (lines != nullptr) lines->GetLock().Unlock();
}

// Shows the state twice, as a number and as text. Without a line manager the number is still
// updated and the text becomes empty.
void CChannel::OnModemStatusChanged(LONG state) {
  CTagGroup* modem = m_groups[kModemGroup];
  model::UpdateInternalTag(modem, model::kTagLineStateCode, model::LongValue(state));
  CTapiManager* lines = CTapiManager::Instance();
  const CString text = lines != nullptr ? lines->GetStateText(static_cast<DWORD>(state)) : CString();
  model::UpdateInternalTag(modem, model::kTagLineStateText, model::TextValue(text));
}

// Works as OnModemStatusChanged does, but with the event's tags and the manager's event texts.
void CChannel::OnModemEventChanged(LONG event) {
  CTagGroup* modem = m_groups[kModemGroup];
  model::UpdateInternalTag(modem, model::kTagLineEventCode, model::LongValue(event));
  CTapiManager* lines = CTapiManager::Instance();
  const CString text = lines != nullptr ? lines->GetEventText(static_cast<DWORD>(event)) : CString();
  model::UpdateInternalTag(modem, model::kTagLineEventText, model::TextValue(text));
}

void CChannel::OnModemDialStateChanged(bool dialing) {
  model::UpdateInternalTag(m_groups[kModemGroup], model::kTagDial, model::BoolValue(dialing));
}

void CChannel::OnModemHangupStateChanged(bool hangingUp) {
  model::UpdateInternalTag(m_groups[kModemGroup], model::kTagHangUp, model::BoolValue(hangingUp));
}

// A newly reported line starts with the closing flag cleared; left set from an earlier line, it
// would make GiveBackModemLine skip closing this one.
void CChannel::OnModemLineChanged(DWORD line) {
  SectionLock lock(m_modemLock);
  m_modemLine = line;
  m_modemLineClosing = false;
}
