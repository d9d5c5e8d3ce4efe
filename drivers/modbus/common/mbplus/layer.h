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
#include <span>
#include <string_view>
#include <vector>

#include "drivers/kit/transport/blocking_request.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/kit/transport/request_cycle.h"
#include "drivers/modbus/common/mbplus/global_data.h"
#include "drivers/modbus/common/mbplus/messages.h"
#include "drivers/modbus/common/mbplus/network.h"
#include "drivers/modbus/common/mbplus/slave_path.h"
#include "drivers/modbus/common/mbplus/transaction.h"
#include "drivers/modbus/common/mbplus/unsolicited_table.h"
#include "drivers/protocols/modbus/pdu_length.h"
#include "drivers/vallib_3/channel_table.h"
#include "platform/sync/event.h"
#include "platform/sync/owned_thread.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::mbplus {

class CMbpLayer;

// What the layer keeps of one device of a channel, by the device's driver number.
struct MbpDeviceRecord {
  char16_t masterId[32] = {};      // the ID in master form (an S path as its DM path)
  char16_t configuredId[32] = {};  // the ID as configured when the record was made
  std::uint16_t routing[5] = {};
};

// The base of every channel object. While idle it serves the framework's requests through the
// driver's request handler; a request that needs the network becomes the channel's transaction,
// which the kind carries on the kit's request cycle: the mailbox and Hilscher kinds on the
// channel's thread (the blocking form), the netlib kind on the framework's ticks. A transaction
// that gets no reply within the device's time-out is sent again until the device's attempts are
// used up; every failed attempt and every transaction started sets the shared packet delay,
// which holds back every channel's next packet.
class CMbpChannel {
 public:
  static constexpr DWORD kDefaultTimeoutMs = 500;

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
  CMbpLayer& Layer() const { return m_layer; }
  int GetAdapterNumber() const { return m_adapter; }
  MbpDeviceRecord& DeviceRecord(int driverNumber);
  bool Busy() const { return m_busy; }
  // The last word written to a TIO Module register by this channel (its bit writes without a
  // read take their other bits from it).
  std::uint16_t& LastWrittenWord() { return m_lastWrittenWord; }

 protected:
  // The channel's pass while idle: a pending tag generation takes its step.
  void IdlePass();
  // Idle: the pending tag generation's step, or the handler's next request; true when the
  // channel is then busy with a transaction whose path is open.
  bool TakeRequest();
  // The device's ID as configured now: a changed one is taken (its routing read again) and the
  // open path forgotten. True when it changed.
  bool RefreshDevice(CDevice& device);
  // A reply came (m_tx.reply): the handler judges it (Done: the channel is idle).
  ReplyStep TakeReply();
  // An attempt failed: the packet delay starts again and the request is to be sent again.
  void RestartAttempt();
  // No attempt is left: the request fails and the channel is idle.
  void FailTransaction();
  // Holds the packet back while the shared delay runs: true while it does (10 ms taken off).
  bool PacketDelayed();
  void StartPacketDelay();
  const std::uint16_t* Routing() const { return m_routing; }
  // The frame to the channel's diagnostics (sent or received).
  void ReportFrame(bool sent, const std::uint8_t* bytes, DWORD length);

  // The kind's timing and path.
  virtual void LoadTiming(CDevice& device);
  virtual bool OpenPath() = 0;
  virtual void ClosePath() = 0;

  CMbpLayer& m_layer;
  MbpTransaction m_tx;
  bool m_busy = false;
  bool m_sent = false;
  int m_openDevice = -1;  // the driver number of the device whose path is open
  int m_openAdapter = -1;
  DWORD m_timeout = kDefaultTimeoutMs;  // milliseconds; the netlib kind's send time-out in seconds
  nx::kit::RequestAttempts m_attempts;

 private:
  nx::sync::OrderedMutex m_importLock{nx::sync::LockLevel::kDriverChannel};
  TagImportStep m_import;  // pending, and not taking a step now
  bool m_importStepping = false;

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const int m_adapter;
  std::vector<MbpDeviceRecord> m_devices;
  std::uint16_t m_routing[5] = {};  // of the transaction's device
  std::uint16_t m_lastWrittenWord = 0;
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

 protected:
  using AttemptEnd = nx::kit::BlockingRequest::AttemptEnd;
  using Wake = nx::kit::BlockingRequest::Wake;

  // Ends the thread: the kind's destructor calls it before its own members go.
  void StopThread();
  // One pass of the thread: the pending tag generation's step, or the handler's next request
  // carried to its end on the cycle, an attempt at a time.
  void Pass();
  // One attempt of the transaction taken (the packet delay has run): the kind's exchanges, a
  // pass apart, until a reply ends the request or the attempt.
  virtual AttemptEnd Attempt() = 0;
  // Waits a pass at a time while the packet delay runs; false when the thread is stopped.
  bool AwaitPacketDelay();
  // A transaction's next step goes at the next pass, after the packet delay.
  bool NextPass();
  nx::kit::BlockingRequest& Request() { return m_request; }

 private:
  void Run();

  std::shared_ptr<nx::sync::Event> m_stop =
      std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false);
  nx::kit::BlockingRequest m_request{m_stop};
  nx::sync::OwnedThread m_thread;
};

