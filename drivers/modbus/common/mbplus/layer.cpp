#include "drivers/modbus/common/mbplus/layer.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

#include "common/contract/channel.h"
#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/common/mbplus/messages.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/wait.h"

namespace nx::mbplus {

LayerOptions LayerOptions::FromStored(DWORD moore, DWORD packetDelay, DWORD retryWrites) {
  const auto delay = static_cast<std::int32_t>(packetDelay);
  return LayerOptions{.moore = moore != 0,
                      .packetDelay = delay < 0 ? kNoPacketDelay : std::min(delay, kMaxPacketDelay),
                      .retryWrites = retryWrites != 0};
}

CMbpChannel::CMbpChannel(CMbpLayer& layer, CChannelContext* context, CChannel* channel)
    : m_layer(layer),
      m_context(context),
      m_channel(channel),
      m_adapter(AdapterNumberOf(channel)),
      m_devices(static_cast<std::size_t>(std::max(layer.m_profile.deviceRecords, 1))) {
  if (++m_layer.m_channelObjects == 1) m_layer.FirstChannelObject();
}

CMbpChannel::~CMbpChannel() {
  if (--m_layer.m_channelObjects == 0) m_layer.LastChannelObjectGone();
}

void CMbpChannel::Tick(DWORD) {}

void CMbpChannel::RequestTagImport(TagImportStep step) {
  std::lock_guard lock(m_importLock);
  if (m_import || m_importStepping || !step) return;
  m_import = std::move(step);
}

bool CMbpChannel::TagImportPending() {
  std::lock_guard lock(m_importLock);
  return m_import || m_importStepping;
}

void CMbpChannel::IdlePass() {
  TagImportStep step;
  {
    std::lock_guard lock(m_importLock);
    if (!m_import) return;
    step = std::move(m_import);
    m_import = nullptr;
    m_importStepping = true;
  }
  // The step hands the result to the server: no lock of the channel is held meanwhile.
  const bool ended = step();
  std::lock_guard lock(m_importLock);
  if (!ended) m_import = std::move(step);
  m_importStepping = false;
}

MbpDeviceRecord& CMbpChannel::DeviceRecord(int driverNumber) {
  return m_devices[static_cast<std::size_t>(std::clamp(driverNumber, 0, static_cast<int>(m_devices.size()) - 1))];
}

CMbpThreadChannel::CMbpThreadChannel(CMbpLayer& layer, CChannelContext* context, CChannel* channel)
    : CMbpChannel(layer, context, channel) {}

CMbpThreadChannel::~CMbpThreadChannel() { StopThread(); }

void CMbpThreadChannel::StopThread() {
  m_stop->Set();
  // Every wait of the thread ends on the stop event.
  m_thread.Join(INFINITE);
}

bool CMbpThreadChannel::StartThread() {
  return m_thread.Start([this] { Run(); });
}

void CMbpThreadChannel::Pass() {
  // A tag generation hands its result to the server without the dispatch lock held.
  if (TagImportPending()) {
    IdlePass();
    return;
  }
  {
    std::unique_lock dispatch(m_layer.DispatchLock());
    if (!TakeRequest()) return;
  }
  const auto outcome =
      m_request.Run(m_attempts, m_timeout, [this] { return AwaitPacketDelay() ? Attempt() : AttemptEnd::Stopped(); });
  if (outcome == nx::kit::BlockingRequest::Outcome::AttemptsSpent) FailTransaction();
}

bool CMbpThreadChannel::AwaitPacketDelay() {
  while (PacketDelayed()) {
    if (!m_request.Pause(kPassMs)) return false;
  }
  return true;
}

bool CMbpThreadChannel::NextPass() { return m_request.Pause(kPassMs) && AwaitPacketDelay(); }

void CMbpThreadChannel::Run() {
  const std::array<std::shared_ptr<nx::sync::WaitableObject>, 1> stop{m_stop};
  do {
    Pass();
  } while (nx::sync::WaitForObjectsOnTick(stop, false, kPassMs) != WAIT_OBJECT_0);
  ClosePath();
}

CMbpLayer::~CMbpLayer() { Stop(); }

bool CMbpLayer::Start(std::u16string_view folder, const LayerOptions& options) {
  m_table.Clear();
  m_imageWrites = true;
  m_globalDataTags = 0;
  m_packetDelay = 0;
  m_options = options;
  if (m_unsolicited == nullptr) m_unsolicited = std::make_unique<CMbpUnsolicitedTable>();
  if (!m_network.Bind(folder, m_profile.libraries)) {
    FwLogMessage(messages::kNoLibrary);
    return false;
  }
  m_globalDataEnable = std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false);
  return true;
}

void CMbpLayer::Stop() {
  m_table.Clear();
  m_network.Unbind();
  m_globalDataEnable.reset();
  m_unsolicited.reset();
}

bool CMbpLayer::AdapterTaken(CChannel* channel, int adapter) {
  for (int index = 0;; ++index) {
    CChannel* other = FwGetChannel(index);
    if (other == nullptr) return false;
    if (other != channel && AdapterNumberOf(other) == adapter) return true;
  }
}

