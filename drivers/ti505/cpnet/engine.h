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
// Threads: every call runs under the driver's channel table (kit::LinkChannel).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/protocols/ti505/packed_task_codes.h"
#include "drivers/ti505/cpnet/camp_link.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::ti505 {

// A tag of a packed batch: its sub-requests, in order, and what a write leaves in its data.
struct CampBatchEntry {
  CScanTag* record = nullptr;
  std::size_t subRequests = 0;
  std::vector<std::uint8_t> written;
};

struct CampBatch {
  std::vector<CampBatchEntry> entries;
  std::vector<std::string> subRequests;
  std::vector<PackedExpectation> expected;

  void ReleaseRequests() const;
};

// One CAMP frame in flight: a plain read, the read a write needs first, a write, or a batch.
struct CampExchange {
  enum class Step : std::uint8_t { Read, ReadFirst, Write, Packed };

  Step step = Step::Read;
  CDevice* device = nullptr;
  kit::LinkTarget target;
  bool udp = true;
  CScanTag* record = nullptr;  // a plain frame's
  CampTarget camp;
  std::uint16_t words = 0;
  std::vector<std::uint8_t> written;  // a write's data bytes
  bool ti565Discretes = false;        // a read's words are points
  CampBatch batch;
  std::uint32_t sequence = 0;

  void ReleaseRequests() const;
};

class C505EthernetChannel final : public kit::LinkChannel<CampExchange, CampLink> {
 public:
  explicit C505EthernetChannel(kit::ChannelSlot slot);
  ~C505EthernetChannel() override;

  void DecodeTagValue(CScanTag* record) override;

 private:
  using Step = CampExchange::Step;
  using Exchange = CampExchange;

  // The channel's hooks.
  void Serve(CScanTag& record) override;
  bool StartOwnWork() override { return SendWaitingBatch(); }
  void AfterRequests() override { SendWaitingBatch(); }
  bool SendAttempt(Exchange& exchange, CampLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(Exchange done) override;

  void ServeWrite(CScanTag& record);
  void ServeForceStart(CScanTag& record);
  // Adds the record's sub-requests to its device's batch; a batch that cannot take them goes out
  // first.
  void AddToBatch(CScanTag& record, std::vector<std::string> subRequests, std::vector<PackedExpectation> expected,
                  std::vector<std::uint8_t> written = {});
  // A write of 2 or 4 bytes to a code with a packed segment joins the device's write batch.
  bool AddWriteToBatch(CScanTag& record, std::span<const std::uint8_t> current);
  bool SendWaitingBatch();
  // Fills the exchange's device and target; false when the device ID is no address.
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
  bool CompleteBatchEntry(const CampBatchEntry& entry, std::span<const PackedSubReply> subReplies);
  void LogError(const CScanTag& record, std::uint16_t code, std::uint16_t extended) const;
  std::uint32_t ForceStartOf(CDevice* device) const;

  // Per device, its reads' batch and its writes' (true).
  std::map<std::pair<CDevice*, bool>, CampBatch> m_batches;
  std::map<CDevice*, std::uint32_t> m_forceStarts;
};

}  // namespace nx::ti505
