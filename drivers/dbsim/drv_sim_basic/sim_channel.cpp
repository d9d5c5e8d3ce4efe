/*
 * Serves reads and writes of simulated registers, strings and value functions for one channel.
 * Each tick first lets the persistence act, then passes requests to Serve, which finds the tag's
 * area and device and picks the matching helper. Registers live in the channel's own devices,
 * while function values come from the table named in the tag's area. Construction and destruction
 * frame this with the restore and the save.
 */
#include "drivers/dbsim/drv_sim_basic/sim_channel.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/dbsim/sim_common/channel_prop.h"
#include "drivers/dbsim/sim_common/function_table.h"
#include "drivers/dbsim/sim_common/models.h"
#include "drivers/dbsim/sim_common/register_values.h"
#include "drivers/dbsim/sim_common/request_service.h"
#include "drivers/dbsim/sim_common/settings.h"
#include "drivers/dbsim/sim_common/tag_area.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::dbsim {
namespace {

// Null when the channel is null, has no property or has one of another type.
CItemPersistenceProp* PropOf(CChannel* channel) {
  return channel != nullptr ? dynamic_cast<CSimulatorChannelProp*>(channel->GetCustomProp()) : nullptr;
}

// Registers lie end to end, so K0010 starts at byte 20 with two-byte registers and at byte 10 with
// one-byte ones. Anything but R maps to K, so callers must rule out other areas first.
RegisterSpot SpotOf(CSimDevice& device, const TagArea& area) {
  const int width = RegisterWidth(device.Model());
  return RegisterSpot{.area = area.kind == kAreaR ? std::span<BYTE>(device.r) : std::span<BYTE>(device.k),
                      .offset = static_cast<std::size_t>(area.number) * static_cast<std::size_t>(width),
                      .width = width};
}

bool Write(CSimDevice& device, const TagArea& area, CScanTag& record) {
  if (area.kind == kAreaS) return WriteStringRegister(device.strings, area.number, record.writeValue);
  if (area.kind != kAreaK && area.kind != kAreaR) return false;
  return WriteRegisterValue(SpotOf(device, area), ShapeOf(record, area), record.writeValue);
}

// The flag passed for R makes a read count the register on; K registers are read unchanged.
bool Read(CSimDevice& device, const TagArea& area, CScanTag& record) {
  if (area.kind == kAreaS) return ReadStringRegister(device.strings, area.number, record.value);
  if (area.kind != kAreaK && area.kind != kAreaR) return false;
  return ReadRegisterValue(SpotOf(device, area), ShapeOf(record, area), area.kind == kAreaR, record.value);
}

bool ReadFunction(const TagArea& area, CScanTag& record) {
  return area.table != nullptr && area.item != nullptr && area.table->ReadValue(area.item, record.value);
}

}  // namespace

// The store refers to the devices and the log, and the persistence to the store, so the
// declaration order in the class must stay as it is.
CSimChannel::CSimChannel(CChannelContext* context, CChannel* channel)
    : m_context(context),
      m_devices(InitStringsSetting()),
      m_store(m_devices, m_log),
      m_persistence(PropOf(channel), m_store) {
  m_persistence.OnChannelCreated();
}

CSimChannel::~CSimChannel() { m_persistence.OnChannelDeleted(); }

void CSimChannel::Tick(DWORD) {
  m_persistence.OnTick();
  ServeRequests(m_context, [this](CScanTag& record) { return Serve(record); });
}

// Asking for a device ID under another model switches the one simulated device of that ID.
CSimDevice* CSimChannel::DeviceFor(const CScanTag& record) {
  if (record.device == nullptr) return nullptr;
  const int model = SimModelIndex(record.device->GetModel());
  return model < 0 ? nullptr : m_devices.Acquire(record.device->GetIntId(), model);
}

bool CSimChannel::Serve(CScanTag& record) {
  const TagArea area = AreaOf(record);
  CSimDevice* device = DeviceFor(record);
  // The write callback uses the device unchecked and relies on the flag given here. Functions can
  // be read without a device.
  return ServeRequest(
      record, device != nullptr, [&] { return Write(*device, area, record); },
      [&] {
        if (area.kind == kAreaFunction) return ReadFunction(area, record);
        return device != nullptr && Read(*device, area, record);
      });
}

}  // namespace nx::dbsim
