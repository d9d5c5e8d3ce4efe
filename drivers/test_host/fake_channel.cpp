/*
 * Plays the server's side of a channel for a driver under test, answering its questions from
 * settings a test has made and recording what it hands over. Devices are owned here and guarded by
 * one mutex, while communication parameters and the network adapter share another, since driver
 * threads may ask while a test makes changes. A driver's timer pass enters through IsSerial, which
 * can also move simulated time.
 */
#include "drivers/test_host/fake_channel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "drivers/test_host/fake_device.h"

namespace nx::driver_test {
namespace {

constexpr unsigned short kRecordVersion = 0;

// Copies the texts out, so the record does not depend on the container's later contents. Entries
// are read from index 0 until GetTag returns false.
GeneratedTags Snapshot(const CTagDatabaseContainer& container) {
  GeneratedTags tags;
  tags.device = container.GetDevice();
  tags.failed = container.HasFailed();
  tags.message = container.GetMessageText();
  GeneratedTagEntry entry;
  for (int i = 0; container.GetTag(i, entry); ++i) {
    tags.addresses.emplace_back(static_cast<const WCHAR*>(entry.address));
    std::u16string name(static_cast<const WCHAR*>(entry.groupPath));
    if (!name.empty()) name += u'\\';
    tags.names.push_back(name + static_cast<const WCHAR*>(entry.name));
  }
  return tags;
}

}  // namespace

FakeChannel::FakeChannel(const WCHAR* name, const WCHAR* driverName, CustomPropFactory propFactory)
    : CChannel(false, kRecordVersion), m_driverName(driverName), m_propFactory(propFactory), m_prop(*this) {
  SetName(name);
  m_params.nPort = 1;
  m_prop.Create(m_propFactory);
}

FakeChannel::~FakeChannel() = default;

FakeDevice& FakeChannel::AddDevice(const WCHAR* name, const WCHAR* model, int id) {
  // Built before the lock is taken, so the device's constructor, which is given the settings
  // factory, does not run under the mutex.
  auto device = std::make_unique<FakeDevice>(*this, name, model, id, m_propFactory);
  FakeDevice& added = *device;
  // A driver's tick may look through the devices meanwhile.
  std::lock_guard lock(m_devicesMutex);
  // Numbered in the channel as the server numbers its devices: the next number.
  added.driverNum = static_cast<int>(m_devices.size());
  // Added only once it is numbered, so a walk through GetDevice never meets a device without its
  // number.
  m_devices.push_back(std::move(device));
  return added;
}

void FakeChannel::DeleteDevice(FakeDevice& device) {
  // Declared outside the locked block so that the device is destroyed after the mutex is released.
  // A device not in this channel is left alone.
  std::unique_ptr<FakeDevice> gone;
  {
    std::lock_guard lock(m_devicesMutex);
    const auto it = std::find_if(m_devices.begin(), m_devices.end(),
                                 [&](const std::unique_ptr<FakeDevice>& d) { return d.get() == &device; });
    if (it == m_devices.end()) return;
    gone = std::move(*it);
    m_devices.erase(it);
  }
}

void FakeChannel::SetCommParams(const _tagCOMPARAMS& params) {
  std::lock_guard lock(m_paramsMutex);
  m_params = params;
}

void FakeChannel::GetCommParams(_tagCOMPARAMS& params) {
  std::lock_guard lock(m_paramsMutex);
  params = m_params;
}

// An index out of range gives null, which lets a caller walk up from 0 until null. The pointer is
// good only until DeleteDevice removes that device.
CDevice* FakeChannel::GetDevice(int index) {
  if (throwFromGetDevice.load()) throw std::runtime_error("the test fails the walk of the channel's devices");
  std::lock_guard lock(m_devicesMutex);
  if (index < 0 || static_cast<std::size_t>(index) >= m_devices.size()) return nullptr;
  return m_devices[index].get();
}

void FakeChannel::SetNetworkAdapter(std::u16string name, DWORD address) {
  std::lock_guard lock(m_paramsMutex);
  m_adapterName = std::move(name);
  m_adapterAddress = address;
}

// The returned text belongs to the channel and outlives the lock, so SetNetworkAdapter must not be
// called while a caller still uses it.
const WCHAR* FakeChannel::GetNetworkAdapterInfo(DWORD* address) {
  std::lock_guard lock(m_paramsMutex);
  if (address != nullptr) *address = m_adapterAddress;
  return m_adapterName.c_str();
}

bool FakeChannel::IsSerial(bool* isEncapsulation) {
  ++m_passes;
  // With a step of 10 ms, three passes move the tick on by 30 ms.
  if (nx::win::SimulatedTick* tick = m_pacedTick.load()) tick->Advance(m_pacedStepMs.load());
  if (isEncapsulation != nullptr) {
    std::lock_guard lock(m_paramsMutex);
    *isEncapsulation = m_params.nPort == kPortEncapsulation || m_params.nPort == kPortUnsolicitedEncapsulation;
  }
  return true;
}

void FakeChannel::OnAddTags(CTagDatabaseContainer* container) {
  // The hook runs before the snapshot, so changes it makes to the container are part of the
  // record.
  if (onAddTags) onAddTags(container);
  generatedTags.Add(Snapshot(*container));
}

}  // namespace nx::driver_test
