// CChannel: starting and stopping the driver's work for the channel, adding devices and
// routing a client's writes.
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/tag.h"
#include "server/model/channel_runtime/channel_runtime_devices.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/value.h"

namespace model = nx::model;

namespace {

void LogDeviceSwitch(UINT eventId, bool on, CDevice* device) {
  CString name;
  device->GetQualifiedName(name);
  LogEventById(eventId, static_cast<const WCHAR*>(model::SwitchText(on)), static_cast<const WCHAR*>(name));
}

}  // namespace

// The list holds plain pointers and owns nothing. Since the lock is released on return, it tells
// which devices the table had at that moment, not later.
std::vector<CDevice*> model::DevicesOf(CDeviceTable* table) {
  std::vector<CDevice*> devices;
  if (table == nullptr) return devices;
  table->Lock();
  for (int index = 0; index < table->GetCount(); ++index) devices.push_back(table->GetDevice(index));
  table->Unlock();
  return devices;
}

CDevice* CChannel::GetDevice(int index) {
  CDeviceTable* devices = GetDeviceTable();
  return devices != nullptr ? devices->GetDevice(index) : nullptr;
}

// A channel without devices resets its counters but does not start; AddDevice calls again once the
// first device is in. The devices are announced even when the driver refused to start.
void CChannel::Start() {
  if (m_started) return;
  ResetDiagnostics();
  CDeviceTable* devices = GetDeviceTable();
  if (devices == nullptr || devices->GetCount() == 0) return;
  m_started = m_driver != nullptr && m_driver->Start(this) != 0;
  // A modem line is chosen only once the driver runs, since Stop gives a line back only for a
  // started channel.
  if (m_started && IsUsingModem()) ChooseModemLine();
  AnnounceDevicesAtStart();
}

// Logs only what departs from the normal state, a disabled or a simulated device. Tags are
// generated when the driver supports it and the device's startup setting is not
// AUTODB_STARTUP_NEVER.
void CChannel::AnnounceDevicesAtStart() {
  const bool generates = m_driver != nullptr && (m_driver->GetFlags() & kDriverFlagAutoTagGeneration) != 0;
  for (CDevice* device : model::DevicesOf(GetDeviceTable())) {
    if (!device->IsEnabled()) LogDeviceSwitch(model::kEvtDeviceEnabled, false, device);
    if (device->IsSimulated()) LogDeviceSwitch(model::kEvtDeviceSimulation, true, device);
    if (generates && device->GetAutoTagCreateOnStart() != AUTODB_STARTUP_NEVER) AutoGenerateTagDatabase(device);
  }
}

void CChannel::Stop() {
  if (!m_started) return;
  // Cleared first, so that WriteTag refuses driver writes while the window, the modem line and at
  // last the driver are taken down.
  m_started = false;
  HideDiagnostics();
  if (IsUsingModem()) GiveBackModemLine();
  if (m_driver != nullptr) m_driver->Stop(this);
}

int CChannel::AddDevice(CDevice* device, bool showProperties, CWnd* parent, CString* name) {
  CDeviceTable* devices = GetDeviceTable();
  if (devices == nullptr || devices->AddDevice(device, showProperties, parent, name) == 0) return 0;
  // With an empty table Start had returned early, so the first device is what sets the channel
  // going.
  if (devices->GetCount() == 1) Start();
  return 1;
}

// Returns 0 when the write was not taken. Internal tags are answered by their owner, found as the
// parent of the tag's group, even while the channel is stopped; other tags need a started driver.
int CChannel::WriteTag(CTag* tag, const VARIANT& value, DWORD handle) {
  if (tag == nullptr || value.vt == VT_EMPTY) return 0;
  if (tag->IsInternal()) {
    CTableObj* group = tag->GetParent();
    CTableObj* owner = group != nullptr ? group->GetParent() : nullptr;
    int result = 0;
    if (owner == this)
      result = WriteInternalTag(static_cast<CInternalTag*>(tag), value);
    else if (owner != nullptr && owner->GetType() == kRecordDevice)
      result = static_cast<CDevice*>(owner)->WriteInternalTag(tag, value);
    // An internal write is finished by now, so its completion is reported here. For a driver write
    // the handle goes along to the driver instead.
    if (result != 0) tag->OnWriteComplete(1, handle);
    return result;
  }
  // The driver's entry points are bound only while a channel of it runs.
  if (m_driver == nullptr || !m_started) return 0;
  CValue raw(value);
  // The client writes the scaled value, but the driver takes the raw one in the tag's raw data
  // type. A value that cannot be converted is refused before the driver sees it.
  if (tag->IsScalingEnabled()) {
    CScaling* scaling = tag->GetScaling();
    if (scaling == nullptr || !scaling->ScaledToRaw(raw, tag->GetRawDataType())) return 0;
  }
  // The driver gets a pointer to a local, valid only until this call returns.
  return m_driver->WriteTag(tag, &raw, handle);
}
