#include "drivers/ge/tests/sim/ge/egd_producer.h"

#include <chrono>
#include <thread>

namespace nx::sim {
namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kProducerAt = 4;
constexpr std::size_t kStatusAt = 20;

void PutProducer(Bytes& frame, std::uint32_t producer) {
  for (std::size_t i = 0; i < 4 && kProducerAt + i < frame.size(); ++i) {
    frame[kProducerAt + i] = static_cast<std::uint8_t>(producer >> (24 - 8 * i));
  }
}

std::uint64_t NowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

void EgdProducerCodec::SetData(Bytes data) {
  std::lock_guard lock(m_mutex);
  m_data = std::move(data);
}

Frames EgdProducerCodec::Answer(std::span<const std::uint8_t>) {
  std::lock_guard lock(m_mutex);
  Frames frames{EgdPacket(m_fields, m_data)};
  ++m_fields.requestId;
  return frames;
}

bool EgdProducerCodec::ToOtherStation(Bytes& frame) const {
  PutProducer(frame, m_foreign);
  return true;
}

bool EgdProducerCodec::ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t>, Bytes& frame) const {
  if (frame.size() < kHeaderBytes) return false;
  const auto value = static_cast<std::uint8_t>(argument);
  switch (static_cast<EgdFault>(kind)) {
    case EgdFault::Type:
      frame[0] = value;
      return true;
    case EgdFault::Version:
      frame[1] = value;
      return true;
    case EgdFault::Status:
      frame[kStatusAt] = value;
      frame[kStatusAt + 1] = 0;
      return true;
    case EgdFault::DataLength:
      frame.resize(std::min(frame.size(), kHeaderBytes + value));
      return true;
  }
  return false;
}

EgdProducer::EgdProducer(std::uint32_t address, const net::Endpoint& to, EgdPacketFields fields, std::uint32_t foreign)
    : m_peer(address), m_to(to), m_codec(fields, foreign) {}

void EgdProducer::Produce() {
  for (const Piece& piece : m_simulator.Handle({}, NowMs())) {
    if (piece.afterMs != 0) std::this_thread::sleep_for(std::chrono::milliseconds(piece.afterMs));
    m_peer.Send(m_to, piece.bytes);
    m_simulator.Sent(piece, NowMs());
  }
}

}  // namespace nx::sim
