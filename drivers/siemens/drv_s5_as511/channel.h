// The programming-port driver's object for one channel: the client of the kit's serial
// master, which counts the job's time-out in ticks (a tick of over 99 ms counts 10 ms) and its
// attempts. Every job is one frame of the master's, the driver's STX; the rest of the job's
// character handshake goes from the receive path (`ExchangeState`), and the job is whole at
// the controller's final DLE ETX. Before its first request the channel learns the controller's
// memory in three start-up jobs: the configuration (the areas' start addresses), the data
// block list and the word format. A bit or byte write inside a word first reads the word. A
// request that finally fails makes the next request start up again.
//
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_master.h"
#include "drivers/siemens/drv_s5_as511/memory_jobs.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CScanTag;

namespace nx::s5_as511 {

// The controller's data of one job the driver takes, at most.
inline constexpr std::size_t kMaxReplyBytes = 2048;

class CAs511Channel final : private kit::SerialClient, private kit::SerialReceiver {
 public:
  CAs511Channel(CChannelContext* context, CChannel* channel);
  ~CAs511Channel() override;
  CAs511Channel(const CAs511Channel&) = delete;
  CAs511Channel& operator=(const CAs511Channel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE byte, DWORD pending);
  void DecodeTagValue(CScanTag* record);

 private:
  enum class Phase : std::uint8_t { ReadConfiguration, ReadBlockList, DetectWordFormat, Running };
  // What the current job does in the running phase.
  enum class Job : std::uint8_t { Read, ReadBeforeWrite, Write };

  // The serial master's hooks.
  Taken TakeNextRequest(kit::SerialMaster& master) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  void StartUp();
  void SetStartUpJob();
  bool SetRequestJob(std::span<const std::uint8_t> current);
  void SendJob(bool reloadAttempts);
  void LogConfigurationFailure();
  Verdict EvaluateStartUp();
  Verdict EvaluateRequest();
  void SendLink(std::span<const std::uint8_t> bytes);
  void Fail();
  void End();

  CChannelContext* const m_context;
  kit::ChannelSerialPort m_port;
  kit::SerialMaster m_master;

  CScanTag* m_record = nullptr;
  int m_attempts = 1;  // of the request's device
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
