// CDevice: the internal tags that show the device's state and settings, and the checks of a
// client's write to them.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "common/contract/tag_group.h"
#include "platform/sync/message_queue.h"
#include "server/model/devices/simulated_tag_access.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/ip_address_text.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_services.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"

using nx::model::RecordLock;
namespace model = nx::model;

namespace {

// Tells the main window that a client switched a device on or off (WM_OBJECT_CHANGED).
constexpr UINT kObjectChangedMessage = WM_USER + 302;

// Drivers with this flag (besides automatic tag generation) give devices the generation tag.
constexpr DWORD kGenerationTagFlag = 1u << 12;

// These limits match the range texts that CreateInternalTags gives the same tags ("0-65535",
// "1-30", "100-3600000"). Change both together.
constexpr int kLargestPort = 65535;
constexpr int kFewestDemotionFailures = 1;
constexpr int kMostDemotionFailures = 30;
constexpr int kShortestDemotionMs = 100;
// 3600000 ms is one hour.
constexpr int kLongestDemotionMs = 3600000;

// Both ends belong to the range: with 1 and 30, the values 1 and 30 pass, 0 and 31 do not.
bool InRange(LONG value, int lowest, int highest) { return value >= lowest && value <= highest; }

}  // namespace

// Fills m_internalTagGroup, which must already be set, with the tags that suit the driver's flags.
// Initial values come from the members, so these must have their final values before the call. The
// boolean after the data type says whether clients may write the tag; WriteInternalTag relies on
// it.
void CDevice::CreateInternalTags(CDriver* driver) {
  CTagGroup& group = *m_internalTagGroup;
  const DWORD flags = driver->GetFlags();
  // True for any bit of the mask, so two flags joined with | mean either one.
  const auto has = [flags](DWORD flag) { return (flags & flag) != 0; };

  // Error and NoError are opposites and start as "no error". SetErrorState changes both together,
  // and clients cannot write them.
  model::AddInternalTag(group, model::kTagError, DATATYPE_BOOLEAN, false, model::BoolValue(false));
  model::AddInternalTag(group, model::kTagNoError, DATATYPE_BOOLEAN, false, model::BoolValue(true));
  model::AddInternalTag(group, model::kTagEnabled, DATATYPE_BOOLEAN, true, model::BoolValue(m_enabled));
  model::AddInternalTag(group, model::kTagSimulated, DATATYPE_BOOLEAN, model::SimulatedTagWritesAllowed(),
                        model::BoolValue(m_simulated));
  // Either flag is enough for the generation tag.
  if (has(kDriverFlagAutoTagGeneration | kGenerationTagFlag)) {
    model::AddInternalTag(group, model::kTagGenerateTags, DATATYPE_BOOLEAN, true, model::BoolValue(m_autoTagPending));
  }
  // The driver's first model decides for all devices. A driver without models, or whose first
  // model allows a single device, gets no ID tag.
  CModelInfo* firstModel = driver->GetModelCount() > 0 ? driver->GetModel(0) : nullptr;
  if (firstModel != nullptr && firstModel->GetMaxDevices() > 1) {
    CString id = m_idText;
    // The tag is a string in both cases: a numeric ID of 7 is shown as "7", any other ID type
    // shows m_idText.
    if (firstModel->GetIDType() == CModelInfo::IDTYPE_NUMERIC) id.Format(u"%d", m_numericId);
    model::AddInternalTag(group, model::kTagDeviceId, DATATYPE_STRING, true, model::TextValue(id),
                          model::RecordText(model::kTextDeviceIdDescription));
  }
  // The range texts here are descriptions. A write is checked against the limits of the device's
  // model in WriteTimingTag, which may differ from them.
  if (has(kDriverFlagTiming)) {
    model::AddInternalTag(group, model::kTagRequestTimeout, DATATYPE_LONG, true, model::LongValue(m_requestTimeout),
                          u"100-30000");
    model::AddInternalTag(group, model::kTagAttempts, DATATYPE_LONG, true, model::LongValue(m_attempts), u"1-10");
  }
  // The connect timeout is of use with either flag, so it has its own condition and is not part of
  // the encapsulation block below.
  if (has(kDriverFlagConnectTimeout | kDriverFlagEncapsulation)) {
    model::AddInternalTag(group, model::kTagConnectTimeout, DATATYPE_LONG, true, model::LongValue(m_connectTimeout),
                          u"1-30");
  }
  if (has(kDriverFlagInterRequestDelay)) {
    model::AddInternalTag(group, model::kTagInterRequestDelay, DATATYPE_LONG, true,
                          model::LongValue(m_interRequestDelay), u"0-300000");
  }
  if (has(kDriverFlagEncapsulation)) {
    model::AddInternalTag(group, model::kTagEncapsulationIP, DATATYPE_STRING, true, model::TextValue(m_encapsulationIP),
                          model::RecordText(model::kTextIPAddressDescription));
    model::AddInternalTag(group, model::kTagEncapsulationPort, DATATYPE_LONG, true,
                          model::LongValue(m_encapsulationPort), u"0-65535");
    model::AddInternalTag(group, model::kTagEncapsulationProtocol, DATATYPE_STRING, true,
                          model::ProtocolValue(m_encapsulationProtocol), u"UDP;TCP/IP");
  }
  if (has(kDriverFlagAutoDemotion)) {
    model::AddInternalTag(group, model::kTagAutoDemotionEnabled, DATATYPE_BOOLEAN, true,
                          model::BoolValue(m_demotionEnabled), u"0;1");
    model::AddInternalTag(group, model::kTagDemoteAfter, DATATYPE_LONG, true, model::LongValue(m_demoteAfter), u"1-30");
    model::AddInternalTag(group, model::kTagDemoteFor, DATATYPE_LONG, true, model::LongValue(m_demoteForMs),
                          u"100-3600000");
    model::AddInternalTag(group, model::kTagDiscardWrites, DATATYPE_BOOLEAN, true, model::BoolValue(m_discardWrites),
                          u"0;1");
    // This tag is the demotion state itself: IsDemoted reads its value and no separate member
    // holds it. Without the tag a device never counts as demoted.
    model::AddInternalTag(group, model::kTagDemoted, DATATYPE_BOOLEAN, false, model::BoolValue(false));
  }
}

