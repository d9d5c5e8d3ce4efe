// A node's write engine: the pending writes (newest first) go out as write messages, each as
// long as the message may be, on the primary or, where it is in error, the secondary network;
// a message unanswered within the device's time-out goes again, the second time on the other
// network and then on both, until the device's attempts are spent.
#include <mutex>

#include "drivers/plc_protocols/drv_triconex_tcp/node.h"
#include "platform/text/format.h"
#include "platform/win/clock.h"

namespace nx::triconex {

namespace tsaa = protocols::tsaa;

namespace {

const messages::Message& WriteMessageOf(int fault) {
  static const messages::Message* const kByFault[] = {
      &messages::kWriteTimeout, &messages::kWriteNoData, &messages::kWriteMessageType, &messages::kWriteNodeNumber,
      &messages::kWriteModel,   &messages::kWriteCrc,    &messages::kWriteFormat,      &messages::kWriteResponseCode};
  return *kByFault[fault];
}

Network Other(Network network) { return network == Network::Primary ? Network::Secondary : Network::Primary; }

}  // namespace

bool TriconexNode::QueueWrite(WriteRequest request) {
  if (m_inFlight) return false;
  m_pending.push_front(std::move(request));
  return true;
}

std::optional<tsaa::WriteItem> TriconexNode::ItemOf(const WriteRequest& request) const {
  const TriconexAddress& address = request.address;
  const DATATYPE type = ScalarType(request.type);
  if (type == DATATYPE_SHORT || type == DATATYPE_WORD || request.values.empty()) return std::nullopt;
  tsaa::WriteItem item;
  item.bin = static_cast<std::uint8_t>(address.bin);
  item.offset = address.offset;
  item.count = static_cast<std::uint16_t>(request.values.size());
  if (address.element == Element::Bit) {
    item.elementBytes = 1;
    for (const std::uint32_t value : request.values) item.data.push_back(value != 0 ? 1 : 0);
    return item;
  }
  if (type == DATATYPE_BOOLEAN) {
    // A bit of a word goes as its whole word, which the image must hold fresh: a word older
    // than two periods would put back values the controller has changed since.
    {
      std::lock_guard hold(m_lock);
      const BinState& state = m_bins[address.bin];
      if (!state.received || win::TickElapsed(GetTickCount(), state.lastUpdate) > HealthTimeoutMs()) {
        return std::nullopt;
      }
    }
    const std::optional<std::uint32_t> word = m_image.Word(address.bin, address.offset);
    if (!word) return std::nullopt;
    item.count = 1;
    tsaa::AppendWord(item.data, request.values.front() != 0 ? *word | address.mask : *word & ~address.mask,
                     m_settings.family);
    return item;
  }
  for (const std::uint32_t value : request.values) tsaa::AppendWord(item.data, value, m_settings.family);
  return item;
}

void TriconexNode::SendWrites() {
  if (m_pending.empty() || m_inFlight) return;
  ++m_sequence;
  m_host.RefreshBinding();
  m_settings = m_host.Settings();
  std::vector<tsaa::WriteItem> items;
  for (const WriteRequest& request : m_pending) {
    std::optional<tsaa::WriteItem> item = ItemOf(request);
    if (!item) return CompleteWrites(WriteFault::NoData);
    items.push_back(std::move(*item));
  }
  m_messages = tsaa::WriteMessages(m_settings.nodeNumber, m_settings.family, m_sequence, items);
  if (m_messages.empty()) return CompleteWrites(WriteFault::NoData);
  m_sequence = static_cast<std::uint8_t>(m_sequence + m_messages.size() - 1);
  m_answered.assign(m_messages.size(), false);
  const bool useSecondary =
      NetworkInError(Network::Primary) && m_settings.redundancy && !NetworkInError(Network::Secondary);
  m_firstSendOn = useSecondary ? Network::Secondary : Network::Primary;
  m_attempts = kit::RequestAttempts(m_settings.attempts);
  m_sends = 1;
  m_inFlight = true;
  SendInFlight(m_firstSendOn);
}

void TriconexNode::SendInFlight(std::optional<Network> only) {
  m_lastSend = GetTickCount();
  for (std::size_t i = 0; i < m_messages.size(); ++i) {
    if (!m_answered[i]) SendOnNetworks(m_messages[i], only);
  }
}

void TriconexNode::RetryWrites() {
  if (win::TickElapsed(GetTickCount(), m_lastSend) <= m_settings.requestTimeoutMs) return;
  if (!m_attempts.Spend()) return CompleteWrites(WriteFault::Timeout);
  ++m_sends;
  if (!m_settings.redundancy) return SendInFlight(Network::Primary);
  SendInFlight(m_sends == 2 ? std::optional(Other(m_firstSendOn)) : std::nullopt);
}

void TriconexNode::CompleteWrites(std::optional<WriteFault> fault, std::uint8_t code, std::uint8_t subReason) {
  // A write refused here never reached a network: the networks keep their state.
  if (fault && *fault != WriteFault::NoData) {
    for (NetworkState& network : m_networks) network.inError = true;
  }
  for (const WriteRequest& request : m_pending) {
    m_host.CompleteWrite(request, !fault);
    if (!fault) continue;
    const messages::Message& message = WriteMessageOf(static_cast<int>(*fault));
    m_host.Log(message.id, text::Format(message.text, request.tagAddress.c_str(), m_settings.deviceName.c_str(),
                                        static_cast<int>(code), static_cast<int>(subReason)));
  }
  m_pending.clear();
  m_messages.clear();
  m_answered.clear();
  m_inFlight = false;
}

}  // namespace nx::triconex
