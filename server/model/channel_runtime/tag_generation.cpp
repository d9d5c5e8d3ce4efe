// CChannel: the queue of devices waiting for automatic tag generation, and taking in each
// result. The driver generates for one device at a time; its result goes to the main
// window's thread, which inserts the tags, while the driver's thread waits without the
// channel's lock.
#include "server/model/channel_runtime/tag_generation.h"

#include <algorithm>
#include <new>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "platform/sync/message_queue.h"
#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/channel_runtime/channel_runtime_texts.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/records/record_lock.h"

using nx::model::RecordLock;
namespace model = nx::model;

namespace {

constexpr std::size_t kQueueGrowStep = 32;

}  // namespace

void CChannel::AutoGenerateTagDatabase(CDevice* device) {
  m_autoTagCreatePending = true;
  {
    RecordLock lock(*this);
    try {
      if (m_autoTagQueue.size() == m_autoTagQueue.capacity()) {
        m_autoTagQueue.reserve(m_autoTagQueue.size() + kQueueGrowStep);
      }
      m_autoTagQueue.push_back(device);
    } catch (const std::bad_alloc&) {
      for (CDevice* queued : m_autoTagQueue) queued->SetAutoTagCreatePending(false);
      m_autoTagQueue.clear();
      m_autoTagCreatePending = false;
      return;
    }
    device->SetAutoTagCreatePending(true);
    if (m_autoTagQueue.size() != 1) return;  // it waits its turn
  }
  RequestTagGeneration(device);
}

bool CChannel::HoldsDevice(const CDevice* device) const {
  for (int i = 0; m_devices != nullptr && i < m_devices->GetCount(); ++i) {
    if (m_devices->GetAt(i) == device) return true;
  }
  return false;
}

void CChannel::RequestTagGeneration(CDevice* device) {
  if (m_driver != nullptr && m_driver->IsLoaded()) {
    m_driver->AutoGenerateTagDatabase(this, device);
    return;
  }
  // No driver to ask: the device's turn ends as a failed generation.
  CTagDatabaseContainer failed(1);
  failed.SetDevice(device);
  failed.SetFailed(true);
  OnAddTags(&failed);
}

CDevice* CChannel::EndTagGenerationTurn(CDevice* device) {
  AssertLocked("the channel's record lock");
  const auto entry = std::find(m_autoTagQueue.begin(), m_autoTagQueue.end(), device);
  if (entry != m_autoTagQueue.end()) m_autoTagQueue.erase(entry);
  // Devices deleted while they waited lose their turn.
  std::erase_if(m_autoTagQueue, [this](const CDevice* queued) { return !HoldsDevice(queued); });
  if (m_autoTagQueue.empty()) {
    m_autoTagCreatePending = false;
    return nullptr;
  }
  return m_autoTagQueue.back();
}

bool CChannel::HandOverGeneratedTags(CTagDatabaseContainer* container) {
  DWORD_PTR inserted = 0;
  const LRESULT sent = SendMessageTimeoutW(nx::model::host::App().GetMainWindow(), model::kAddGeneratedTagsMessage, 0,
                                           reinterpret_cast<LPARAM>(container), SMTO_BLOCK,
                                           model::kAddGeneratedTagsTimeoutMs, &inserted);
  return sent != 0 && inserted != 0;
}

void CChannel::OnAddTags(CTagDatabaseContainer* container) {
  CDevice* device = container != nullptr ? container->GetDevice() : nullptr;
  if (device == nullptr) return;
  if (!HoldsDevice(device)) {
    // The device was deleted while the driver generated its tags: the result has no place.
    CDevice* next = nullptr;
    {
      RecordLock lock(*this);
      next = EndTagGenerationTurn(device);
    }
    if (next != nullptr) RequestTagGeneration(next);
    return;
  }
  const bool wasPending = m_autoTagCreatePending.exchange(true);
  device->SetAutoTagCreatePending(true);
  const bool succeeded = !container->HasFailed();
  if (succeeded) {
    model::Channels().Pause(model::kAddGeneratedTagsDelayMs);
    if (!HandOverGeneratedTags(container)) {
      // The device keeps its place in the queue.
      m_autoTagCreatePending = wasPending;
      device->SetAutoTagCreatePending(false);
      return;
    }
  }

  CString name;
  device->GetQualifiedName(name);
  CDevice* next = nullptr;
  {
    RecordLock lock(*this);
    if (succeeded && device->GetAutoTagCreateOnStart() == AUTODB_STARTUP_NEXT_ONLY) {
      device->SetAutoTagCreateOnStart(AUTODB_STARTUP_NEVER);
    }
    device->SetAutoTagCreatePending(false);
    m_autoTagCreatePending = wasPending;
    next = EndTagGenerationTurn(device);
  }
  if (succeeded)
    LogEventById(model::kEvtTagGenerationDone, static_cast<const WCHAR*>(name));
  else if (*container->GetMessageText() == 0)
    LogEventById(model::kEvtTagGenerationFailed, static_cast<const WCHAR*>(name));
  else
    LogEventById(model::kEvtTagGenerationFailedWith, static_cast<const WCHAR*>(name), container->GetMessageText());
  if (next != nullptr) RequestTagGeneration(next);
}
