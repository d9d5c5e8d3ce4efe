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
#include "drivers/vallib_3/scan_tag.h"

namespace memtags {
namespace {

sim::CItemPersistenceProp* PropOf(CChannel* channel) {
  return channel != nullptr ? dynamic_cast<CMemBasedChannelProp*>(channel->GetCustomProp()) : nullptr;
}

sim::RegisterSpot SpotOf(CMemDevice& device, const sim::TagArea& area) {
  return sim::RegisterSpot{.area = device.d, .offset = static_cast<std::size_t>(area.number), .width = 1};
}

bool Write(CMemDevice& device, const sim::TagArea& area, CScanTag& record) {
  if (area.kind == sim::kAreaS) return sim::WriteStringRegister(device.strings, area.number, record.writeValue);
  if (area.kind != sim::kAreaK) return false;
  return sim::WriteRegisterValue(SpotOf(device, area), sim::ShapeOf(record, area), record.writeValue);
}

bool Read(CMemDevice& device, const sim::TagArea& area, CScanTag& record) {
  if (area.kind == sim::kAreaS) return sim::ReadStringRegister(device.strings, area.number, record.value);
  if (area.kind != sim::kAreaK) return false;
  return sim::ReadRegisterValue(SpotOf(device, area), sim::ShapeOf(record, area), false, record.value);
}

}  // namespace

CMemChannel::CMemChannel(CChannelContext* context, CChannel* channel)
    : m_context(context),
      m_devices(sim::InitStringsSetting()),
      m_store(m_devices, m_log),
      m_persistence(PropOf(channel), m_store) {
  m_persistence.OnChannelCreated();
}

CMemChannel::~CMemChannel() { m_persistence.OnChannelDeleted(); }

void CMemChannel::Tick(DWORD) {
  m_persistence.OnTick();
  sim::ServeRequests(m_context, [this](CScanTag& record) { return Serve(record); });
}

CMemDevice* CMemChannel::DeviceFor(const CScanTag& record) {
  if (record.device == nullptr) return nullptr;
  const int model = MemModelIndex(record.device->GetModel());
  return model < 0 ? nullptr : m_devices.Acquire(record.device->GetIntId(), model);
}

bool CMemChannel::Serve(CScanTag& record) {
  const sim::TagArea area = sim::AreaOf(record);
  CMemDevice* device = DeviceFor(record);
  return sim::ServeRequest(
      record, device != nullptr, [&] { return Write(*device, area, record); },
      [&] { return device != nullptr && Read(*device, area, record); });
}

}  // namespace memtags
