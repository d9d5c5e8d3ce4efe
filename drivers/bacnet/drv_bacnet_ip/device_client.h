// One BACnet device's client on its channel's node: it binds to the device (at a fixed
// address, or by Who-Is and I-Am, through the channel's BBMD when the channel is a foreign
// device), reads what the device can take (segmentation, max APDU length, protocol services),
// and runs the device's transaction. Its connection waits step only this client, with 10 ms
// pauses on the tick, holding up the channel's engine meanwhile. Everything here runs on the
// engine thread; the node's receive thread only fills the receive queue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drivers/bacnet/drv_bacnet_ip/apdu_parameters.h"
#include "drivers/bacnet/drv_bacnet_ip/bacnet_node.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/transaction.h"
#include "platform/sync/tick_wait.h"

namespace nx::bacnet {

// What a transaction is for.
enum class TransactionPhase : std::uint8_t {
  None = 0,
  Read = 1,
  Write = 2,
  Subscribe = 3,
  ForeignDeviceRegistration = 4,
  WhoIs = 5,
  ReadObjectList = 6,  // tag generation's reads
  ReadAllProperties = 7,
  ReadObjectName = 8,
  ReadSegmentation = 9,
  ReadMaxApdu = 10,
  ReadServicesSupported = 11,
  ReadWholeProperty = 12,  // the property a part of which is written, into the shared values
};

// The device's and its channel's settings as the client binds by them.
struct ConnectionSettings {
  std::uint16_t network = 1;  // the device ID's network and instance
  std::uint32_t instance = 0;
  bool discover = false;
  DiscoveryScope scope = DiscoveryScope::Local;
  std::uint32_t deviceIp = 0;  // without discovery; host order
  std::uint16_t port = 47808;  // the channel's UDP port, the device's too
  std::uint16_t channelNetwork = 1;
  bool foreignDevice = false;
  std::uint32_t bbmdIp = 0;
  std::uint16_t timeToLive = 60;
  // The directed broadcast address of the channel's adapter; none when it cannot be had.
  std::optional<std::uint32_t> localBroadcast;
  DWORD connectTimeoutMs = 3000;
  RequestTiming timing;
  std::uint32_t maxSegmentsCode = 0;
  std::uint32_t windowSize = 1;
  std::uint32_t maxApduCode = 5;
};

// What the client reports and hands on; the engine and the framework are behind it.
class ClientEvents {
 public:
  virtual ~ClientEvents() = default;
  // A message of the driver's string table about this device (its full name the argument).
  virtual void Log(UINT message) = 0;
  // 2505 or 2506 with the reason and its text.
  virtual void LogRefusal(Refusal refusal, std::uint8_t reason) = 0;
  virtual bool ErrorState() = 0;
  virtual void SetErrorState(bool failed) = 0;
  virtual bool AcceptNotification(const CovNotification& notification) = 0;
  virtual void OnNotification(const CovNotification& notification) = 0;
  // A tag transaction's reply; true for success.
  virtual bool OnResult(TransactionPhase phase, ConfirmedRequest& request) = 0;
  // A tag transaction ended (reads, writes, subscriptions).
  virtual void OnCompleted(TransactionPhase phase, bool success) = 0;
  // One pause of a connection wait on the tick; false once the channel goes, which ends the
  // wait at once.
  virtual bool Pause(DWORD ms) {
    nx::sync::PauseOnTick(ms);
    return true;
  }
};

class DeviceClient final : private TransactionPeer {
 public:
  DeviceClient(BacnetNode& node, ClientEvents& events);
  ~DeviceClient() override;
  DeviceClient(const DeviceClient&) = delete;
  DeviceClient& operator=(const DeviceClient&) = delete;

  // Takes the settings; binds to the device again when its addressing changed or it is not
  // bound yet.
  void RefreshSettings(const ConnectionSettings& settings);
  bool Connected() const { return m_connected; }

  // Starts a tag request; false while another is under way.
  bool BeginRequest(ConfirmedRequest request, ExpectedReply reply, TransactionPhase phase);
  // One step of the transaction, with up to five received frames.
  void Step() { m_transaction.Step(m_queue); }
  bool Busy() const { return m_transaction.Busy(); }
  // Ends a request under way as failed (the channel goes).
  void Cancel();

  const ApduParameters& Local() const { return m_local; }
  const ApduParameters& Remote() const { return m_remote; }
  std::uint32_t DeviceIp() const { return m_deviceIp; }
  // The device and this side both take ReadPropertyMultiple, and its segmented replies can be
  // received.
  bool ReadsWholeLists() const;
  std::uint16_t DevicePort() const { return m_devicePort; }

 private:
  void Connect();
  bool Discover();
  bool RegisterForeignDevice();
  bool ReadCapability(std::uint32_t property, TransactionPhase phase, UINT failure);
  // Steps the transaction with 10 ms pauses until `done` or `timeoutMs` has passed.
  template <typename Done>
  bool StepUntil(DWORD timeoutMs, Done done);
  bool Register(const std::string& key);
  void ForgetAddress();
  void LogConnectError(UINT message);
  bool TakeCapability(const ReadPropertyRequest& read);

  bool SendFrame(std::span<const std::uint8_t> frame) override;
  bool AcceptNotification(const CovNotification& notification) override;
  void OnUnconfirmed(const UnconfirmedRequest& request, const ReceivedMessage& message) override;
  void OnBvlcResult(std::uint16_t code) override;
  void OnRefused(Refusal refusal, std::uint8_t reason) override;
  bool OnResult(ConfirmedRequest& request) override;
  void OnCompleted(bool success, bool timedOut) override;

  BacnetNode& m_node;
  ClientEvents& m_events;
  ReceiveQueue m_queue;
  ApduParameters m_local;
  ApduParameters m_remote;
  std::uint16_t m_channelNetwork = 1;
  ClientTransaction m_transaction{*this, m_local, m_remote, m_channelNetwork};
  TransactionPhase m_phase = TransactionPhase::None;

  ConnectionSettings m_settings;
  bool m_haveSettings = false;
  bool m_connected = false;
  std::string m_registrationKey;
  std::uint32_t m_deviceIp = 0;
  std::uint16_t m_devicePort = 0;
  std::uint32_t m_destinationIp = 0;  // where frames go: the device, or a broadcast or the BBMD
  bool m_discovering = false;
  bool m_iAmSeen = false;
  bool m_resultSeen = false;
  std::uint16_t m_resultCode = 0;
  bool m_capabilityRead = false;
  bool m_connectErrorsArmed = true;
  bool m_duplicateArmed = true;
};

}  // namespace nx::bacnet
