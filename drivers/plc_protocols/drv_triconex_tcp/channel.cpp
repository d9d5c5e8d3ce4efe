#include "drivers/plc_protocols/drv_triconex_tcp/channel.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"
#include "drivers/plc_protocols/drv_triconex_tcp/device_tags.h"
#include "drivers/plc_protocols/drv_triconex_tcp/driver_adapters.h"
#include "drivers/plc_protocols/drv_triconex_tcp/tag_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/win/clock.h"

namespace nx::triconex {
namespace {

// FwGetNextRequest's kinds.
constexpr int kAnyRequest = 0;
constexpr int kReadsOnly = 1;
constexpr int kWritesOnly = 2;

}  // namespace

CTriconexChannel::CTriconexChannel(kit::ChannelSlot slot, DriverAdapters* adapters)
    : ChannelObject(std::move(slot)), m_adapters(adapters), m_generation(kit::HandToServer(Context()), CString()) {}

CTriconexChannel::~CTriconexChannel() {
  m_worker.Stop();
  if (m_waitingRead != nullptr) FwReleaseRequest(m_waitingRead);
  ForEachNode([](DeviceNode& node) { node.Release(); });
}

void CTriconexChannel::Tick(DWORD) {
  if (m_startTried) return;
  m_startTried = true;
  m_worker.Start([this] { Turn(); });
}

void CTriconexChannel::Turn() {
  if (!m_worker.Pause(kPassMs)) return;
  UnderOwnSlot([this] { Pass(); });
}

template <typename Visit>
void CTriconexChannel::ForEachNode(Visit visit) {
  for (int index = 0; CDevice* device = Channel()->GetDevice(index); ++index) {
    if (DeviceNode* node = NodeOf(device)) visit(*node);
  }
}

void CTriconexChannel::Pass() {
  Generate();
  switch (m_state) {
    case State::Requests:
      Bind();
      TakeRequests();
      break;
    case State::WaitBin:
      WaitForBin();
      break;
    case State::SendWrites:
      ForEachNode([](DeviceNode& node) {
        if (node.Node().WritesPending() > 0) node.Node().SendWrites();
      });
      m_state = State::WaitWrites;
      break;
    case State::WaitWrites: {
      bool inFlight = false;
      ForEachNode([&](DeviceNode& node) { inFlight = inFlight || node.Node().WriteInFlight(); });
      if (!inFlight) m_state = State::Requests;
      break;
    }
  }
  ForEachNode([](DeviceNode& node) { node.Node().Service(); });
}

void CTriconexChannel::Generate() {
  m_generation.Poll();
  if (m_generateFor == nullptr) return;
  CDevice* device = m_generateFor;
  if (m_generation.Run(device, [device](CTagDatabaseContainer& tags) { return GenerateDeviceTags(*device, tags); })) {
    m_generateFor = nullptr;
  }
}

void CTriconexChannel::Bind() {
  auto* prop = dynamic_cast<CTriconexChannelProp*>(Channel()->GetCustomProp());
  NetworkAdapter* primary = nullptr;
  NetworkAdapter* secondary = nullptr;
  if (prop != nullptr && m_adapters != nullptr) {
    const TriconexChannelSettings settings = prop->Get();
    primary = m_adapters->Open(settings.primaryAdapter);
    if (settings.redundancy) secondary = m_adapters->Open(settings.secondaryAdapter);
  }
  const std::u16string name = Channel()->GetName();
  ForEachNode([&](DeviceNode& node) { node.UseAdapters(name, primary, secondary); });
}

void CTriconexChannel::TakeRequests() {
  int kind = kAnyRequest;
  for (int counted = 0; counted < kRequestsPerPass;) {
    CScanTag* record = FwGetNextRequest(Context(), kind);
    if (record == nullptr) return;
    kind = record->flags.writeRequest ? kWritesOnly : kReadsOnly;
    bool wasCounted = false;
    if (!Take(*record, wasCounted)) return;
    if (wasCounted) ++counted;
  }
}

bool CTriconexChannel::Take(CScanTag& record, bool& counted) {
  DeviceNode* node = NodeOf(record.device);
  const bool write = record.flags.writeRequest;
  if (node == nullptr) {
    if (write) {
      FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
    } else {
      FwReadFailed(&record, false, true);
    }
    return false;
  }
  const TriconexAddress& address = TagFields<TriconexAddress>(record);
  if (address.status != StatusSelector::None) {
    record.value.SetBool(node->Node().StatusValue(address.status) ? TRUE : FALSE);
    FwTagUpdate(&record, false, nullptr, nullptr);
    counted = true;
    return true;
  }
  if (write) {
    WriteRequest request{.address = address,
                         .type = kit::ElementType(record),
                         .values = ElementsOf(record),
                         .tagAddress = record.tag != nullptr ? record.tag->GetAddress() : u"",
                         .token = reinterpret_cast<std::uintptr_t>(&record)};
    if (request.values.empty() || !node->Node().QueueWrite(std::move(request))) {
      FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
      return false;
    }
    m_state = State::SendWrites;
    return node->Node().WritesPending() <= kWritesBeforeSend;
  }
  if (node->Node().HasBinData(address.bin)) {
    CompleteRead(record, *node);
    counted = true;
    return true;
  }
  m_waitingRead = &record;
  m_readTaken = GetTickCount();
  m_state = State::WaitBin;
  return false;
}

void CTriconexChannel::WaitForBin() {
  CScanTag& record = *m_waitingRead;
  DeviceNode* node = NodeOf(record.device);
  if (node == nullptr) {
    FwReadFailed(&record, false, true);
  } else {
    const bool arrived = node->Node().HasBinData(TagFields<TriconexAddress>(record).bin);
    const auto timeout = static_cast<DWORD>(record.device->GetRequestTimeout());
    if (!arrived && win::TickElapsed(GetTickCount(), m_readTaken) <= timeout) return;
    CompleteRead(record, *node);
  }
  m_waitingRead = nullptr;
  m_state = State::Requests;
}

void CTriconexChannel::CompleteRead(CScanTag& record, DeviceNode& node) {
  const ReadResult result = node.Node().Read(TagFields<TriconexAddress>(record), kit::ElementType(record));
  WORD quality = result.quality;
  if (!result.values.empty() && !StoreElements(record, result.values)) quality = kQualityBad;
  FILETIME stamp{};
  const bool stamped = node.UsesDeviceTimestamp() && result.stamp != 0;
  if (stamped) {
    stamp.dwLowDateTime = static_cast<DWORD>(result.stamp);
    stamp.dwHighDateTime = static_cast<DWORD>(result.stamp >> 32);
  }
  FwTagUpdate(&record, false, &quality, stamped ? &stamp : nullptr);
}

}  // namespace nx::triconex
