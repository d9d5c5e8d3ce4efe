// A ROC channel: the client of the kit's serial master on the channel's port. One transaction
// runs at a time; it is a request of the framework (a block read, a bit write, or a batch of up
// to 25 writes of one device) and the steps its device owes first, each a frame of its own with
// the device's attempts afresh:
//
//   general configuration, log-in, (version text,) I/O map   while the device needs initialising
//   set time                                                 while its clock is due
//   the bit's parameter read                                 before a bit write
//   the request
//
// A device needs initialising when the channel first serves it, when its addresses, operator or
// line settings change, after a request that got no good reply, and after an error reply whose
// codes ask for a new log-in (20, 21). Every reply is tested whole (length, CRC, addresses,
// opcode, and a block read's echo of its request); a bad or missing one costs an attempt, and a
// reply whose bytes pause for 50 ms is ended there.
//
// A device's tag generation holds the requests until its tags are handed over; online, the
// channel first initialises the device as a transaction of its own (ChannelGeneration).
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "drivers/honeywell_roc/common/roc/device_state.h"
#include "drivers/honeywell_roc/common/roc/dialect.h"
#include "drivers/honeywell_roc/common/roc/generation/channel_generation.h"
#include "drivers/honeywell_roc/common/roc/tag_fields.h"
#include "drivers/kit/channel/serial_channel.h"
#include "drivers/protocols/roc/reply_assembler.h"
#include "drivers/protocols/roc/roc_frames.h"

class CScanTag;
class CDevice;

namespace nx::roc {

class CRocChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  CRocChannel(kit::ChannelSlot slot, const RocDialect& dialect);
  ~CRocChannel() override;

  void DecodeTagValue(CScanTag* record) override;
  void AutoGenerateTagDatabase(CDevice* device) { m_generation.Record(device); }

  // What the device's initialisation read (for tag generation); null before it first succeeded.
  const DeviceState* StateOf(const CDevice& device) const;

 private:
  enum class Step : std::uint8_t { GeneralConfiguration, Login, VersionText, IoMap, SetTime, BitRead, Request };
  enum class Kind : std::uint8_t { BlockRead, BitWrite, Batch, Initialise };

  // The serial master's and the receiver's hooks.
  Taken Serve(CScanTag& record) override;
  bool StartOwnWork() override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnRetry(kit::SerialMaster& master) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;
  Result GapEnded() override;

  // Starting a transaction.
  Taken StartRead(CScanTag& record);
  Taken StartBitWrite(CScanTag& record);
  Taken StartBatch(CScanTag& first);
  Taken StartTransaction(CScanTag& held, Kind kind);
  bool HoldForGeneration();
  void StartInitialisation(CDevice& device);
  GenerationSetup SetupFor(CDevice& device) const;
  void TakeSettings(CDevice& device);
  void CheckClock(CDevice& device);
  DeviceState& StateOf(CDevice& device);

  // The steps.
  void SetStep(Step step);
  void NextStepAfter(Step done);
  Step FirstRequestStep() const;
  protocols::roc::Bytes FrameOf(Step step) const;
  std::uint8_t OpcodeOf(Step step) const;
  std::size_t CapacityOf(Step step) const;
  Verdict OnInitialisationReply(const protocols::roc::CheckedReply& reply);
  Verdict OnSetTimeReply(const protocols::roc::CheckedReply& reply);
  Verdict OnBitReadReply(const protocols::roc::CheckedReply& reply);
  Verdict OnRequestReply(const protocols::roc::CheckedReply& reply);
  Verdict BadReply();
  void SyncAttemptFailed();
  void TellLoginUnanswered();

  // Ending it.
  void CompleteRead(std::uint16_t code, std::span<const std::uint8_t> values);
  void CompleteWrite(CScanTag& record, std::uint16_t code);
  void CompleteBatch(bool noReply, std::span<const protocols::roc::ErrorPair> pairs);
  void Fail(std::uint16_t code);
  void EndTransaction();
  void ReleaseHeld();

  const RocDialect& m_dialect;
  std::map<int, DeviceState> m_devices;  // by device number
  std::set<DWORD> m_toldBlocks;          // blocks whose failure was told since their last good read
  protocols::roc::ReplyAssembler m_assembler;

  // The transaction in flight.
  CDevice* m_device = nullptr;
  DeviceState* m_state = nullptr;
  protocols::roc::Route m_route;
  Kind m_kind = Kind::BlockRead;
  Step m_step = Step::Request;
  ParameterRun m_run;
  std::vector<CScanTag*> m_batch;  // the batch's writes; the first is the request held
  protocols::roc::Bytes m_write;   // the write's data
  bool m_answeredBadly = false;    // the attempt just spent had a reply, a bad one
  CScanTag* m_next = nullptr;      // a write the batch left for the next transaction

  ChannelGeneration m_generation;  // last: its thread ends before the rest goes
};

}  // namespace nx::roc
