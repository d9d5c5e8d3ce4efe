#include "drivers/bacnet/drv_bacnet_ip/device_client.h"

#include <variant>

#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "platform/sync/tick_wait.h"
#include "platform/win/clock.h"

namespace nx::bacnet {
namespace {

constexpr DWORD kConnectionPauseMs = 10;
constexpr std::uint32_t kDeviceObject = 8;
constexpr std::uint32_t kSegmentationSupported = 107;
constexpr std::uint32_t kMaxApduLengthAccepted = 62;
constexpr std::uint32_t kProtocolServicesSupported = 97;
constexpr std::uint32_t kBroadcastEverywhere = 0xFFFFFFFF;

bool IsConnectionPhase(TransactionPhase phase) {
  switch (phase) {
    case TransactionPhase::ForeignDeviceRegistration:
    case TransactionPhase::WhoIs:
    case TransactionPhase::ReadSegmentation:
    case TransactionPhase::ReadMaxApdu:
    case TransactionPhase::ReadServicesSupported:
      return true;
    default:
      return false;
  }
}

}  // namespace

DeviceClient::DeviceClient(BacnetNode& node, ClientEvents& events) : m_node(node), m_events(events) {
  m_local.servicesSupported = LocalServicesSupported();
}

DeviceClient::~DeviceClient() {
  Cancel();
  ForgetAddress();
  m_node.Registry().RemoveDeviceInstance(MakeDeviceKey(m_settings.network, m_settings.instance));
  if (!m_node.Registry().OwnedByOther(&m_queue)) m_node.Registry().ClearRegistrationOwner();
}

void DeviceClient::Cancel() {
  if (m_transaction.Busy()) m_transaction.Complete(false, false);
}

void DeviceClient::RefreshSettings(const ConnectionSettings& settings) {
  const ConnectionSettings& was = m_settings;
  if (!m_haveSettings || settings.network != was.network || settings.instance != was.instance ||
      settings.discover != was.discover || settings.foreignDevice != was.foreignDevice || settings.port != was.port ||
      m_registrationKey.empty() || (!settings.discover && settings.deviceIp != m_deviceIp)) {
    m_connected = false;
  }
  m_settings = settings;
  m_haveSettings = true;
  m_channelNetwork = settings.channelNetwork;
  m_local.timeToLive = settings.timeToLive;
  const BipAddress own = m_node.LocalAddress();
  m_local.address = {settings.channelNetwork, Bytes(own.begin(), own.end())};
  m_local.SetMaxSegmentsCode(settings.maxSegmentsCode);
  m_local.windowSize = static_cast<std::uint8_t>(settings.windowSize == 0 ? 1 : settings.windowSize);
  m_local.SetMaxApduCode(settings.maxApduCode);
  if (!m_connected) Connect();
}

bool DeviceClient::BeginRequest(ConfirmedRequest request, ExpectedReply reply, TransactionPhase phase) {
  if (m_transaction.Busy()) return false;
  m_destinationIp = m_deviceIp;
  if (!m_transaction.BeginConfirmed(std::move(request), m_node.NextInvokeId(), reply, m_settings.timing)) return false;
  m_phase = phase;
  return true;
}

bool DeviceClient::ReadsWholeLists() const {
  constexpr std::size_t kReadPropertyMultiple = 14;
  return m_remote.servicesSupported.test(kReadPropertyMultiple) &&
         m_local.servicesSupported.test(kReadPropertyMultiple) && m_remote.TransmitsSegmented() &&
         m_local.ReceivesSegmented();
}

void DeviceClient::Connect() {
  m_deviceIp = 0;
  m_devicePort = 0;
  m_remote = ApduParameters{};
  ForgetAddress();
  bool servicesRead = false;
  if (!m_settings.discover) {
    m_remote.instance = m_settings.instance;
    m_deviceIp = m_settings.deviceIp;
    m_devicePort = m_settings.port;
    const BipAddress mac = MakeBipAddress(m_deviceIp, m_devicePort);
    m_remote.address = {m_settings.network, Bytes(mac.begin(), mac.end())};
    m_remote.ip = m_deviceIp;
    m_remote.port = m_devicePort;
    if (!Register(FormatAddress(m_remote.address))) return;
    if (!ReadCapability(kSegmentationSupported, TransactionPhase::ReadSegmentation, strings::kNoSegmentationRead) ||
        !ReadCapability(kMaxApduLengthAccepted, TransactionPhase::ReadMaxApdu, strings::kNoMaxApduRead)) {
      return;
    }
    servicesRead =
        ReadCapability(kProtocolServicesSupported, TransactionPhase::ReadServicesSupported, strings::kNoServicesRead);
  } else {
    if (!Discover()) return;
    servicesRead =
        ReadCapability(kProtocolServicesSupported, TransactionPhase::ReadServicesSupported, strings::kNoServicesRead);
  }
  if (servicesRead) {
    m_connected = true;
    m_connectErrorsArmed = true;
  }
}

bool DeviceClient::Register(const std::string& key) {
  if (!m_node.Registry().AddDeviceAddress(&m_queue, key)) {
    if (m_duplicateArmed) m_events.Log(strings::kClientNotInitialized);
    m_duplicateArmed = false;
    return false;
  }
  m_registrationKey = key;
  m_duplicateArmed = true;
  return true;
}

void DeviceClient::ForgetAddress() {
  if (m_registrationKey.empty()) return;
  m_node.Registry().RemoveDeviceAddress(m_registrationKey);
  m_registrationKey.clear();
}

void DeviceClient::LogConnectError(UINT message) {
  if (m_connectErrorsArmed) m_events.Log(message);
  m_connectErrorsArmed = false;
}

template <typename Done>
bool DeviceClient::StepUntil(DWORD timeoutMs, Done done) {
  const nx::sync::TickDeadline deadline(timeoutMs);
  while (!done()) {
    if (deadline.Passed()) return false;
    Step();
    if (done()) break;
    if (!m_events.Pause(kConnectionPauseMs)) return false;
  }
  return true;
}

bool DeviceClient::Discover() {
  if (m_settings.foreignDevice && !RegisterForeignDevice()) return false;
  const std::uint64_t key = MakeDeviceKey(m_settings.network, m_settings.instance);
  if (!m_node.Registry().AddDeviceInstance(&m_queue, key)) {
    if (m_duplicateArmed) m_events.Log(strings::kClientNotInitialized);
    m_duplicateArmed = false;
    return false;
  }
  m_duplicateArmed = true;
  m_remote.address = {};
  switch (m_settings.scope) {
    case DiscoveryScope::Local:
      if (!m_settings.localBroadcast) {
        m_node.Registry().RemoveDeviceInstance(key);
        return false;
      }
      m_destinationIp = *m_settings.localBroadcast;
      m_remote.address.network = kGlobalBroadcastNetwork;
      break;
    case DiscoveryScope::Global:
      m_destinationIp = kBroadcastEverywhere;
      m_remote.address.network = kGlobalBroadcastNetwork;
      break;
    case DiscoveryScope::Remote:
      m_destinationIp = kBroadcastEverywhere;
      m_remote.address.network = m_settings.network;
      break;
  }
  m_devicePort = m_settings.port;
  if (m_settings.foreignDevice) m_destinationIp = m_settings.bbmdIp;
  m_iAmSeen = false;
  m_discovering = true;
  const DWORD start = GetTickCount();
  const BvllFunction function =
      m_settings.foreignDevice ? BvllFunction::DistributeBroadcastToNetwork : BvllFunction::OriginalBroadcastNpdu;
  m_node.NextInvokeId();  // a Who-Is takes an invoke ID too
  const std::int32_t instance = static_cast<std::int32_t>(m_settings.instance);
  if (m_transaction.BeginWhoIs({instance, instance}, function)) {
    m_phase = TransactionPhase::WhoIs;
    const DWORD left = m_settings.connectTimeoutMs -
                       std::min(m_settings.connectTimeoutMs, nx::win::TickElapsed(GetTickCount(), start));
    StepUntil(left, [&] { return m_iAmSeen; });
  }
  m_discovering = false;
  m_node.Registry().RemoveDeviceInstance(key);
  if (!m_iAmSeen) {
    LogConnectError(strings::kNoIAm);
    Cancel();
    m_deviceIp = 0;
    m_devicePort = 0;
    return false;
  }
  if (!Register(FormatAddress(m_remote.address))) return false;
  m_deviceIp = m_remote.ip;
  m_devicePort = m_remote.port;
  return true;
}

bool DeviceClient::RegisterForeignDevice() {
  DeviceRegistry& registry = m_node.Registry();
  if (registry.RegistrationRemaining() >= m_settings.connectTimeoutMs) return true;
  if (registry.OwnedByOther(&m_queue)) return false;
  registry.SetRegistrationOwner(&m_queue);
  m_destinationIp = m_settings.bbmdIp;
  m_devicePort = m_settings.port;
  m_resultSeen = false;
  if (m_transaction.BeginRegistration(m_local.timeToLive, m_settings.timing)) {
    m_phase = TransactionPhase::ForeignDeviceRegistration;
    if (!StepUntil(m_settings.connectTimeoutMs, [&] { return m_resultSeen; })) Cancel();
  }
  const bool registered = m_resultSeen && m_resultCode == 0;
  registry.StartRegistrationTimer(registered, m_local.timeToLive);
  registry.ClearRegistrationOwner();
  if (!registered) LogConnectError(strings::kNoForeignRegistration);
  return registered;
}

bool DeviceClient::ReadCapability(std::uint32_t property, TransactionPhase phase, UINT failure) {
  m_capabilityRead = false;
  ReadPropertyRequest read;
  read.object = {kDeviceObject, m_remote.instance};
  read.property = property;
  if (BeginRequest(read, ExpectedReply::ComplexAck, phase)) {
    // The transaction's own retries bound the wait; the request time-out is a last resort.
    const DWORD bound = m_settings.timing.timeoutMs * static_cast<DWORD>(m_settings.timing.attempts.Allowed() + 1);
    if (!StepUntil(bound, [&] { return !m_transaction.Busy(); })) Cancel();
  }
  if (!m_capabilityRead) LogConnectError(failure);
  return m_capabilityRead;
}

bool DeviceClient::TakeCapability(const ReadPropertyRequest& read) {
  if (read.error.Present() || !read.value) return false;
  switch (m_phase) {
    case TransactionPhase::ReadSegmentation:
      if (read.value->number > 3) return false;
      m_remote.segmentation = static_cast<Segmentation>(read.value->number);
      return true;
    case TransactionPhase::ReadMaxApdu:
      return m_remote.SetMaxApduLength(read.value->number);
    case TransactionPhase::ReadServicesSupported:
      for (std::size_t bit = 0; bit < read.value->bits.size() && bit < kServiceBits; ++bit) {
        m_remote.servicesSupported.set(bit, read.value->bits[bit]);
      }
      return true;
    default:
      return false;
  }
}

bool DeviceClient::SendFrame(std::span<const std::uint8_t> frame) {
  return m_node.SendTo(frame, m_destinationIp, m_devicePort);
}

bool DeviceClient::AcceptNotification(const CovNotification& notification) {
  return notification.initiatingDevice == ObjectId{kDeviceObject, m_remote.instance} &&
         m_events.AcceptNotification(notification);
}

void DeviceClient::OnUnconfirmed(const UnconfirmedRequest& request, const ReceivedMessage& message) {
  if (const auto* notification = std::get_if<CovNotification>(&request)) {
    if (notification->initiatingDevice == ObjectId{kDeviceObject, m_remote.instance}) {
      m_events.OnNotification(*notification);
    }
    return;
  }
  const auto& iAm = std::get<IAmRequest>(request);
  if (!m_discovering || iAm.device != ObjectId{kDeviceObject, m_settings.instance}) return;
  m_remote.instance = iAm.device.instance;
  m_remote.SetMaxApduLength(iAm.maxApduLength);
  m_remote.segmentation = iAm.segmentation <= 3 ? static_cast<Segmentation>(iAm.segmentation) : Segmentation::None;
  m_remote.SetMaxSegmentsCode(0);
  m_remote.address = message.sourceAddress;
  m_remote.ip = (std::uint32_t{message.source[0]} << 24) | (std::uint32_t{message.source[1]} << 16) |
                (std::uint32_t{message.source[2]} << 8) | message.source[3];
  m_remote.port = static_cast<std::uint16_t>((message.source[4] << 8) | message.source[5]);
  m_iAmSeen = true;
}

void DeviceClient::OnBvlcResult(std::uint16_t code) {
  m_resultCode = code;
  m_resultSeen = true;
}

void DeviceClient::OnRefused(Refusal refusal, std::uint8_t reason) { m_events.LogRefusal(refusal, reason); }

bool DeviceClient::OnResult(ConfirmedRequest& request) {
  if (!IsConnectionPhase(m_phase)) return m_events.OnResult(m_phase, request);
  const auto* read = std::get_if<ReadPropertyRequest>(&request);
  m_capabilityRead = read != nullptr && TakeCapability(*read);
  return m_capabilityRead;
}

void DeviceClient::OnCompleted(bool success, bool timedOut) {
  const TransactionPhase phase = std::exchange(m_phase, TransactionPhase::None);
  if (!IsConnectionPhase(phase)) return m_events.OnCompleted(phase, success);
  if (timedOut) {
    if (!m_events.ErrorState()) m_events.Log(strings::kNotResponding);
    m_events.SetErrorState(true);
  } else {
    m_events.SetErrorState(!success);
  }
}

}  // namespace nx::bacnet