// The mailbox kind: a master path of the adapter's mailbox per channel, commands that
// complete through the overlapped block's event.
class CMbpMbxChannel final : public CMbpThreadChannel {
 public:
  CMbpMbxChannel(CMbpLayer& layer, CChannelContext* context, CChannel* channel);
  ~CMbpMbxChannel() override;

 private:
  AttemptEnd Attempt() override;
  bool OpenPath() override;
  void ClosePath() override;
  // Sends the transaction and waits for its reply within the time-out: Signalled when it came
  // (m_tx.reply); without one (TimedOut, Stopped) the command is aborted.
  Wake Transact();

  MbxHandle m_mailbox = nullptr;
  int m_masterPath = 0;
  bool m_pathOpen = false;
  int m_lastAdapterTried = -1;
  const std::shared_ptr<nx::sync::Event> m_done =
      std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false);
  HANDLE m_doneHandle = nullptr;
  MbxOverlapped m_overlapped;
};

// The Hilscher kind: card messages to the channel's board (its adapter number), each with the
// channel's message number; the path is the device's routing alone.
class CMbpHilChannel final : public CMbpThreadChannel {
 public:
  using CMbpThreadChannel::CMbpThreadChannel;
  ~CMbpHilChannel() override { StopThread(); }

 private:
  AttemptEnd Attempt() override;
  bool OpenPath() override { return true; }
  void ClosePath() override { m_openDevice = -1; }
  // Puts the transaction's request message; false (the request failed) when the card refuses it.
  bool Put();
  // Takes the reply message into the transaction's reply frame (Answer); CardFailed (the
  // request failed) when the card gives no message.
  enum class Got { Answer, NoAnswer, CardFailed };
  Got Get();

  std::uint8_t m_number = 0;
};

// The netlib kind: a path of the device's name, sent and polled on the framework's ticks. Its
// cycle counts the reply's time-out in ticks, where a late tick counts as one of 10 ms.
class CMbpNetChannel final : public CMbpChannel,
                             private nx::kit::RequestCycleClient<std::size_t>,
                             private nx::kit::RequestResend {
 public:
  using CMbpChannel::CMbpChannel;
  ~CMbpNetChannel() override;

  void Tick(DWORD elapsedMs) override { m_cycle.Tick(elapsedMs); }

 private:
  // The cycle's hooks; a reply is its length.
  bool OnTick() override;
  void OnIdle() override;
  void OnReply(std::size_t length) override;
  void OnFinishedByReply() override {}
  void OnAttemptsSpent() override;
  void Resend() override;

  void LoadTiming(CDevice& device) override;
  bool OpenPath() override;
  void ClosePath() override;
  // The transaction's step on this tick: held while the packet delay runs, sent when it has
  // not gone out, else its reply polled. True when the tick counts towards the time-out.
  bool Step();
  bool Send(int seconds);
  // An attempt ended: a receive still waiting is cancelled, and the packet delay restarts.
  void EndAttempt();

  nx::kit::RequestCycle<std::size_t> m_cycle{*this, *this, nx::kit::TickCounting{100, 10}};
  netlib::Handle m_path = nullptr;
  DWORD m_receiveTimeout = kDefaultTimeoutMs;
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
  // The adapter libraries the driver binds, in the order tried.
  AdapterLibraries libraries{};
  // Devices each channel keeps a record of, by driver number.
  int deviceRecords = 8192;
  // The reply buffer the mailbox kind hands to each master command (at most kMbxReplyBytes).
  DWORD replyBytes = kMbxReplyBytes;
  // The message logged once when an adapter's mailbox does not open ("Unable to open adapter %d.").
  UINT adapterNotOpened = messages::kAdapterNotOpened;
  // The message logged once per start when a global data tag is served by the netlib kind,
  // which has no global data.
  UINT globalDataDisabled = messages::kGlobalDataDisabled;
  // Whether such a tag's read is refused as an illegal address (else it just fails).
  bool disabledGlobalDataIllegal = true;
  // The reply layouts of the functions the driver sends beyond the standard ones, by which the
  // netlib kind sizes a reply that carries no length; empty: the standard functions only.
  std::span<const nx::modbus::FunctionLayout> replyLayouts{};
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
  // The driver's handler of its channels' requests, set before the first channel; without one
  // the channels serve no requests.
  void SetRequestHandler(MbpRequestHandler* handler) { m_handler = handler; }
  MbpRequestHandler* RequestHandler() const { return m_handler; }
  // Held while a channel of the mailbox or Hilscher kind takes requests from the framework, so
  // that the channels of one kind take theirs one at a time.
  nx::sync::OrderedMutex& DispatchLock() { return m_dispatchLock; }
  AdapterKind Kind() const { return m_network.Kind(); }
  const LayerOptions& Options() const { return m_options; }
  const LayerProfile& Profile() const { return m_profile; }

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
  MbpRequestHandler* m_handler = nullptr;
  nx::sync::OrderedMutex m_dispatchLock{nx::sync::LockLevel::kDriverRegistry};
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

}  // namespace nx::mbplus
