#include "drivers/siemens/tests/sim/s7/mpi_adapter.h"

#include "drivers/protocols/s5/link_3964.h"
#include "drivers/protocols/s7/mpi_frames.h"

namespace nx::sim {
namespace {

namespace s5 = protocols::s5;
namespace s7 = protocols::s7;

constexpr std::uint8_t kToAdapter = 0x0D;
constexpr std::uint8_t kToNode = 0x0C;
constexpr std::uint8_t kConnect = 0xE0;
constexpr std::uint8_t kJob = 0xF1;
constexpr std::size_t kLinkHeader = 6;

bool IsInitialisation(const Bytes& frame) {
  return frame.size() > 2 && frame[0] == 0x01 && frame[1] == 0x03 && frame[2] == 0x02;
}

bool IsConnectRequest(const Bytes& frame) { return frame.size() > 4 && frame[1] == kToAdapter && frame[4] == kConnect; }

// The setup of the communication's acknowledgement: PDU length 240.
const Bytes kSetupReply{0x32, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x08, 0x00, 0x00,
                        0x00, 0x00, 0xF0, 0x00, 0x00, 0x03, 0x00, 0x03, 0x00, 0xF0};

}  // namespace

std::vector<Bytes> MpiAdapter::Received() const {
  std::lock_guard lock(m_mutex);
  return m_received;
}

// One byte (STX, DLE) or a frame up to its block check.
std::size_t MpiAdapter::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  if (input[0] == s7::kMpiStx || input[0] == s7::kMpiDle) return 1;
  bool dle = false;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (dle && input[i] == s7::kMpiEtx) return i + 2 <= input.size() ? i + 2 : 0;
    dle = !dle && input[i] == s7::kMpiDle;
  }
  return 0;
}

void MpiAdapter::FixCheck(Bytes& frame) const {
  if (frame.size() < 3 || frame[0] != s7::kMpiStx) return;
  frame.back() = 0;
  std::uint8_t bcc = 0;
  for (std::size_t i = 1; i + 1 < frame.size(); ++i) bcc = static_cast<std::uint8_t>(bcc ^ frame[i]);
  frame.back() = bcc;
}

Frames MpiAdapter::Answer(std::span<const std::uint8_t> request) {
  std::lock_guard lock(m_mutex);
  if (request.size() == 1 && request[0] == s7::kMpiStx) return {{s7::kMpiDle}};
  if (request.size() == 1 && request[0] == s7::kMpiDle) {
    if (m_dlesDue > 0 && --m_dlesDue == 0 && !m_queue.empty()) return {NextFrame()};
    return {};
  }
  const std::optional<Bytes> frame = s5::UnframeTelegram(request, s5::BlockCheck::Bcc);
  if (!frame) return {};
  return TakeFrame(*frame, Serve(*frame, std::nullopt));
}

std::optional<Frames> MpiAdapter::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  std::lock_guard lock(m_mutex);
  const std::optional<Bytes> frame =
      request.size() > 1 ? s5::UnframeTelegram(request, s5::BlockCheck::Bcc) : std::nullopt;
  if (!frame) return std::nullopt;
  if (kind == kDisconnectFault && IsConnectRequest(*frame)) {
    return TakeFrame(*frame, {{0x00, kToNode, (*frame)[3], 0x00, 0x80}});
  }
  if (kind == kErrorTextFault && IsInitialisation(*frame)) {
    return TakeFrame(*frame, {{0x01, 0x03, 0x20, 'E', '=', '0', '3'}});
  }
  if (kind == kItemErrorFault && frame->size() > kLinkHeader && (*frame)[4] == kJob && (*frame)[5] != 0) {
    return TakeFrame(*frame, Serve(*frame, static_cast<std::uint8_t>(argument)));
  }
  return std::nullopt;
}

// DLE for the frame, then the adapter's first frame at once.
Frames MpiAdapter::TakeFrame(const Bytes& frame, std::vector<Bytes> answers) {
  m_received.push_back(frame);
  for (Bytes& answer : answers) m_queue.push_back(std::move(answer));
  Bytes bytes{s7::kMpiDle};
  if (!m_queue.empty()) {
    const Bytes next = NextFrame();
    bytes.insert(bytes.end(), next.begin(), next.end());
  }
  return {bytes};
}

Bytes MpiAdapter::NextFrame() {
  Bytes bytes{s7::kMpiStx};
  const Bytes framed = s7::MpiFramed(m_queue.front());
  m_queue.pop_front();
  bytes.insert(bytes.end(), framed.begin(), framed.end());
  m_dlesDue = 2;  // the PC's answer to the STX and its acknowledgement
  return bytes;
}

// What the adapter says to a frame of the PC's.
std::vector<Bytes> MpiAdapter::Serve(const Bytes& frame, std::optional<std::uint8_t> itemError) {
  if (IsInitialisation(frame)) return {{0x01, 0x03, 0x20, 'V', '0', '0'}};
  if (IsConnectRequest(frame)) return {{0x00, kToNode, frame[3], kRemoteReference, 0x05, 0x01}};
  if (frame.size() <= kLinkHeader || frame[1] != kToNode || frame[4] != kJob) return {};
  const std::uint8_t local = frame[3];
  const std::uint8_t sequence = frame[5];
  const Bytes ack{0x00, kToNode, local, kRemoteReference, 0xB0, 0x01, sequence};
  Bytes reply{0x00, kToNode, local, kRemoteReference, kJob, sequence};
  const std::span<const std::uint8_t> message(frame.begin() + kLinkHeader, frame.end());
  std::optional<Bytes> answer;
  if (sequence == 0) {
    answer = kSetupReply;
  } else if (itemError) {
    const bool write = message.size() > 10 && message[10] == 0x05;
    answer =
        S7Memory::AckMessage(S7Memory::ReferenceOf(message), {static_cast<std::uint8_t>(write ? 0x05 : 0x04), 0x01},
                             write ? Bytes{*itemError} : Bytes{*itemError, 0x00, 0x00, 0x00});
  } else {
    answer = m_memory.Serve(message);
  }
  if (!answer) return {ack};
  reply.insert(reply.end(), answer->begin(), answer->end());
  return {ack, reply};
}

}  // namespace nx::sim