// ---- client writes ----

int CDevice::WriteInternalTag(CTag* tag, const VARIANT& value) {
  // Checked before anything else, and the one refusal that is logged here.
  if ((model::Records().GetCurrentUserRights() & model::kRightWriteSystemTags) == 0) {
    LogEventById(model::kEvtSystemTagWriteRefused);
    return 0;
  }
  // Only the device's own writable tags: the access of a read-only tag holds here too.
  if (tag == nullptr || tag->GetParent() != m_internalTagGroup || !tag->IsReadWrite()) return 0;
  const CString name(tag->GetName());
  // Tags are told apart by name, compared with the same InternalName texts they were created with.
  const auto is = [&name](UINT nameId) { return name == model::InternalName(nameId); };
  if (is(model::kTagEnabled)) return WriteEnabledTag(value);
  if (is(model::kTagSimulated)) return WriteSimulatedTag(value);
  if (is(model::kTagGenerateTags)) return WriteGenerateTagsTag();
  if (is(model::kTagDeviceId)) return WriteDeviceIdTag(value);
  // The id is passed on so that one handler can serve the whole group of tags.
  for (UINT nameId :
       {model::kTagAttempts, model::kTagRequestTimeout, model::kTagConnectTimeout, model::kTagInterRequestDelay}) {
    if (is(nameId)) return WriteTimingTag(nameId, value);
  }
  for (UINT nameId : {model::kTagEncapsulationIP, model::kTagEncapsulationPort, model::kTagEncapsulationProtocol}) {
    if (is(nameId)) return WriteEncapsulationTag(nameId, value);
  }
  for (UINT nameId :
       {model::kTagAutoDemotionEnabled, model::kTagDemoteAfter, model::kTagDemoteFor, model::kTagDiscardWrites}) {
    if (is(nameId)) return WriteDemotionTag(nameId, value);
  }
  // A writable tag of the group without a handler is refused.
  return 0;
}

