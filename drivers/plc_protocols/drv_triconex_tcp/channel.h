// A Triconex channel's object (a kit channel object in one of the driver's 32 slots). Its thread
// (a kit channel worker), started on the channel's first tick, runs a pass every 10 ms under
// the driver's channel table until the channel goes: the pass runs the channel's state, then
// services the node of every device of the channel.
//
// States: taking requests (0) answers status tags and reads whose bin is there from the
// nodes' images and queues writes; a read whose bin has not arrived yet waits for it (1) up to
// the device's request time-out; queued writes are sent (2) and their responses waited for
// (3) before requests are taken again. Taking requests binds the channel to its adapters
// first (the driver's adapter objects of the names its settings hold).
#pragma once

#include <cstdint>

#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/channel/channel_worker.h"
#include "drivers/kit/jobs/generation_job.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::triconex {

class DeviceNode;
class DriverAdapters;

class CTriconexChannel final : public kit::ChannelObject {
 public:
  static constexpr DWORD kPassMs = 10;
  static constexpr int kRequestsPerPass = 128;
  static constexpr std::size_t kWritesBeforeSend = 3;  // more pending on a node end the pass

  // `adapters` the driver's; null when the driver has none.
  CTriconexChannel(kit::ChannelSlot slot, DriverAdapters* adapters);
  ~CTriconexChannel() override;

  void Tick(DWORD elapsedMs);
  // drv_AutoGenerateTagDatabase: the device's tags are generated on the channel's next pass and
  // handed over on the pass after.
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

 private:
  enum class State : std::uint8_t { Requests = 0, WaitBin = 1, SendWrites = 2, WaitWrites = 3 };

  void Turn();
  void Pass();
  void Generate();
  void Bind();
  void TakeRequests();
  // False when the pass ends.
  bool Take(CScanTag& record, bool& counted);
  void WaitForBin();
  void CompleteRead(CScanTag& record, DeviceNode& node);
  template <typename Visit>
  void ForEachNode(Visit visit);

  DriverAdapters* const m_adapters;
  State m_state = State::Requests;
  CScanTag* m_waitingRead = nullptr;  // state 1
  DWORD m_readTaken = 0;
  bool m_startTried = false;
  CDevice* m_generateFor = nullptr;  // under the channel table, as the passes
  kit::TagGenerationJob m_generation;
  kit::ChannelWorker m_worker;  // last: it stops before the members it uses go
};

}  // namespace nx::triconex
