/*
 * Carries S7 messages in ISO-on-TCP packets. Answer goes by the TPDU code at byte 5: a connection
 * request is confirmed on the spot, a setup job gets a fixed answer, and other jobs go to
 * m_memory, whose message DataPacket wraps. The connection request also leaves the caller's
 * reference in m_callerReference, under m_mutex, for the error TPDU that AnswerInstead may send
 * later.
 */
#include "drivers/siemens/tests/sim/s7/s7_device.h"

#include <algorithm>

namespace nx::sim {
namespace {

constexpr std::size_t kMessageAt = 7;  // TPKT and the data TPDU header

// A message in its data packet.
Bytes DataPacket(const Bytes& message) {
  Bytes frame{0x03, 0x00, 0x00, 0x00, 0x02, 0xF0, 0x80};
  frame.insert(frame.end(), message.begin(), message.end());
  // The length covers the seven header bytes too, so it is filled in once the message is in place:
  // a message of 20 bytes gives 27.
  frame[2] = static_cast<std::uint8_t>(frame.size() >> 8);
  frame[3] = static_cast<std::uint8_t>(frame.size());
  return frame;
}

// An acknowledgement with data, in its data packet.
Bytes AckData(std::uint16_t reference, const Bytes& parameters, const Bytes& data, std::uint8_t errorClass = 0) {
  return DataPacket(S7Memory::AckMessage(reference, parameters, data, errorClass));
}

std::uint16_t ReferenceOf(std::span<const std::uint8_t> request) {
  // subspan needs a start within the request, so a shorter one gives reference 0 instead.
  return request.size() >= kMessageAt ? S7Memory::ReferenceOf(request.subspan(kMessageAt)) : 0;
}

}  // namespace

void S7DeviceCodec::SetArea(std::uint8_t area, std::uint16_t dataBlock, Bytes bytes) {
  m_memory.SetArea(area, dataBlock, std::move(bytes));
}

Bytes S7DeviceCodec::Area(std::uint8_t area, std::uint16_t dataBlock) const { return m_memory.Area(area, dataBlock); }

std::size_t S7DeviceCodec::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < 4) return 0;
  const std::size_t length = static_cast<std::size_t>(input[2]) << 8 | input[3];
  // A packet shorter than its header cannot end: take the header alone.
  if (length < 4) return 4;
  return input.size() >= length ? length : 0;
}

Frames S7DeviceCodec::Answer(std::span<const std::uint8_t> request) {
  if (request.size() >= 10 && request[5] == 0xE0) {
    // The confirm: our reference 0x000C, the caller's as destination, its TSAPs echoed.
    {
      std::lock_guard lock(m_mutex);
      m_callerReference = static_cast<std::uint16_t>(request[8] << 8 | request[9]);
    }
    Bytes confirm{0x03, 0x00, 0x00, 0x00, 0x00, 0xD0, request[8], request[9], 0x00, 0x0C, 0x00};
    // A request of ten bytes ends before byte 11; the minimum keeps the start of the copy within
    // it.
    confirm.insert(confirm.end(), request.begin() + std::min<std::size_t>(11, request.size()), request.end());
    confirm[3] = static_cast<std::uint8_t>(confirm.size());
    // The TPDU's own length leaves out the four TPKT bytes and itself: a confirm of 22 bytes holds
    // 17 here.
    confirm[4] = static_cast<std::uint8_t>(confirm.size() - 5);
    return {confirm};
  }
  // Eighteen bytes are needed to reach the function code at byte 17.
  if (request.size() < kMessageAt + 11 || request[5] != 0xF0 || request[7] != 0x32 || request[8] != 0x01) return {};
  const std::uint16_t reference = ReferenceOf(request);
  if (request[kMessageAt + 10] == 0xF0) {
    return {AckData(reference, {0xF0, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0xF0}, {})};
  }
  const std::optional<Bytes> answer = m_memory.Serve(request.subspan(kMessageAt));
  if (!answer) return {};
  return {DataPacket(*answer)};
}

bool S7DeviceCodec::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < kMessageAt + 6 || frame[kMessageAt] != 0x32) return false;
  // The cast wraps at 16 bits: reference 0 moved by -1 becomes 0xFFFF.
  const auto reference = static_cast<std::uint16_t>((frame[11] << 8 | frame[12]) + delta);
  frame[11] = static_cast<std::uint8_t>(reference >> 8);
  frame[12] = static_cast<std::uint8_t>(reference);
  return true;
}

std::optional<Frames> S7DeviceCodec::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind == ErrorTpdu) {
    std::lock_guard lock(m_mutex);
    // The reference is 0 until a connection request has come in.
    return Frames{{0x03, 0x00, 0x00, 0x09, 0x04, 0x70, static_cast<std::uint8_t>(m_callerReference >> 8),
                   static_cast<std::uint8_t>(m_callerReference), static_cast<std::uint8_t>(argument)}};
  }
  if (kind == ErrorClass) {
    return Frames{AckData(ReferenceOf(request), {}, {}, static_cast<std::uint8_t>(argument))};
  }
  return std::nullopt;
}

bool S7DeviceCodec::ApplyOwnFault(int kind, int, std::span<const std::uint8_t>, Bytes& frame) const {
  if (kind != NotLastUnit || frame.size() < kMessageAt) return false;
  // Clears the 0x80 that DataPacket put there and leaves the S7 message as it was.
  frame[6] = 0x00;
  return true;
}

}  // namespace nx::sim
