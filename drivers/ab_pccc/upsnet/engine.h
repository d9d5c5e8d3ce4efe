// The UPS driver's object for one channel: the framework's requests become SNMPv1 exchanges on
// the devices' links, one exchange at a time for the whole channel, and their results become
// tag values, write completions and device errors.
//
// - Scalars (index 0) of a device are read together, up to the device's NumberofItemsPerMessage
//   in one GetRequest; an agent's noSuchName at index k deactivates the k-th and re-asks the
//   others.
// - A table column (rows 1 to 25) is one framework block, read by walking the column with as
//   many GetNextRequests as its highest row; the k-th answer goes to row k.
// - A write learns the object's syntax first where it is not known (a GetRequest, or the walk
//   to its row), then sends its SetRequest.
// - ":TV" tags send nothing: they show what the last trap delivered.
//
// Threads: every call runs under the driver's channel table: the tick's, and the link
// outcomes, which the loop's thread hands over through `underTable`. The destructor waits for
// the loop and must run outside the table's lock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "drivers/ab_pccc/upsnet/device_link.h"
#include "drivers/ab_pccc/upsnet/ups_codec.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/request_cycle.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::upsnet {

class TrapListener;

class CUpsChannel final : private kit::RequestCycleClient<std::span<const std::uint8_t>>, private kit::RequestResend {
 public:
  // Runs an operation on this channel under the driver's channel table (from the loop's thread).
  using Operation = std::function<void(CUpsChannel&)>;
  using UnderTable = std::function<void(const Operation&)>;

  CUpsChannel(CChannelContext* context, CChannel* channel, UnderTable underTable, TrapListener* traps);
  ~CUpsChannel();
  CUpsChannel(const CUpsChannel&) = delete;
  CUpsChannel& operator=(const CUpsChannel&) = delete;
  // Tells this channel object from a later one in the same slot.
  std::uint64_t SlotSerial() const { return m_serial; }

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice* device);

  // Request IDs of the channel's next exchanges (tests).
  void SetNextRequestId(std::uint32_t next) { m_requestIds.SetNext(next); }

 private:
  enum class Step : std::uint8_t { Batch, Learn, Walk, Set };
  struct Exchange {
    Step step = Step::Batch;
    CDevice* device = nullptr;
    DeviceLink* link = nullptr;
    kit::LinkPeer peer;
    bool udp = true;
    DWORD timeoutMs = 0;
    std::vector<CScanTag*> tags;  // the batch, or the one tag or block record
    Bytes request;
    Arcs current;        // walks and writes: where the next request points
    int stepsLeft = 0;   // walks: GetNextRequests still to be answered
    int stepNumber = 0;  // walks: the row the next answer is for
    Bytes writeElement;  // writes: the value to set, once the syntax is known
    bool write = false;
  };
  struct Column {
    std::array<std::optional<snmp::CSnmpVarBind>, 26> rows;
  };

  // The cycle's hooks.
  void OnIdle() override;
  void OnFinishedByReply() override { OnIdle(); }
  void OnAttemptsSpent() override;
  void OnReply(std::span<const std::uint8_t> frame) override;
  void Resend() override;

  // What a request taken from the framework becomes; true when the channel takes no more now.
  bool Serve(CScanTag& record);
  bool SendNextBatch();
  bool StartWrite(CScanTag& record);
  bool StartBlockWalk(CScanTag& block);
  void ServeTrapValue(CScanTag& record);
  void ServeMember(CScanTag& record);

  // Fills the exchange's device, link and target; false when the device has none usable.
  bool Prepare(Exchange& exchange, CScanTag& record);
  // Encodes and sends the exchange; false when it could not start.
  bool Start(Exchange exchange);
  Bytes Encode(const Exchange& exchange, std::uint32_t requestId) const;

  void CompleteBatch(const UpsResponse& response);
  void CompleteWalkStep(const UpsResponse& response);
  void CompleteSet(const UpsResponse& response);
  // The exchange ended without a usable result.
  void Fail(std::uint32_t code);
  void FailWrite(CScanTag& record);
  // The next step of a write once the object's syntax is known: its SetRequest.
  void ContinueWrite(Exchange& exchange);

  // One device of the channel a tick, in turn: one whose model changed (or, unreferred, its ID)
  // gets its tags generated.
  void CheckNextDevice();
  DeviceLink& LinkOf(CDevice* device);
  void OnLinkReply(std::span<const std::uint8_t> frame) { m_cycle.Reply(frame); }
  void OnLinkFailure(kit::LinkFailure) { m_cycle.AttemptTimedOut(); }

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const UnderTable m_underTable;
  TrapListener* const m_traps;
  const std::uint64_t m_serial;

  kit::EventLoop m_loop;
  std::map<CDevice*, std::unique_ptr<DeviceLink>> m_links;
  std::map<CDevice*, std::vector<CScanTag*>> m_batches;  // by device, each up to its item limit
  std::map<std::pair<CDevice*, std::uint32_t>, Column> m_columns;
  kit::RequestCycle<std::span<const std::uint8_t>> m_cycle;
  RequestIds m_requestIds;
  std::optional<Exchange> m_exchange;
  std::uint32_t m_requestId = 0;

  CDevice* m_generateFor = nullptr;
  int m_checkIndex = 0;
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::upsnet
