// The programming-port driver's object for one channel: the client of the kit's serial
// master, which counts the job's time-out in ticks (a tick of over 99 ms counts 10 ms) and its
// attempts. Every job is one frame of the master's, the driver's STX; the rest of the job's
// character handshake goes from the receive path (`ExchangeState`), and the job is whole at
// the controller's final DLE ETX. Before its first request the channel learns the controller's
// memory in three start-up jobs: the configuration (the areas' start addresses), the data
// block list and the word format. A bit or byte write inside a word first reads the word. A
// request that finally fails makes the next request start up again. Bytes that come while no
// job runs are dropped.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/siemens/drv_s5_as511/memory_jobs.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::s5_as511 {

// The controller's data of one job the driver takes, at most.
inline constexpr std::size_t kMaxReplyBytes = 2048;

class CAs511Channel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  explicit CAs511Channel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  enum class Phase : std::uint8_t { ReadConfiguration, ReadBlockList, DetectWordFormat, Running };
  // What the current job does in the running phase.
  enum class Job : std::uint8_t { Read, ReadBeforeWrite, Write };

  // The serial channel's hooks.
  Taken Serve(CScanTag& record) override;
  bool TakeOwnByte(BYTE, DWORD) override { return !Master().Busy(); }
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  void SetStartUpJob();
  bool SetRequestJob(std::span<const std::uint8_t> current);
  void SendJob(bool reloadAttempts);
  void LogConfigurationFailure();
  Verdict EvaluateStartUp();
  Verdict EvaluateRequest();
  void SendLink(std::span<const std::uint8_t> bytes);
  void Fail();
  void EndRequest();

  Phase m_phase = Phase::Running;
  Job m_job = Job::Read;
  As511Memory m_memory;
  bool m_configurationFailureLogged = false;

  std::uint8_t m_jobCode = 0;
  std::vector<std::uint8_t> m_requestBuffer;
  bool m_resend = false;  // the next send of the STX repeats the job
  std::uint8_t m_state = 0;
  std::vector<std::uint8_t> m_received;
};

}  // namespace nx::s5_as511
