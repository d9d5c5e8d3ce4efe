#include "drivers/honeywell_roc/common/roc/generation/channel_generation.h"

#include "common/contract/device.h"
#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/honeywell_roc/common/roc/strings.h"

namespace nx::roc {
namespace {

CString Message(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

ChannelGeneration::ChannelGeneration(CChannelContext* context)
    : m_job(kit::HandToServer(context), Message(strings::kLowMemory)) {}

void ChannelGeneration::Record(CDevice* device) {
  Forget();
  m_device = device;
}

void ChannelGeneration::Forget() {
  m_device = nullptr;
  m_posted = false;
  m_answered = false;
  m_failed = false;
}

bool ChannelGeneration::Online() const {
  return m_device != nullptr && !RocSettingsOf(m_device->GetCustomProp()).offlineGeneration;
}

ChannelGeneration::Next ChannelGeneration::Step() {
  m_job.Poll();
  if (m_device == nullptr || m_job.Busy()) return m_job.Busy() ? Next::Hold : Next::Nothing;
  if (Online()) {
    if (!m_posted) {
      m_posted = true;
      return Next::Initialise;
    }
    if (!m_answered) return Next::Hold;
    if (m_failed) {
      const CString text = Message(strings::kDeviceNotResponding);
      m_job.Run(m_device, [text](CTagDatabaseContainer& tags) {
        tags.SetMessageText(text);
        return false;
      });
      Forget();
      return Next::Hold;
    }
  }
  return Next::Generate;
}

void ChannelGeneration::Initialised(CDevice* device, bool answered) {
  if (device != m_device || !m_posted) return;
  m_answered = true;
  m_failed = !answered;
}

void ChannelGeneration::Start(const GenerationSetup& setup, bool offline, DevicePoints points, DatabaseFiles files) {
  CDevice* device = m_device;
  Forget();
  if (setup.rules == nullptr) {
    // A driver without generation rules makes no tags: its run ends at once as failed.
    m_job.Start(device, [](CTagDatabaseContainer&) { return false; });
    return;
  }
  if (offline) {
    m_job.Start(device, OfflineWork(setup, std::move(files), DatabaseLoginSetting()));
  } else {
    m_job.Start(device, OnlineWork(setup, std::move(points)));
  }
}

}  // namespace nx::roc