// The same change as SetEnabled, but with the event that names a tag write as the cause, and with
// word to the main window.
int CDevice::WriteEnabledTag(const VARIANT& value) {
  const bool enable = model::ToBool(value);
  // Already in that state: accepted, with no message and no event.
  if (!ChangeEnabled(enable)) return 1;
  if (HWND mainWindow = nx::model::host::App().GetMainWindow()) {
    // Posted, not sent, so the writing thread does not wait for the window's thread.
    PostMessageW(mainWindow, kObjectChangedMessage, 0, reinterpret_cast<LPARAM>(this));
  }
  AnnounceEnabledChange(enable, model::kEvtDeviceEnabledByTag);
  return 1;
}

int CDevice::WriteSimulatedTag(const VARIANT& value) {
  SetSimulated(model::ToBool(value));
  return 1;
}

// The value written is not looked at: a write to this tag is itself the request to generate.
int CDevice::WriteGenerateTagsTag() {
  {
    RecordLock lock(*this);
    // Generation is already pending, so the write is accepted without a second request.
    if (m_autoTagPending) return 1;
  }
  CChannel* channel = GetChannel();
  if (channel == nullptr) return 0;
  // Called after the lock's block has ended, so the channel's work does not run under the lock
  // taken here.
  channel->AutoGenerateTagDatabase(this);
  return 1;
}

// The model's ID type decides whether the value is read as a number or as text. The channel then
// judges the new ID, and the setter stores it and updates the tag.
int CDevice::WriteDeviceIdTag(const VARIANT& value) {
  CChannel* channel = GetChannel();
  CModelInfo* modelRecord = FindModelRecord();
  if (channel == nullptr || modelRecord == nullptr) return 0;
  // Held from the comparison to the setter, so that the ID cannot change between the check and the
  // store.
  RecordLock lock(*this);
  if (modelRecord->GetIDType() == CModelInfo::IDTYPE_NUMERIC) {
    const LONG id = model::ToLong(value);
    // Rewriting the current ID is accepted without asking the channel.
    if (id == m_numericId) return 1;
    if (channel->IsDeviceIDValid(this, m_model, id, false) == 0) return 0;
    SetId(id);
    return 1;
  }
  CString id = model::ToText(value);
  if (id == m_idText) return 1;
  if (channel->IsDeviceIDValid(this, m_model, id, false) == 0) return 0;
  SetId(id);
  return 1;
}

// Handles four tags in one shape: the current value is accepted as it is, a new one must lie
// within the model's limits. With limits of 1 and 10, writing 10 is stored and 11 is refused.
int CDevice::WriteTimingTag(UINT nameId, const VARIANT& value) {
  const LONG setting = model::ToLong(value);
  // The connect timeout has meaning on an Ethernet channel alone. This comes before the
  // comparison, so on other channels even the current value is refused.
  if (nameId == model::kTagConnectTimeout) {
    CChannel* channel = GetChannel();
    if (channel == nullptr || !channel->IsUsingEthernet()) return 0;
  }
  CModelInfo* modelRecord = FindModelRecord();
  RecordLock lock(*this);
  switch (nameId) {
    case model::kTagAttempts:
      if (setting == m_attempts) return 1;
      // Without a model record there are no limits to check against, so a new value is refused.
      if (modelRecord == nullptr || !InRange(setting, modelRecord->GetMinAttempts(), modelRecord->GetMaxAttempts())) {
        return 0;
      }
      SetAttempts(setting);
      return 1;
    case model::kTagRequestTimeout:
      if (setting == m_requestTimeout) return 1;
      if (modelRecord == nullptr ||
          !InRange(setting, modelRecord->GetMinRequestTimeout(), modelRecord->GetMaxRequestTimeout())) {
        return 0;
      }
      SetRequestTimeout(setting);
      return 1;
    case model::kTagConnectTimeout:
      if (setting == m_connectTimeout) return 1;
      if (modelRecord == nullptr ||
          !InRange(setting, modelRecord->GetMinConnectTimeout(), modelRecord->GetMaxConnectTimeout())) {
        return 0;
      }
      SetConnectTimeout(setting);
      return 1;
    // The inter-request delay: WriteInternalTag passes four ids and the other three have their own
    // cases.
    default:
      if (setting == m_interRequestDelay) return 1;
      if (modelRecord == nullptr ||
          !InRange(setting, modelRecord->GetMinInterRequestDelayMS(), modelRecord->GetMaxInterRequestDelayMS())) {
        return 0;
      }
      SetInterRequestDelayMS(setting);
      return 1;
  }
}

