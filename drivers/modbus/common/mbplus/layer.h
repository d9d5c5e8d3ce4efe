// The Modbus Plus network layer of a driver: the adapter library it binds (network.h), the
// table of 32 channel objects, and the state all channels share (the packet delay, the
// options read at start, the global data enable event and the count of global data tags).
//
// Channel objects are of the kind of the library bound: the mailbox and Hilscher kinds run a
// thread of their own, stopped by an event and joined when the object goes; the netlib kind
// runs on the framework's ticks. With the Hilscher kind one channel only may use each adapter.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "drivers/modbus/common/mbplus/global_data.h"
#include "drivers/modbus/common/mbplus/network.h"
#include "drivers/modbus/common/mbplus/slave_path.h"
#include "drivers/modbus/common/mbplus/unsolicited_table.h"
#include "drivers/vallib_3/channel_table.h"
#include "platform/sync/event.h"
#include "platform/sync/owned_thread.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace mbplus {

class CMbpLayer;

// What the layer keeps of one device of a channel, by the device's driver number.
struct MbpDeviceRecord {
  char16_t masterId[32] = {};      // the ID in master form (an S path as its DM path)
  char16_t configuredId[32] = {};  // the ID as configured when the record was made
  std::uint16_t routing[5] = {};
};

// The base of every channel object.
class CMbpChannel {
 public:
  static constexpr int kDeviceRecords = 8192;

  CMbpChannel(CMbpLayer& layer, CChannelContext* context, CChannel* channel);
  virtual ~CMbpChannel();
  CMbpChannel(const CMbpChannel&) = delete;
  CMbpChannel& operator=(const CMbpChannel&) = delete;

  // The framework's tick: the netlib kind's transactions run on it.
  virtual void Tick(DWORD elapsedMs);

  // One step of a tag generation for a device of the channel: its first call starts the work,
  // and it answers true once the result has gone to the server.
  using TagImportStep = std::function<bool()>;
  // drv_AutoGenerateTagDatabase: the generation runs at the channel's next idle passes, and
  // the channel serves no requests until it has ended. A request while one is pending is not
  // taken (the server asks again).
  void RequestTagImport(TagImportStep step);
  bool TagImportPending();

  CChannelContext* Context() const { return m_context; }
  CChannel* Channel() const { return m_channel; }
  int GetAdapterNumber() const { return m_adapter; }
  MbpDeviceRecord& DeviceRecord(int driverNumber);

 protected:
  // The channel's pass while idle: a pending tag generation takes its step.
  void IdlePass();

  CMbpLayer& m_layer;

 private:
  nx::sync::OrderedMutex m_importLock{nx::sync::LockLevel::kDriverChannel};
  TagImportStep m_import;  // pending, and not taking a step now
  bool m_importStepping = false;

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const int m_adapter;
  std::vector<MbpDeviceRecord> m_devices;
};

// A channel of the mailbox or Hilscher kind: a thread of its own that runs until the object
// goes, with a pass every 10 ms.
class CMbpThreadChannel : public CMbpChannel {
 public:
  static constexpr DWORD kPassMs = 10;

  CMbpThreadChannel(CMbpLayer& layer, CChannelContext* context, CChannel* channel);
  ~CMbpThreadChannel() override;

  // Starts the channel's thread; false when the system refuses one.
  bool StartThread();
  bool ThreadRunning() const { return m_thread.Owned() && !m_thread.Ended(); }

 private:
  void Run();

  std::shared_ptr<nx::sync::Event> m_stop =
      std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false);
  nx::sync::OwnedThread m_thread;
};

class CMbpMbxChannel final : public CMbpThreadChannel {
 public:
  using CMbpThreadChannel::CMbpThreadChannel;
};

class CMbpHilChannel final : public CMbpThreadChannel {
 public:
  using CMbpThreadChannel::CMbpThreadChannel;
};

class CMbpNetChannel final : public CMbpChannel {
 public:
  using CMbpChannel::CMbpChannel;

  void Tick(DWORD elapsedMs) override;
};

// The options a driver reads from its registry key at start.
struct LayerOptions {
  static constexpr std::int32_t kNoPacketDelay = -1;
  static constexpr std::int32_t kMaxPacketDelay = 20000;

  bool moore = false;
  std::int32_t packetDelay = kNoPacketDelay;  // milliseconds after each transmission
  bool retryWrites = false;

  // The stored values as the options take them: a packet delay below 0 is none, above
  // 20000 ms 20000.
  static LayerOptions FromStored(DWORD moore, DWORD packetDelay, DWORD retryWrites);
};

// What sets one driver on the layer apart from another.
struct LayerProfile {
  // Data slave paths of each adapter (mailbox and netlib kinds), numbered from 1.
  int slavePaths = 8;
};

