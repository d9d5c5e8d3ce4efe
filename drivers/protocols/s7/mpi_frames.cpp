#include "drivers/protocols/s7/mpi_frames.h"

#include <algorithm>

#include "drivers/protocols/common/checksums.h"
#include "drivers/protocols/s5/link_3964.h"

namespace nx::protocols::s7 {
namespace {

constexpr std::uint8_t kToAdapter = 0x0D;  // a frame to the adapter itself
constexpr std::uint8_t kToNode = 0x0C;     // a frame of a connection
constexpr std::uint8_t kDisconnect = 0x80;

std::uint8_t InitCode(MpiHighestStation highest) {
  switch (highest) {
    case MpiHighestStation::Hsa15:
      return 0x17;
    case MpiHighestStation::Hsa31:
      return 0x27;
    case MpiHighestStation::Hsa63:
      return 0x47;
    case MpiHighestStation::Hsa126:
      return 0x86;
  }
  return 0x86;
}

}  // namespace

Frame MpiFramed(std::span<const std::uint8_t> frame) { return s5::FrameTelegram(frame, s5::BlockCheck::Bcc); }

Frame MpiAdapterInit(std::uint8_t local, MpiHighestStation highest, bool onlyMaster) {
  Frame frame{0x01,
              0x03,
              0x02,
              InitCode(highest),
              0x00,
              0x9F,
              0x01,
              0x3C,
              0x00,
              0x90,
              0x01,
              0x14,
              0x00,
              0x00,
              0x14,
              0x02,
              local,
              static_cast<std::uint8_t>(highest),
              0x05,
              0x01,
              0x01,
              0x03,
              static_cast<std::uint8_t>(onlyMaster ? 0x80 : 0x81),
              kMpiDle,
              kMpiEtx};
  frame.push_back(Bcc(frame));
  return frame;
}

Frame MpiConnectRequest(std::uint8_t local, std::uint8_t node) {
  return {0x00, kToAdapter, 0x00, local, 0xE0, 0x04, 0x00, 0x80, 0x00, 0x02,
          0x01, 0x06,       0x01, 0x00,  0x00, 0x01, 0x02, node, 0x01, 0x00};
}

Frame MpiConnectAck(std::uint8_t remote, std::uint8_t local) { return {0x00, kToNode, remote, local, 0x05, 0x01}; }

Frame MpiSetupCommunication(std::uint8_t remote, std::uint8_t local) {
  return {0x00, kToNode, remote, local, 0xF1, 0x00, 0x32, 0x01, 0x00, 0x00, 0xFF, 0xFF,
          0x00, 0x08,    0x00,   0x00,  0xF0, 0x00, 0x00, 0x03, 0x00, 0x03, 0x01, 0x00};
}

Frame MpiDataAck(std::uint8_t remote, std::uint8_t local, std::uint8_t sequence) {
  return {0x00, kToNode, remote, local, 0xB0, 0x01, sequence};
}

Frame MpiJob(std::uint8_t remote, std::uint8_t local, std::uint8_t sequence, std::span<const std::uint8_t> message) {
  const std::uint8_t header[] = {0x00, kToNode, remote, local, 0xF1, sequence};
  Frame frame(std::size(header) + message.size());
  std::copy(std::begin(header), std::end(header), frame.begin());
  std::copy(message.begin(), message.end(), frame.begin() + std::size(header));
  return frame;
}

MpiFrameMeaning ReadMpiFrame(std::span<const std::uint8_t> frame) {
  MpiFrameMeaning meaning;
  if (frame.size() >= 4 && frame[0] == 0x01 && frame[2] == 0x20) {
    if (frame[3] == 'V' || frame[3] == 'v') meaning.indication = MpiIndication::AdapterReady;
    if (frame[3] == 'E' && frame.size() >= 5 && frame[4] == '=') meaning.indication = MpiIndication::AdapterError;
    return meaning;
  }
  if (frame.size() < 4 || frame[0] != 0x00 || (frame[1] != kToNode && frame[1] != kToAdapter)) return meaning;
  meaning.local = frame[2];
  meaning.remote = frame[3];
  if (frame.size() >= 5 && frame[4] == kDisconnect) {
    meaning.indication = MpiIndication::Disconnect;
    meaning.wholeLink = frame[1] == kToAdapter;
  } else if (frame[1] == kToNode && frame[3] != 0) {
    meaning.indication = MpiIndication::ConnectConfirm;
  }
  return meaning;
}

}  // namespace nx::protocols::s7
