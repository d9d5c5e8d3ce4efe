// The Opto22 driver's object for one channel: the kit's link channel, one exchange in flight
// for the channel, each device on two links of its own (its I/O unit's memory map over TCP or
// UDP, its controller's control engine over TCP). A memory-map tag is read or written with one
// request, its block read whole; a strategy object's read waits in a list (up to 8192) until no
// request is served, and the list goes out in batches of at most 16 objects and 1024 bytes of
// one device, a string in a batch of its own; its write goes at once. A unit that was powered
// up (response code 4) and an engine that was restarted (status -4) get their power-up clear,
// and the request goes again.
//
// Threads: those of kit::LinkChannel: everything runs under the driver's channel table.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"
#include "drivers/plc_protocols/drv_opto22_tcp/opto_link.h"
#include "drivers/protocols/optommp/packets.h"

namespace nx::opto22 {

struct OptoExchange {
  enum class Step : std::uint8_t { Memory, MemoryClear, Engine, EngineClear };
  Step step = Step::Memory;
  CScanTag* record = nullptr;          // a memory-map request or an engine write
  std::vector<CScanTag*> batch;        // an engine batch read
  std::vector<OptoAddress> addresses;  // of `record`, or of each tag of `batch`
  kit::LinkTarget target;
  bool udp = false;
  int deviceNumber = 0;
  bool cleared = false;  // the power-up clear went once: a second refusal fails
  protocols::optommp::Request request;
  std::string command;  // an engine write's
  int batchNumber = 0;

  void ReleaseRequests() const;
};

class COptoChannel final : public kit::LinkChannel<OptoExchange, OptoLink> {
 public:
  explicit COptoChannel(kit::ChannelSlot slot);
  ~COptoChannel() override;

  void DecodeTagValue(CScanTag* record) override;
  // The device's browser database is imported on a thread of its own from the next tick.
  void AutoGenerateTagDatabase(CDevice* device) { m_importFor = device; }

 private:
  // What has been logged of a device, once until the next success.
  struct DeviceLog {
    bool batchFailed = false;
    bool memoryClearFailed = false;
    bool engineClearFailed = false;
  };

  void Serve(CScanTag& record) override;
  bool SendAttempt(OptoExchange& exchange, OptoLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(OptoExchange done) override;
  bool StartOwnWork() override;
  bool TakesRequests() override;
  void AfterRequests() override;
  bool EveryTick() override;

  void ServeMemoryMap(CScanTag& record, OptoAddress address);
  void ServeEngineWrite(CScanTag& record, OptoAddress address);
  void StartBatch();
  void JudgeMemoryReply(std::span<const std::uint8_t> frame);
  void JudgeEngineReply(std::span<const std::uint8_t> frame);
  void CompleteBatch(const OptoExchange& done, std::span<const std::uint8_t> reply);
  void RefuseMemoryRequest(const OptoExchange& done, std::uint8_t code);

  std::vector<CScanTag*> m_waiting;
  std::map<int, DeviceLog> m_logs;
  CDevice* m_importFor = nullptr;
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::opto22