class CMbpLayer {
 public:
  static constexpr int kSlots = 32;
  static constexpr int kMaxSlavePaths = 8;

  explicit CMbpLayer(const LayerProfile& profile = {}) : m_profile(profile) {}
  ~CMbpLayer();
  CMbpLayer(const CMbpLayer&) = delete;
  CMbpLayer& operator=(const CMbpLayer&) = delete;

  // drv_Start: every slot empty, network writes to the adapter images allowed, the unsolicited
  // table made, no global data tags; binds a library of `folder` (the driver module's, ending in '/'), creating the
  // global data enable event, or logs 1504 and answers false: then every channel is refused.
  bool Start(std::u16string_view folder, const LayerOptions& options);
  // drv_Stop: the channel objects go, the library is unbound, the event closed, the
  // unsolicited table gone.
  void Stop();

  CMbpNetwork& Network() { return m_network; }
  AdapterKind Kind() const { return m_network.Kind(); }
  const LayerOptions& Options() const { return m_options; }

  // drv_CreateChannel: the slot of a new channel object of the bound kind, or -1 when no
  // library is bound, every slot is taken, another channel of the driver uses the adapter of
  // a Hilscher channel (1509), or the object cannot be made (1507, 1505).
  int CreateChannel(CChannelContext* context, CChannel* channel);
  void DeleteChannel(int slot);
  void Tick(int slot, DWORD elapsedMs);
  // Runs `operation` on the slot's channel object under the table lock; nothing for a slot out
  // of range or empty.
  template <typename Operation>
  void WithChannel(int slot, Operation&& operation) {
    m_table.With(slot, std::forward<Operation>(operation));
  }

  // The packet delay counter, shared by every channel (milliseconds left).
  std::atomic<std::int32_t>& PacketDelayCounter() { return m_packetDelay; }

  // Whether holding register writes from the network reach the adapter images (until the
  // first unsolicited device tag).
  bool ImageWritesAllowed() const { return m_imageWrites.load(); }
  void StopImageWrites() { m_imageWrites = false; }

  // A global data tag parsed or released: the first sets the global data enable event, the
  // release of the last resets it.
  void GlobalDataTagParsed();
  void GlobalDataTagReleased();
  bool GlobalDataEnabled() const;
  int GlobalDataTags() const { return m_globalDataTags.load(); }

  // The count of channel objects alive.
  int ChannelObjects() const { return m_channelObjects.load(); }

  // The unsolicited devices' table, from Start (whether a library binds or not) to Stop; null
  // outside.
  CMbpUnsolicitedTable* Unsolicited() { return m_unsolicited.get(); }

  static constexpr int kAdapters = 4;
  // The global data cache of adapter 0..3 (mailbox kind), made with the first channel object
  // and gone with the last; null where it could not be made.
  CMbpGlobalData* GetGlobalData(int adapter);
  // Data slave path 1 of adapter 0..3 (mailbox and netlib kinds), made with the first channel
  // object and gone with the last; null where there is none. Its image is the adapter's.
  CMbpSlavePath* GetSlavePath(int adapter);

 private:
  friend class CMbpChannel;

  using GlobalDataCaches = std::array<std::unique_ptr<CMbpGlobalData>, kAdapters>;
  // An adapter's images and its slave paths, which serve them.
  struct SlaveSide {
    std::unique_ptr<MbpAdapterImage> image;
    std::vector<std::unique_ptr<CMbpSlavePath>> paths;
  };
  using SlaveSides = std::array<SlaveSide, kAdapters>;
  SlaveSides MakeSlaveSides();
  static void StopSlaveSides(SlaveSides& sides);
  // The first channel object makes the per-adapter objects, the last takes them away.
  void FirstChannelObject();
  void LastChannelObjectGone();

  // Another channel of the driver (the server's list) uses `adapter`.
  static bool AdapterTaken(CChannel* channel, int adapter);
  std::unique_ptr<CMbpChannel> Make(CChannelContext* context, CChannel* channel);

  const LayerProfile m_profile;
  CMbpNetwork m_network;
  LayerOptions m_options;
  CDriverChannelTable<CMbpChannel, kSlots> m_table;
  std::atomic<std::int32_t> m_packetDelay{0};
  std::atomic<bool> m_imageWrites{true};
  std::atomic<int> m_globalDataTags{0};
  std::atomic<int> m_channelObjects{0};
  std::shared_ptr<nx::sync::Event> m_globalDataEnable;
  nx::sync::OrderedMutex m_adapterObjectsLock{nx::sync::LockLevel::kDriverRegistry};
  GlobalDataCaches m_globalData;
  SlaveSides m_slaveSides;
  std::unique_ptr<CMbpUnsolicitedTable> m_unsolicited;
};

}  // namespace mbplus
