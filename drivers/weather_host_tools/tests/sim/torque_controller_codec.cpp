#include "drivers/weather_host_tools/tests/sim/torque_controller_codec.h"

#include "drivers/protocols/open_protocol/message.h"
#include "drivers/protocols/open_protocol/mids.h"
#include "drivers/protocols/open_protocol/parsers.h"

namespace nx::sim {

namespace op = open_protocol;
namespace mid = op::mid;

Bytes ControllerMessage(std::uint32_t id, const std::string& data, std::uint32_t revision) {
  return *op::BuildMessage(id, revision, data);
}

std::string LastResultRevision1(const std::string& torque, std::uint32_t tighteningId) {
  std::string data(211, '0');
  data.replace(120, 6, torque);
  data.replace(201, 10, op::FormatDigits(tighteningId, 10));
  return data;
}

void TorqueControllerCodec::Refuse(std::uint32_t id, unsigned code) {
  std::lock_guard lock(m_mutex);
  m_refusals[id] = code;
}

void TorqueControllerCodec::SilentKeepAlives(bool silent) {
  std::lock_guard lock(m_mutex);
  m_silentKeepAlives = silent;
}

void TorqueControllerCodec::Serve(std::uint32_t id, std::string data) {
  std::lock_guard lock(m_mutex);
  m_data[id] = std::move(data);
}

std::vector<TorqueControllerCodec::Received> TorqueControllerCodec::Messages() const {
  std::lock_guard lock(m_mutex);
  return m_received;
}

std::size_t TorqueControllerCodec::Count(std::uint32_t id) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_counts.find(id);
  return found == m_counts.end() ? 0 : found->second;
}

std::vector<std::uint32_t> TorqueControllerCodec::Mids() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::uint32_t> mids;
  for (const Received& r : m_received) mids.push_back(r.mid);
  return mids;
}

std::size_t TorqueControllerCodec::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < op::kLengthDigits) return 0;
  const auto length = op::ParseDecimalField(input.first(op::kLengthDigits));
  // A length that does not read ends the stream's sense: all of it is one request.
  if (!length || *length < op::kHeaderLength) return input.size();
  return input.size() > *length ? static_cast<std::size_t>(*length) + 1 : 0;
}

Frames TorqueControllerCodec::Answer(std::span<const std::uint8_t> request) {
  const auto header = op::ReadHeader(request);
  if (!header) return {};
  const auto data = op::DataOf(request);
  std::lock_guard lock(m_mutex);
  m_received.push_back(
      {header->mid, std::string(request.begin() + 8, request.begin() + 11), std::string(data.begin(), data.end())});
  ++m_counts[header->mid];
  const std::string answered = op::FormatDigits(header->mid, 4);
  if (const auto refusal = m_refusals.find(header->mid); refusal != m_refusals.end()) {
    return {ControllerMessage(mid::kCommandError, answered + op::FormatDigits(refusal->second, 2))};
  }
  switch (header->mid) {
    case mid::kCommunicationStart:
      return {ControllerMessage(mid::kCommunicationStartAck, "010001020103Controller 1             ")};
    case mid::kKeepAlive:
      if (m_silentKeepAlives) return {};
      return {ControllerMessage(mid::kKeepAlive, "")};
    case mid::kParameterSetIdsRequest:
    case mid::kToolDataRequest:
    case mid::kTimeRequest:
    case mid::kAutoDisableRequest:
    case mid::kParameterSetDataRequest:
    case mid::kOldResultRequest: {
      const auto served = m_data.find(header->mid);
      if (served == m_data.end()) return {ControllerMessage(mid::kCommandError, answered + "99")};
      return {ControllerMessage(header->mid + 1, served->second)};
    }
    default:
      break;
  }
  // The acknowledgements of pushes get no answer; every other message is a command.
  if (header->mid > 0) {
    const auto push = op::ParsePush(ControllerMessage(header->mid - 1, ""));
    if (push && push->acknowledgement == header->mid) return {};
  }
  return {ControllerMessage(mid::kCommandAccepted, answered)};
}

}  // namespace nx::sim
