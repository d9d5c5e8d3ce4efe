// A simulated BACnet/IP device: it answers ReadProperty from a table of encoded property values
// (a Complex-ACK, cut into segments of `segmentSize` bytes with `window` as its proposed window
// when it is longer; with an array index, the array's length or one element of a property of
// primitive values), ReadPropertyMultiple of one property per object (a missing one gets its
// error in the result; ALL gives every property the object has), WriteProperty and
// WritePropertyMultiple into the same table (a missing property fails the write; a multiple
// write stops at the first failing one and names it), Who-Is for its instance with an I-Am, and
// takes every Segment-ACK, Simple-ACK and Abort silently. With `windowed`, a segmented
// Complex-ACK (of at most 256 segments) goes instead as a device that waits for its client: the
// request gets the first segment, and a Segment-ACK of segment n the window after it, segments
// n + 1 to n + `window` (a client that acknowledges a segment again gets what follows it
// again), so that each window answers a request of its own in the fault plan. Its own faults
// answer in place of the device: a Reject or an Abort with the fault's value as its reason. A property it lacks gets
// an Error (unknown property). It also plays the BBMD of a foreign device: Register-Foreign-
// Device gets a BVLC-Result of `registrationResult`, and a Who-Is distributed through it is
// answered with the I-Am forwarded from `forwardedFrom`. SubscribeCOV (present value and status
// flags) and SubscribeCOVProperty are acknowledged and, with `notifyOnSubscribe`, followed at
// once by a notification of the subscription's values, confirmed when the subscriber asked for
// it; with `refuseSubscriptions` they get an Error (services, COV subscription failed). A test
// sends a later notification itself with Notification.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class BacnetDeviceCodec final : public Codec {
 public:
  enum OwnFault : int { kReject = 1, kAbort = 2 };

  explicit BacnetDeviceCodec(std::uint32_t instance) : m_instance(instance) {}

  // The application-tagged bytes of a property.
  void SetProperty(std::uint32_t type, std::uint32_t instance, std::uint32_t property, Bytes value);
  // The bytes a property holds; empty when it has none.
  Bytes Property(std::uint32_t type, std::uint32_t instance, std::uint32_t property);
  // Confirmed requests taken, by service choice.
  std::size_t ServiceCount(std::uint8_t service);
  std::atomic<std::size_t> segmentSize{1400};
  std::atomic<std::uint8_t> window{4};
  std::atomic<std::uint16_t> registrationResult{0};
  std::atomic<std::uint64_t> forwardedFrom{0};  // a B/IP address: IP << 16 | port
  std::atomic<bool> notifyOnSubscribe{true};
  std::atomic<bool> refuseSubscriptions{false};
  std::atomic<bool> windowed{false};

  struct Subscription {
    std::uint32_t processId = 0;
    std::uint32_t type = 0;
    std::uint32_t instance = 0;
    std::int64_t property = -1;  // -1: the whole object
    bool confirmed = false;
    std::uint32_t lifetime = 0;
    bool cancel = false;
  };
  // Every subscription request taken, cancellations included, in order.
  std::vector<Subscription> Subscriptions();
  // A notification of the subscription's current values (confirmed ones with `invokeId`).
  Bytes Notification(const Subscription& subscription, std::uint8_t invokeId = 0);
  // Simple-ACKs taken, by service choice.
  std::size_t AckCount(std::uint8_t service);

  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  Frames AnswerRead(std::uint8_t invokeId, std::span<const std::uint8_t> data);
  Frames AnswerReadMultiple(std::uint8_t invokeId, std::span<const std::uint8_t> data);
  Frames AnswerWrite(std::uint8_t invokeId, std::span<const std::uint8_t> data);
  Frames AnswerWriteMultiple(std::uint8_t invokeId, std::span<const std::uint8_t> data);
  Frames AnswerSubscription(std::uint8_t invokeId, std::uint8_t service, std::span<const std::uint8_t> data);
  Frames Complex(std::uint8_t invokeId, std::uint8_t service, const Bytes& ack);
  // The window that follows the segment a Segment-ACK acknowledges, of a windowed reply.
  Frames NextWindow(std::uint8_t invokeId, std::uint8_t acknowledged);
  Bytes IAm() const;

  const std::uint32_t m_instance;
  std::mutex m_mutex;
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, Bytes> m_properties;
  std::map<std::uint8_t, std::size_t> m_services;
  std::map<std::uint8_t, std::size_t> m_acks;
  std::vector<Subscription> m_subscriptions;
  // The last windowed reply: its invoke ID and every segment of it.
  std::uint8_t m_windowedInvokeId = 0;
  Frames m_windowedSegments;
};

}  // namespace nx::sim
