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
// Threads: every call runs under the driver's channel table (kit::LinkChannel).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "drivers/ab_pccc/upsnet/device_link.h"
#include "drivers/ab_pccc/upsnet/ups_codec.h"
#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/jobs/generation_job.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::upsnet {

class TrapListener;

// One SNMP exchange in flight: a batch of scalars, a GetRequest that learns a written object's
// syntax, a walk of a column (one GetNextRequest a step) or a SetRequest.
struct UpsExchange {
  enum class Step : std::uint8_t { Batch, Learn, Walk, Set };

  Step step = Step::Batch;
  CDevice* device = nullptr;
  kit::LinkTarget target;
  bool udp = true;
  std::vector<CScanTag*> tags;  // the batch, or the one tag or block record
  Bytes request;
  std::uint32_t requestId = 0;
  Arcs current;        // walks and writes: where the next request points
  int stepsLeft = 0;   // walks: GetNextRequests still to be answered
  int stepNumber = 0;  // walks: the row the next answer is for
  Bytes writeElement;  // writes: the value to set, once the syntax is known
  bool write = false;

  void ReleaseRequests() const;
};

class CUpsChannel final : public kit::LinkChannel<UpsExchange, UpsLink> {
 public:
  CUpsChannel(kit::ChannelSlot slot, TrapListener* traps);
  ~CUpsChannel() override;

  void DecodeTagValue(CScanTag* record) override;
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

  // Request IDs of the channel's next exchanges (tests).
  void SetNextRequestId(std::uint32_t next) { m_requestIds.SetNext(next); }

 private:
  using Exchange = UpsExchange;
  using Step = UpsExchange::Step;
  struct Column {
    std::array<std::optional<snmp::CSnmpVarBind>, 26> rows;
  };

  // The channel's hooks.
  bool EveryTick() override;
  bool StartOwnWork() override { return SendNextBatch(); }
  void AfterRequests() override { SendNextBatch(); }
  void Serve(CScanTag& record) override;
  bool SendAttempt(Exchange& exchange, UpsLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(Exchange done) override;

  // The waiting batch of the device numbered lowest goes out; true while an exchange is in
  // flight.
  bool SendNextBatch();
  void StartWrite(CScanTag& record);
  void StartBlockWalk(CScanTag& block);
  void ServeTrapValue(CScanTag& record);
  void ServeMember(CScanTag& record);

  // Fills the exchange's device and target; false when the device has none usable.
  bool Prepare(Exchange& exchange, CScanTag& record);
  // Encodes and sends the exchange; false when it could not start.
  bool Start(Exchange exchange);
  Bytes Encode(const Exchange& exchange) const;

  void CompleteBatch(const UpsResponse& response);
  void CompleteWalkStep(const UpsResponse& response);
  void CompleteSet(const UpsResponse& response);
  // The exchange ended without a usable result.
  void Fail(const Exchange& done, std::uint32_t code);
  void FailWrite(CScanTag& record);
  // The next step of a write once the object's syntax is known: its SetRequest.
  void ContinueWrite(Exchange& exchange);

  // One device of the channel a tick, in turn: one whose model changed (or, unreferred, its ID)
  // gets its tags generated.
  void CheckNextDevice();

  TrapListener* const m_traps;
  std::map<CDevice*, std::vector<CScanTag*>> m_batches;  // by device, each up to its item limit
  std::map<std::pair<CDevice*, std::uint32_t>, Column> m_columns;
  RequestIds m_requestIds;

  CDevice* m_generateFor = nullptr;
  int m_checkIndex = 0;
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::upsnet