std::unique_ptr<CMbpChannel> CMbpLayer::Make(CChannelContext* context, CChannel* channel) {
  const AdapterKind kind = Kind();
  const CString name = channel != nullptr ? CString(channel->GetName()) : CString();
  if (kind == AdapterKind::Hilscher && AdapterTaken(channel, AdapterNumberOf(channel))) {
    FwLogMessage(messages::kOneChannelPerCard, static_cast<const WCHAR*>(name));
    return nullptr;
  }
  try {
    if (kind == AdapterKind::Netlib) return std::make_unique<CMbpNetChannel>(*this, context, channel);
    std::unique_ptr<CMbpThreadChannel> made;
    if (kind == AdapterKind::Mailbox) {
      made = std::make_unique<CMbpMbxChannel>(*this, context, channel);
    } else {
      made = std::make_unique<CMbpHilChannel>(*this, context, channel);
    }
    if (!made->StartThread()) {
      FwLogMessage(messages::kNoResources);
      return nullptr;
    }
    return made;
  } catch (const std::bad_alloc&) {
    if (kind != AdapterKind::Netlib) FwLogMessage(messages::kChannelNotInitialised, static_cast<const WCHAR*>(name));
    return nullptr;
  }
}

int CMbpLayer::CreateChannel(CChannelContext* context, CChannel* channel) {
  if (Kind() == AdapterKind::None) return -1;
  return m_table.CreateWith([&](int) { return Make(context, channel); });
}

void CMbpLayer::DeleteChannel(int slot) { m_table.Delete(slot); }

void CMbpLayer::Tick(int slot, DWORD elapsedMs) { m_table.Tick(slot, elapsedMs); }

CMbpLayer::SlaveSides CMbpLayer::MakeSlaveSides() {
  SlaveSides sides;
  const AdapterKind kind = Kind();
  if (kind != AdapterKind::Mailbox && kind != AdapterKind::Netlib) return sides;
  const int count = std::clamp(m_profile.slavePaths, 0, kMaxSlavePaths);
  const auto unsolicited = [this]() -> CMbpUnsolicitedTable* {
    return ImageWritesAllowed() ? nullptr : m_unsolicited.get();
  };
  for (SlaveSide& side : sides) {
    const int adapter = static_cast<int>(&side - sides.data());
    side.image = std::make_unique<MbpAdapterImage>();
    for (int number = 1; number <= count; ++number) {
      auto path = std::make_unique<CMbpSlavePath>(m_network, kind, adapter, number, *side.image, unsolicited);
      if (path->Start()) side.paths.push_back(std::move(path));
    }
  }
  return sides;
}

void CMbpLayer::StopSlaveSides(SlaveSides& sides) {
  // Every thread is asked first, so that the paths' waits in the library end together.
  for (SlaveSide& side : sides) {
    for (auto& path : side.paths) path->RequestStop();
  }
  for (SlaveSide& side : sides) side.paths.clear();
}

void CMbpLayer::FirstChannelObject() {
  SlaveSides sides = MakeSlaveSides();
  GlobalDataCaches made;
  for (int adapter = 0; Kind() == AdapterKind::Mailbox && adapter < kAdapters; ++adapter) {
    auto cache = std::make_unique<CMbpGlobalData>(m_network, adapter, m_globalDataEnable);
    if (cache->Start()) made[static_cast<std::size_t>(adapter)] = std::move(cache);
  }
  for (int adapter = 0; Kind() == AdapterKind::Hilscher && adapter < kAdapters; ++adapter) {
    made[static_cast<std::size_t>(adapter)] = CMbpGlobalData::ForCard(m_network, adapter);
  }
  std::lock_guard lock(m_adapterObjectsLock);
  m_globalData.swap(made);
  m_slaveSides.swap(sides);
}

void CMbpLayer::LastChannelObjectGone() {
  GlobalDataCaches gone;
  SlaveSides sides;
  {
    std::lock_guard lock(m_adapterObjectsLock);
    gone.swap(m_globalData);
    sides.swap(m_slaveSides);
  }
  // The threads end and are joined here, outside the lock.
  StopSlaveSides(sides);
}

CMbpGlobalData* CMbpLayer::GetGlobalData(int adapter) {
  if (adapter < 0 || adapter >= kAdapters) return nullptr;
  std::lock_guard lock(m_adapterObjectsLock);
  return m_globalData[static_cast<std::size_t>(adapter)].get();
}

CMbpSlavePath* CMbpLayer::GetSlavePath(int adapter) {
  if (adapter < 0 || adapter >= kAdapters) return nullptr;
  std::lock_guard lock(m_adapterObjectsLock);
  const auto& paths = m_slaveSides[static_cast<std::size_t>(adapter)].paths;
  return paths.empty() ? nullptr : paths.front().get();
}

void CMbpLayer::GlobalDataTagParsed() {
  if (++m_globalDataTags == 1 && m_globalDataEnable != nullptr) m_globalDataEnable->Set();
}

void CMbpLayer::GlobalDataTagReleased() {
  int count = m_globalDataTags.load();
  while (count > 0 && !m_globalDataTags.compare_exchange_weak(count, count - 1)) {
  }
  if (count == 1 && m_globalDataEnable != nullptr) m_globalDataEnable->Reset();
}

bool CMbpLayer::GlobalDataEnabled() const {
  if (m_globalDataEnable == nullptr) return false;
  const std::array<std::shared_ptr<nx::sync::WaitableObject>, 1> enable{m_globalDataEnable};
  return nx::sync::WaitForObjects(enable, false, 0) == WAIT_OBJECT_0;
}

}  // namespace nx::mbplus
