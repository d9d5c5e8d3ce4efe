#include "drivers/snmp/drv_snmp/channel.h"

#include <algorithm>
#include <stdexcept>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/snmp/drv_snmp/registry.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/snmp/drv_snmp/strings.h"
#include "drivers/snmp/drv_snmp/tag_info.h"
#include "drivers/snmp/drv_snmp/traps.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::snmp {
namespace {

// Requests answered from what the driver holds, per run.
constexpr int kRunBudget = 256;
constexpr std::uint32_t kScanRateFloorTag = 1;
constexpr std::uint32_t kScanRateFloorLockTag = 2;

CSnmpTagInfo* InfoOf(CScanTag* record) { return TagFields<SnmpTagFields>(*record).info; }

bool IsEventCountTag(const CSnmpTagInfo& info) {
  return info.kind == TagKind::Event && info.eventNumber == -1 && info.eventField == -1;
}

// An object-tag value computed from the object's history; false leaves the value as it was.
bool DerivedValue(CScanTag* record) {
  CSnmpTagInfo* info = InfoOf(record);
  if (info == nullptr || info->object == nullptr) return false;
  CVariantValue value;
  {
    auto lock = Registry().Hold();
    if (!info->object->GetDerivedValue(*info, value)) return false;
  }
  record->value = value;
  return true;
}

void CompleteWrite(CScanTag* record, bool success, bool logFailure, bool updateDevice) {
  FwCompleteWrite(record, success, logFailure, kOwnWriteHandles, updateDevice);
}

CString LoadedText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

CSnmpChannel::CSnmpChannel(CChannelContext* context, CChannel* channel)
    : m_context(context),
      m_channel(channel),
      m_generation(nx::kit::HandToServer(context), LoadedText(strings::kLowResources), BuildDeviceTags) {}

CSnmpChannel::~CSnmpChannel() {
  // The sessions close before the channel's other state goes.
  m_sessions.clear();
}

void CSnmpChannel::Tick(DWORD) {
  m_generation.Tick(m_channel);
  if (!m_outstanding) RunRequests();
}

void CSnmpChannel::AutoGenerateTagDatabase(CDevice* device) { m_generation.Request(device); }

CSnmpDeviceSession* CSnmpChannel::SessionOf(CDevice* device) {
  const auto found = m_sessions.find(device);
  return found == m_sessions.end() ? nullptr : found->second.get();
}

CSnmpDeviceSession* CSnmpChannel::EnsureDeviceSession(CScanTag* record) {
  CDevice* device = record->device;
  if (device == nullptr) return nullptr;
  DeviceFlags& flags = FlagsOf(device);
  const std::u16string id = device->GetStringId() != nullptr ? device->GetStringId() : u"";
  if (m_deviceIds[device] != id) {
    flags.openFailureReported = false;
    m_deviceIds[device] = id;
  }
  std::unique_ptr<CSnmpDeviceSession>& slot = m_sessions[device];
  if (slot != nullptr) {
    if (!slot->SettingsDiffer(device)) return slot.get();
    slot.reset();
  }
  try {
    slot = std::make_unique<CSnmpDeviceSession>(*this, device, flags.openFailureReported);
  } catch (const std::runtime_error&) {
    flags.openFailureReported = true;
    slot.reset();
  }
  return slot.get();
}

bool CSnmpChannel::Deliver(const NetSnmpEvent& event) {
  for (auto& [device, session] : m_sessions) {
    if (session == nullptr || session->Id() != event.session) continue;
    session->OnEvent(event.operation, event.requestId, event.hasPdu ? &event.pdu : nullptr);
    return true;
  }
  return false;
}

bool CSnmpChannel::DeliverTrap(std::uint32_t sessionId, const SnmpPdu& pdu) {
  for (auto& [device, session] : m_sessions) {
    if (session == nullptr || session->Id() != sessionId) continue;
    session->OnTrap(pdu);
    return true;
  }
  return false;
}

void CSnmpChannel::ServeInternalTag(CScanTag* record) {
  const CSnmpTagInfo* info = InfoOf(record);
  if (record->flags.writeRequest) {
    // The internal tags show settings; they are not written through the tag.
    CompleteWrite(record, false, true, false);
    return;
  }
  const SnmpDeviceSettings settings = SettingsOf(record->device);
  if (info->internalTagId == kScanRateFloorTag) {
    record->value.SetLong(settings.scanRateFloor);
  } else if (info->internalTagId == kScanRateFloorLockTag) {
    record->value.SetBool(settings.scanRateFloorLock == 1);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  FwTagUpdate(record, false, nullptr, nullptr);
}

void CSnmpChannel::ServeTrapTag(CScanTag* record) {
  CSnmpTagInfo* info = InfoOf(record);
  if (record->flags.writeRequest) {
    if (info->object == nullptr) {
      CompleteWrite(record, false, true, true);
      return;
    }
    {
      auto lock = Registry().Hold();
      WriteTrapFlag(*info->object, info->port, record->writeValue.GetBool() != 0);
    }
    CompleteWrite(record, true, true, true);
    return;
  }
  bool changed = false;
  if (info->object != nullptr) {
    CVariantValue value;
    auto lock = Registry().Hold();
    changed = ReadTrapTag(*info->object, *info, value);
    if (changed && !record->flags.blockRecord) record->value = value;
  }
  if (record->flags.blockRecord) {
    FwReadSucceeded(record, false);
  } else {
    FwTagUpdate(record, false, nullptr, nullptr);
  }
}

bool CSnmpChannel::ReadEvent(CSnmpDeviceSession* session, CScanTag* record) {
  CVariantValue value;
  if (session == nullptr || !ReadEventTag(record->device, session->Listening(), *InfoOf(record), value)) return false;
  record->value = value;
  return true;
}

bool CSnmpChannel::ReadAnalyst(CScanTag* record) {
  const CSnmpTagInfo* info = InfoOf(record);
  const std::vector<std::int32_t> excluded =
      ParseExcludedPorts(std::u16string_view(SettingsOf(record->device).excludePorts));
  double value = 0;
  {
    auto lock = Registry().Hold();
    CNetworkAnalyst* analyst = Registry().AnalystOf(record->device);
    if (analyst == nullptr || !analyst->Read(*info, excluded, value)) return false;
  }
  record->value.SetDouble(value);
  return true;
}

void CSnmpChannel::DecodeTagValue(CScanTag* record) {
  const CSnmpTagInfo* info = InfoOf(record);
  bool good = false;
  if (info != nullptr) {
    switch (info->kind) {
      case TagKind::Analyst:
        good = ReadAnalyst(record);
        break;
      case TagKind::Trap: {
        CVariantValue value;
        if (info->object == nullptr) break;
        auto lock = Registry().Hold();
        if (ReadTrapTag(*info->object, *info, value)) record->value = value;
        good = true;
        break;
      }
      default:
        good = DerivedValue(record);
        break;
    }
  }
  // A member whose value the history cannot give yet is invalidated with its block's outcome.
  if (!good) record->flags.lastReadGood = false;
}

void CSnmpChannel::ServeMember(CScanTag* record) {
  const CSnmpTagInfo* info = InfoOf(record);
  bool good = false;
  if (info->kind == TagKind::Analyst) {
    good = ReadAnalyst(record);
  } else if (record->flags.lastReadGood) {
    good = DerivedValue(record);
  }
  if (good) {
    FwTagUpdate(record, true, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
}

bool CSnmpChannel::SendList(CSnmpDeviceSession* session, int pduType) {
  const bool write = !m_list.Empty() && m_list.entries.front().record->flags.writeRequest;
  if (session->SendTransaction(m_list, pduType) == 1) {
    m_outstanding = true;
    return true;
  }
  // The session completed the list itself when its send failed; otherwise nothing went out.
  if (write) {
    for (const RequestEntry& entry : m_list.entries) CompleteWrite(entry.record, false, false, false);
    m_list.RemoveAll();
  } else {
    FailUnsent();
  }
  m_outstanding = false;
  return false;
}

void CSnmpChannel::FailUnsent() {
  for (const RequestEntry& entry : m_list.entries) {
    CSnmpTagInfo* info = InfoOf(entry.record);
    if (!info->sendFailureReported) {
      CString device;
      entry.record->GetDeviceName(device);
      const WCHAR* address = entry.record->tag != nullptr ? entry.record->tag->GetAddress() : u"";
      FwLogMessage(strings::kRequestNotSent, address, static_cast<const WCHAR*>(device));
      info->sendFailureReported = true;
    }
    FwTagInvalidate(entry.record, nullptr, nullptr);
    FwSetDeviceError(entry.record, true, true);
  }
  m_list.RemoveAll();
}

void CSnmpChannel::RunRequests() {
  int budget = kRunBudget;
  CSnmpDeviceSession* current = nullptr;
  while (budget > 0 && !m_outstanding) {
    CScanTag* record = m_heldOver != nullptr ? m_heldOver : FwGetNextRequest(m_context, 0);
    m_heldOver = nullptr;
    if (record == nullptr) break;
    CSnmpTagInfo* info = InfoOf(record);
    if (info == nullptr) {
      FwReleaseRequest(record);
      continue;
    }
    const TagKind kind = info->kind;
    if (kind == TagKind::Internal) {
      ServeInternalTag(record);
      --budget;
      continue;
    }
    if (record->flags.writeRequest) {
      CSnmpDeviceSession* session = EnsureDeviceSession(record);
      if (session == nullptr) {
        CompleteWrite(record, false, false, false);
        break;
      }
      if (IsEventCountTag(*info)) {
        WriteEventCount(record->device, record->writeValue.GetDWord());
        CompleteWrite(record, true, true, true);
      } else if (kind == TagKind::Trap) {
        ServeTrapTag(record);
      } else {
        m_list.Add(record);
        if (SendList(session, kPduSet)) return;
      }
      continue;
    }
    if (kind == TagKind::Event) {
      CSnmpDeviceSession* session = EnsureDeviceSession(record);
      if (session == nullptr) {
        FwTagUpdate(record, false, nullptr, nullptr);
        break;
      }
      // Without a trap listener the device's events cannot be read.
      if (ReadEvent(session, record)) {
        FwTagUpdate(record, false, nullptr, nullptr);
      } else {
        FwTagInvalidate(record, nullptr, nullptr);
      }
      --budget;
      continue;
    }
    if (kind == TagKind::Trap) {
      // The session holds the device's trap listener: without one no trap would reach the tag.
      EnsureDeviceSession(record);
      ServeTrapTag(record);
      --budget;
      continue;
    }
    if (!record->flags.blockRecord && record->flags.inBlock) {
      ServeMember(record);
      continue;
    }
    // A read for the agent: a block's read (or a tag read on its own).
    CSnmpDeviceSession* session = EnsureDeviceSession(record);
    if (session == nullptr) {
      FwTagInvalidate(record, nullptr, nullptr);
      break;
    }
    if (kind == TagKind::Instance) {
      if (!m_list.Empty()) {
        m_heldOver = record;
        break;
      }
      m_list.Add(record);
      if (SendList(session, kPduGetNext)) return;
      continue;
    }
    if (kind == TagKind::Analyst) {
      bool failed = true;
      {
        auto lock = Registry().Hold();
        const CNetworkAnalyst* analyst = Registry().AnalystOf(record->device);
        failed = analyst == nullptr || analyst->Failed();
      }
      if (failed) {
        FwReadFailed(record, false, false);
        continue;
      }
      m_list.Add(record);
      if (SendList(session, kPduAnalyst)) return;
      continue;
    }
    // An object read: grouped with further reads of the same device.
    m_list.Add(record);
    current = session;
    const auto limit = static_cast<std::uint16_t>(std::max(session->Settings().maxItemsPerRequest, 1));
    std::uint16_t items = 1;
    while (budget > 0 && items < limit) {
      CScanTag* next = FwGetNextRequest(m_context, 1);
      if (next == nullptr) break;
      CSnmpTagInfo* nextInfo = InfoOf(next);
      if (nextInfo == nullptr) {
        FwReleaseRequest(next);
        continue;
      }
      const TagKind nextKind = nextInfo->kind;
      if (next->flags.blockRecord && nextKind != TagKind::Object) {
        m_heldOver = next;
        break;
      }
      if (nextKind == TagKind::Internal) {
        ServeInternalTag(next);
        --budget;
        continue;
      }
      if (next->device != record->device || nextKind == TagKind::Instance) {
        m_heldOver = next;
        break;
      }
      if (nextKind == TagKind::Event) {
        if (ReadEvent(session, next)) {
          FwTagUpdate(next, false, nullptr, nullptr);
        } else {
          FwTagInvalidate(next, nullptr, nullptr);
        }
        --budget;
        continue;
      }
      if (nextKind == TagKind::Analyst) {
        if (ReadAnalyst(next)) {
          FwTagUpdate(next, true, nullptr, nullptr);
        } else {
          FwTagInvalidate(next, nullptr, nullptr);
        }
        --budget;
        continue;
      }
      if (nextKind == TagKind::Trap) {
        ServeTrapTag(next);
        continue;
      }
      m_list.Add(next);
      ++items;
    }
    break;
  }
  if (!m_outstanding && current != nullptr && !m_list.Empty()) SendList(current, kPduGet);
}

void CSnmpChannel::CompleteTransaction(CSnmpRequestList& list, bool succeeded) {
  if (!succeeded) {
    for (RequestEntry& entry : list.entries) entry.state = kEntryFailed;
  }
  for (RequestEntry& entry : list.entries) {
    CScanTag* record = entry.record;
    CSnmpTagInfo* info = InfoOf(record);
    CSnmpDeviceSession* session = SessionOf(record->device);
    const bool quiet = (session != nullptr && session->deviceErrorReported) || list.tooBig;
    const bool write = record->flags.writeRequest;
    const bool block = record->flags.blockRecord;
    switch (entry.state) {
      case kEntryPending:
        if (write) {
          CompleteWrite(record, false, false, false);
        } else if (block) {
          FwReadFailed(record, false, false);
        } else {
          FwTagInvalidate(record, nullptr, nullptr);
        }
        break;
      case kEntrySucceeded:
        info->noSuchNameReported = false;
        if (write) {
          CompleteWrite(record, true, true, true);
          FwSetDeviceError(record, false, true);
          break;
        }
        info->sendFailureReported = false;
        if (session != nullptr) session->deviceErrorReported = false;
        if (block) {
          FwReadSucceeded(record, true);
        } else {
          if (info->kind == TagKind::Analyst) {
            ReadAnalyst(record);
          } else {
            DerivedValue(record);
          }
          FwTagUpdate(record, true, nullptr, nullptr);
          FwSetDeviceError(record, false, true);
        }
        break;
      default:
        if (write) {
          CompleteWrite(record, false, !quiet, false);
        } else if (block) {
          if (succeeded) {
            FwReadFailed(record, false, false);
          } else {
            FwReadFailed(record, !quiet, true);
          }
        } else {
          FwTagInvalidate(record, nullptr, nullptr);
          if (!succeeded) FwSetDeviceError(record, true, !quiet);
        }
        if (!write && !succeeded && !quiet && session != nullptr) session->deviceErrorReported = true;
        break;
    }
  }
  list.RemoveAll();
  m_outstanding = false;
}

}  // namespace nx::snmp
