/*
 * Serves the read and write requests of one channel from devices held in memory. Each tick lets
 * the persistence object act first and then answers the waiting requests: a record's area and
 * device are looked up, and Read or Write picks strings or D registers by the area kind. Device
 * table, store and persistence object build on one another, which ties down their order of
 * construction and destruction.
 */
#include "drivers/dbsim/memtags/mem_channel.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/dbsim/memtags/channel_prop.h"
#include "drivers/dbsim/memtags/models.h"
#include "drivers/dbsim/sim_common/register_values.h"
#include "drivers/dbsim/sim_common/request_service.h"
#include "drivers/dbsim/sim_common/settings.h"
#include "drivers/dbsim/sim_common/sim_address.h"
#include "drivers/dbsim/sim_common/tag_area.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::memtags {
namespace {

// Gives null without a channel, or when its custom property is of another type.
nx::dbsim::CItemPersistenceProp* PropOf(CChannel* channel) {
  return channel != nullptr ? dynamic_cast<CMemBasedChannelProp*>(channel->GetCustomProp()) : nullptr;
}

// With one-byte registers the register number is the byte offset: D0005 is byte 5.
nx::dbsim::RegisterSpot SpotOf(CMemDevice& device, const nx::dbsim::TagArea& area) {
  return nx::dbsim::RegisterSpot{.area = device.d, .offset = static_cast<std::size_t>(area.number), .width = 1};
}

bool Write(CMemDevice& device, const nx::dbsim::TagArea& area, CScanTag& record) {
  if (area.kind == nx::dbsim::kAreaS)
    return nx::dbsim::WriteStringRegister(device.strings, area.number, record.writeValue);
  if (area.kind != nx::dbsim::kAreaK) return false;
  return nx::dbsim::WriteRegisterValue(SpotOf(device, area), nx::dbsim::ShapeOf(record, area), record.writeValue);
}

// The false argument turns counting off, so a D register keeps returning what was last written.
bool Read(CMemDevice& device, const nx::dbsim::TagArea& area, CScanTag& record) {
  if (area.kind == nx::dbsim::kAreaS) return nx::dbsim::ReadStringRegister(device.strings, area.number, record.value);
  if (area.kind != nx::dbsim::kAreaK) return false;
  return nx::dbsim::ReadRegisterValue(SpotOf(device, area), nx::dbsim::ShapeOf(record, area), false, record.value);
}

}  // namespace

// The store refers to the devices and the log, and the persistence object to the store. Members
// are initialised in the order the class declares them, so that order must match.
CMemChannel::CMemChannel(CChannelContext* context, CChannel* channel)
    : m_context(context),
      m_devices(nx::dbsim::InitStringsSetting()),
      m_store(m_devices, m_log),
      m_persistence(PropOf(channel), m_store) {
  m_persistence.OnChannelCreated();
}

// Runs while the store and devices still exist, since members are destroyed only after this body.
CMemChannel::~CMemChannel() { m_persistence.OnChannelDeleted(); }

void CMemChannel::Tick(DWORD) {
  m_persistence.OnTick();
  nx::dbsim::ServeRequests(m_context, [this](CScanTag& record) { return Serve(record); });
}

// Null for a record without a device or with an unserved model; otherwise the device is looked up
// by its ID.
CMemDevice* CMemChannel::DeviceFor(const CScanTag& record) {
  if (record.device == nullptr) return nullptr;
  const int model = MemModelIndex(record.device->GetModel());
  return model < 0 ? nullptr : m_devices.Acquire(record.device->GetIntId(), model);
}

bool CMemChannel::Serve(CScanTag& record) {
  const nx::dbsim::TagArea area = nx::dbsim::AreaOf(record);
  CMemDevice* device = DeviceFor(record);
  // The write callback dereferences the device unchecked and so relies on the flag passed before
  // it; the read callback tests for itself.
  return nx::dbsim::ServeRequest(
      record, device != nullptr, [&] { return Write(*device, area, record); },
      [&] { return device != nullptr && Read(*device, area, record); });
}

}  // namespace nx::memtags
