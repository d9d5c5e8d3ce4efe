// A channel context's life and its tick. The port it opens is in context_port.cpp.
#include "drivers/vallib_3/channel_context.h"

#include <stdexcept>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/tag_database_container.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_module.h"

namespace {

// Growth step of the containers the framework builds itself.
constexpr int kContainerGrowStep = 64;

DWORD InRangeOr(DWORD value, DWORD low, DWORD high, DWORD fallback) {
  return value >= low && value <= high ? value : fallback;
}

std::unique_ptr<CTagDatabaseContainer> CopyOf(const CTagDatabaseContainer& tags) {
  auto copy = std::make_unique<CTagDatabaseContainer>(kContainerGrowStep);
  GeneratedTagEntry entry;
  for (int i = 0; tags.GetTag(i, entry); ++i) copy->AddTag(entry);
  copy->SetDevice(tags.GetDevice());
  copy->SetFailed(tags.HasFailed());
  copy->SetMessageText(tags.GetMessageText());
  return copy;
}

}  // namespace

ChannelContextSettings ChannelContextSettings::Read(CDriverModule& module) {
  ChannelContextSettings settings;
  settings.interleave = InRangeOr(module.ReadRegistryDword(u"Interleave", 0), 0, kMaxInterleave, 0);
  settings.comCheckInterval = InRangeOr(module.ReadRegistryDword(u"ComCheckInterval", kDefaultComCheckInterval),
                                        kMinComCheckInterval, kMaxComCheckInterval, kDefaultComCheckInterval);
  settings.inactiveChecksBeforeClose =
      InRangeOr(module.ReadRegistryDword(u"ReqComInactiveChecksBeforeClose", kDefaultInactiveChecksBeforeClose), 0,
                kMaxInactiveChecksBeforeClose, kDefaultInactiveChecksBeforeClose);
  settings.prioritizeSyncIO = module.ReadRegistryDword(u"PrioritizeSyncIO", 0) != 0;
  return settings;
}

CChannelContext::CChannelContext(CDriverModule& module, CChannel* channel)
    : m_module(module),
      m_channel(channel),
      m_settings(ChannelContextSettings::Read(module)),
      m_interfaceType(module.GetDriverInfo().dwInterfaceType),
      m_driverFlags(module.GetDriverInfo().dwFlags),
      m_tagTable(
          std::make_unique<CScanTagTable>(this, module.GetDriverInfo().dwBlockBufferSize, m_settings.prioritizeSyncIO)),
      m_requests(std::make_unique<CRequestQueues>(
          *this, *m_tagTable,
          RequestSelectionSettings{
              .interleave = m_settings.interleave,
              .stopRemovalsAtBusyTag = (m_driverFlags & kDriverFlagRemovalStopsAtPending) != 0,
              .checkFrameworkPort = FrameworkOwnsPort() && (m_driverFlags & kDriverFlagSlave) == 0,
          })),
      m_sinceLastCheck(m_settings.comCheckInterval) {
  m_slot = drv_CreateChannel(this, channel);
  if (m_slot == -1) throw std::runtime_error("the driver has no free channel slot");
}

CChannelContext::~CChannelContext() {
  if (FrameworkOwnsPort()) ClosePorts();
  if (m_slot != -1) drv_DeleteChannel(m_slot);
  m_tagTable.reset();
  m_requests.reset();
}

bool CChannelContext::FrameworkOwnsPort() const { return m_interfaceType == kInterfaceFrameworkPort; }

void CChannelContext::Tick(DWORD elapsedMs) {
  try {
    DWORD driverElapsedMs = elapsedMs;
    if (FrameworkOwnsPort()) {
      bool encapsulation = false;
      m_channel->IsSerial(&encapsulation);
      // The driver's own time-outs stand still while the framework waits for a connection.
      if (encapsulation && m_serialPort != nullptr && m_serialPort->IsConnecting()) driverElapsedMs = 0;
      m_sinceLastCheck += elapsedMs;
      if (m_sinceLastCheck > m_settings.comCheckInterval) {
        m_sinceLastCheck = 0;
        CheckPort();
      }
    }
    drv_Tick(m_slot, driverElapsedMs);
  } catch (...) {
    // A failing tick must not end the timer pass for the other channels.
  }
}

void CChannelContext::CheckPort() {
  if ((m_driverFlags & kDriverFlagSlave) != 0 || m_channel->GetRefCount() != 0) {
    m_idleChecks = 0;
    GetPort(true);
    return;
  }
  // Nobody references the channel, but it scans or a request is with the driver: closing the
  // port now would lose the answer on its way. Its requests open it when it is closed.
  if (m_tagTable->HasScannedOrPendingRecords()) {
    m_idleChecks = 0;
    return;
  }
  if ((m_driverFlags & kDriverFlagKeepIdlePortOpen) != 0) return;
  CountIdleCheck();
}

void CChannelContext::CountIdleCheck() {
  if (m_serialPort == nullptr || !m_serialPort->IsOpen()) return;
  if (++m_idleChecks >= m_settings.inactiveChecksBeforeClose) m_serialPort->Close();
}

void CChannelContext::AutoGenerateTagDatabase(CDevice* device) { drv_AutoGenerateTagDatabase(m_slot, device); }

void CChannelContext::OnDeviceEnableStateChanged(CDevice* device, bool enabled) {
  drv_OnDeviceEnableStateChanged(m_slot, device, enabled);
}

int CChannelContext::QueueWrite(CScanTag* record, const VARIANT& value, DWORD handle) {
  return m_requests->QueueWrite(record, value, handle);
}

int CChannelContext::QueueRemoveTag(CScanTag* record) { return m_requests->QueueRemoveTag(record); }

CScanTag* CChannelContext::GetNextRequest(int kind) { return m_requests->GetNextRequest(kind); }

void CChannelContext::PostGeneratedTags(const CTagDatabaseContainer& tags) { m_generatedTags.push_back(CopyOf(tags)); }

std::vector<std::unique_ptr<CTagDatabaseContainer>> CChannelContext::TakeGeneratedTags() {
  return std::exchange(m_generatedTags, {});
}

void CChannelContext::OnBytesReceived(const BYTE* bytes, DWORD count) {
  for (DWORD i = 0; i < count; ++i) drv_ReceiveByte(m_slot, bytes[i], count - i - 1);
}
