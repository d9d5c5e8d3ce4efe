// What one side of a conversation with a BACnet device can take: this channel as a device (the
// device settings' limits, the channel's address and time to live) or the remote device (what
// its I-Am or its Device object said). The transaction sizes and segments requests by both.
#pragma once

#include <bitset>
#include <cstdint>

#include "drivers/protocols/bacnet/datagrams.h"

namespace nx::bacnet {

enum class Segmentation : std::uint32_t { Both = 0, Transmit = 1, Receive = 2, None = 3 };

inline constexpr std::size_t kServiceBits = 40;
inline constexpr std::uint32_t kUnspecifiedSegments = 65535;

struct ApduParameters {
  std::uint32_t instance = 0xFFFFFFFF;  // the device instance; none until known
  std::uint32_t maxApduLength = 1476;
  Segmentation segmentation = Segmentation::Both;
  std::uint32_t maxSegments = kUnspecifiedSegments;
  std::bitset<kServiceBits> servicesSupported;
  std::uint32_t maxApduCode = 5;
  std::uint32_t maxSegmentsCode = 0;
  std::uint8_t windowSize = 1;
  NetworkAddress address;
  std::uint32_t ip = 0;
  std::uint16_t port = 0;
  std::uint16_t timeToLive = 0;

  // The nearest length of the standard's list at or below `bytes`; false below 50.
  bool SetMaxApduLength(std::uint32_t bytes);
  bool SetMaxApduCode(std::uint32_t code);
  bool SetMaxSegmentsCode(std::uint32_t code);
  bool TransmitsSegmented() const {
    return segmentation == Segmentation::Both || segmentation == Segmentation::Transmit;
  }
  bool ReceivesSegmented() const { return segmentation == Segmentation::Both || segmentation == Segmentation::Receive; }
};

// The services this driver serves or uses: COV notifications, SubscribeCOV, the reads and
// writes, I-Am and Who-Is.
std::bitset<kServiceBits> LocalServicesSupported();

// Both sides support service `n`.
bool BothSupport(const ApduParameters& local, const ApduParameters& remote, std::size_t n);
// The device may send segmented answers and this side takes them.
bool CanReceiveSegmented(const ApduParameters& local, const ApduParameters& remote);

}  // namespace nx::bacnet