int CDevice::WriteEncapsulationTag(UINT nameId, const VARIANT& value) {
  CChannel* channel = GetChannel();
  bool encapsulation = false;
  // The wanted answer comes through the pointer; the return value is not used. Without a channel
  // the flag stays false and the write is refused.
  if (channel != nullptr) channel->IsSerial(&encapsulation);
  if (!encapsulation) return 0;
  RecordLock lock(*this);
  switch (nameId) {
    case model::kTagEncapsulationIP: {
      CString address = model::ToText(value);
      if (address == m_encapsulationIP) return 1;
      if (!IsValidIPAddress(address)) return 0;
      SetEncapsulationIP(address);
      return 1;
    }
    case model::kTagEncapsulationPort: {
      const LONG port = model::ToLong(value);
      if (port == m_encapsulationPort) return 1;
      // 0 and 65535 are accepted, -1 and 65536 are not.
      if (!InRange(port, 0, kLargestPort)) return 0;
      SetEncapsulationPort(port);
      return 1;
    }
    // The protocol. Text that TextToProtocol does not know is refused. There is no comparison here
    // because the setter itself ignores an unchanged protocol.
    default: {
      int protocol = 0;
      if (!model::TextToProtocol(model::ToText(value), protocol)) return 0;
      SetEncapsulationProtocol(static_cast<ETHERNET_PROTOCOL>(protocol));
      return 1;
    }
  }
}

// The switch itself can be written at any time. The three settings below accept a new value just
// while auto-demotion is on.
int CDevice::WriteDemotionTag(UINT nameId, const VARIANT& value) {
  if (nameId == model::kTagAutoDemotionEnabled) {
    const bool enable = model::ToBool(value);
    bool changed = false;
    {
      RecordLock lock(*this);
      // Noted before the setter overwrites the member, and under one lock with it, so the event
      // below is logged exactly when this write made the change.
      changed = enable != m_demotionEnabled;
      SetAutoDemotionEnabled(enable);
    }
    if (changed) {
      CString name;
      GetQualifiedName(name);
      LogEventById(model::kEvtDeviceAutoDemotion, static_cast<const WCHAR*>(model::SwitchText(enable)),
                   static_cast<const WCHAR*>(name));
    }
    // Needed when the value did not change, since the setter then returns before it ends a period.
    // After a real change the period is already over and this does nothing.
    if (!enable) StopDemotionIfDemoted();
    return 1;
  }
  RecordLock lock(*this);
  switch (nameId) {
    case model::kTagDemoteAfter: {
      const LONG failures = model::ToLong(value);
      // The current value is accepted even while auto-demotion is off, because this test comes
      // before the one for the switch.
      if (failures == m_demoteAfter) return 1;
      if (!m_demotionEnabled || !InRange(failures, kFewestDemotionFailures, kMostDemotionFailures)) return 0;
      SetAutoDemotionCount(failures);
      return 1;
    }
    case model::kTagDemoteFor: {
      const LONG ms = model::ToLong(value);
      if (ms == m_demoteForMs) return 1;
      // 100 and 3600000 are accepted, 99 and 3600001 are not.
      if (!m_demotionEnabled || !InRange(ms, kShortestDemotionMs, kLongestDemotionMs)) return 0;
      SetAutoDemotionIntervalMS(ms);
      return 1;
    }
    // The discard-writes tag, the last of the four ids that WriteInternalTag passes.
    default: {
      const bool discard = model::ToBool(value);
      if (discard == m_discardWrites) return 1;
      if (!m_demotionEnabled) return 0;
      SetAutoDemotionDiscardWrites(discard);
      return 1;
    }
  }
}
