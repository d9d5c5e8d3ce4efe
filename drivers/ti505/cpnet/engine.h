// The 505 Ethernet driver's object for one channel: the framework's requests become CAMP frames
// on the devices' links, one frame at a time for the channel, and their replies become block
// data, tag values, write completions and errors.
//
// - With the packed form, a block read of at most 72 bytes whose code has a packed segment
//   joins its device's read batch (13 tags and 14 sub-requests at most), as every force-list
//   read does, and a write of 2 or 4 bytes (no string, array or write that reads first) to such
//   a code its write batch; a full batch goes out as one frame and the tag that did not fit
//   starts the next. Anything else is a plain read or write frame of its own.
// - A bit (or any value with a bit) is written as its whole word or 32-bit element: merged into
//   the block's word while the block data is valid, else after a read of the word. A drum
//   preset step is written with its whole drum, read first.
// - FFSTART holds the device's force-list start address (1 until written) without a frame.
// - A bad reply (sequence, echo, count, checksum) uses an attempt; an error reply logs its
//   message and fails the request; spent attempts fail it with the device error.
//
// Threads: every call runs under the driver's channel table: the tick's, and the link outcomes,
// which the loop's thread hands over through `underTable`. The destructor waits for the loop and
// must run outside the table's lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/request_cycle.h"
#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/protocols/ti505/packed_task_codes.h"
#include "drivers/ti505/cpnet/camp_link.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::ti505 {

class C505EthernetChannel final : private kit::RequestCycleClient<std::span<const std::uint8_t>>,
                                  private kit::RequestResend {
 public:
  using Operation = std::function<void(C505EthernetChannel&)>;
  using UnderTable = std::function<void(const Operation&)>;

  C505EthernetChannel(CChannelContext* context, CChannel* channel, UnderTable underTable);
  ~C505EthernetChannel();
  C505EthernetChannel(const C505EthernetChannel&) = delete;
  C505EthernetChannel& operator=(const C505EthernetChannel&) = delete;
  // Tells this channel object from a later one in the same slot.
  std::uint64_t SlotSerial() const { return m_serial; }

  void Tick(DWORD elapsedMs) { m_cycle.Tick(elapsedMs); }
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  enum class Step : std::uint8_t { Read, ReadFirst, Write, Packed };
  // A tag of a packed batch: its sub-requests, in order, and what a write leaves in its data.
  struct BatchEntry {
    CScanTag* record = nullptr;
    std::size_t subRequests = 0;
    std::vector<std::uint8_t> written;
  };
  struct Batch {
    std::vector<BatchEntry> entries;
    std::vector<std::string> subRequests;
    std::vector<PackedExpectation> expected;
  };
  struct Exchange {
    Step step = Step::Read;
    CDevice* device = nullptr;
    CampLink* link = nullptr;
    kit::LinkPeer peer;
    bool udp = true;
    DWORD timeoutMs = 0;
    CScanTag* record = nullptr;  // a plain frame's
    CampTarget target;
    std::uint16_t words = 0;
    std::vector<std::uint8_t> written;  // a write's data bytes
    bool ti565Discretes = false;        // a read's words are points
    Batch batch;
    std::uint32_t sequence = 0;
  };

  // The cycle's hooks.
  void OnIdle() override;
  void OnFinishedByReply() override { OnIdle(); }
  void OnAttemptsSpent() override;
  void OnReply(std::span<const std::uint8_t> frame) override;
  void Resend() override;

  void Serve(CScanTag& record);
  void ServeWrite(CScanTag& record);
  void ServeForceStart(CScanTag& record);
  // Adds the record's sub-requests to its device's batch; a batch that cannot take them goes out
  // first.
  void AddToBatch(CScanTag& record, std::vector<std::string> subRequests, std::vector<PackedExpectation> expected,
                  std::vector<std::uint8_t> written = {});
  // A write of 2 or 4 bytes to a code with a packed segment joins the device's write batch.
  bool AddWriteToBatch(CScanTag& record, std::span<const std::uint8_t> current);
  bool SendWaitingBatch();
  // Fills the exchange's device, link and peer; false when the device ID is no address.
  bool Prepare(Exchange& exchange, CDevice* device);
  void Start(Exchange exchange);
  void StartPlainRead(CScanTag& record, Step step, CampTarget target, std::uint16_t words);
  void StartWrite(CScanTag& record, std::span<const std::uint8_t> current);
  // The exchange's record's write with `current` (what it changes, read before); false when the
  // value gives no write.
  bool SetWrite(Exchange& exchange, std::span<const std::uint8_t> current);
  std::string FrameOf(const Exchange& exchange) const;

  void CompletePlainRead(const CampReply& reply);
  void CompleteWrite(const CampReply& reply);
  void CompletePacked(const PackedReply& reply);
  bool CompleteBatchEntry(const BatchEntry& entry, std::span<const PackedSubReply> subReplies);
  // Ends the exchange in flight: the cycle is idle, the exchange returned.
  Exchange Finish();
  void LogError(const CScanTag& record, std::uint16_t code, std::uint16_t extended) const;
  std::uint32_t ForceStartOf(CDevice* device) const;

  void OnLinkReply(std::span<const std::uint8_t> frame) { m_cycle.Reply(frame); }
  void OnLinkFailure(kit::LinkFailure) { m_cycle.AttemptTimedOut(); }
  CampLink& LinkOf(CDevice* device);

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const UnderTable m_underTable;
  const std::uint64_t m_serial;

  kit::EventLoop m_loop;
  std::map<CDevice*, std::unique_ptr<CampLink>> m_links;
  // Per device, its reads' batch and its writes' (true).
  std::map<std::pair<CDevice*, bool>, Batch> m_batches;
  std::map<CDevice*, std::uint32_t> m_forceStarts;
  kit::RequestCycle<std::span<const std::uint8_t>> m_cycle;
  std::optional<Exchange> m_exchange;
};

}  // namespace nx::ti505
