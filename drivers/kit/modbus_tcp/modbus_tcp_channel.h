// The driver channel object of the Modbus-TCP based drivers: one per server channel (or several,
// each with its own sockets, on the channel's one event loop), driven by the framework's timer
// tick. On the Modbus request cycle (a socket per device or one for all, made on the first
// request and kept; retries up to the device's attempts) it takes the channel's requests one at
// a time, builds each request's PDU, checks the reply and completes the request through the
// framework. It also runs the driver's tag generation for devices that ask for it.
//
// What differs from one driver to the next is the driver's ModbusTcpDialect
// (modbus_tcp_dialect.h).
//
// Threads: OnTick runs on the timer thread, replies come on the channel's event loop, which
// serves the sockets of all its devices; both work on the request under the cycle's lock, and
// the next request is posted from the reply's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "drivers/kit/jobs/generation_job.h"
#include "drivers/kit/modbus_tcp/mbap_request_cycle.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_dialect.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::modbus {

// A block member's data in its block's data: from its register on, or the byte that holds its
// coil as bit `coilBit`. Nothing when its block holds no data.
struct BlockMemberData {
  std::span<const std::uint8_t> data;
  unsigned coilBit = 0;
};
std::optional<BlockMemberData> BlockMemberDataOf(CScanTag& record);

// A block member's value from the block data read, decoded by the dialect.
void DecodeBlockMember(CScanTag& record, const ModbusTcpDialect& dialect);

class CModbusTcpChannel final : public MbapCycleClient {
 public:
  // On an event loop of its own.
  CModbusTcpChannel(CChannelContext* context, CChannel* channel, const ModbusTcpDialect& dialect);
  // On the channel's loop, which the owner stops after the channel object.
  CModbusTcpChannel(CChannelContext* context, CChannel* channel, const ModbusTcpDialect& dialect, kit::EventLoop& loop);
  ~CModbusTcpChannel();
  CModbusTcpChannel(const CModbusTcpChannel&) = delete;
  CModbusTcpChannel& operator=(const CModbusTcpChannel&) = delete;

  void OnTick(DWORD elapsedMs);
  void DecodeTagValue(CScanTag& record) const { DecodeBlockMember(record, m_dialect); }
  // The device's tags are generated while the channel object is idle; false while another
  // device's generation is under way here.
  bool SetPendingGeneration(CDevice* device);
  // A generation asked for here whose tags have not been handed over yet.
  bool Generating();

  bool OnTick() override { return m_usable; }
  void OnIdle() override;
  void OnReply(std::span<const std::uint8_t> pdu) override;
  void OnFinishedByReply() override;
  void OnAttemptsSpent() override { FailCurrent(true); }

 private:
  CModbusTcpChannel(CChannelContext* context, CChannel* channel, const ModbusTcpDialect& dialect,
                    std::unique_ptr<kit::EventLoop> ownLoop, kit::EventLoop* channelLoop);

  // The steps below run under the cycle's lock.
  void NextRequest();
  bool Serve(CScanTag* record);
  // Builds and posts the request of the current step; false when no request fits the record.
  bool SendCurrentRequest();
  void HandleReadReply(std::span<const std::uint8_t> pdu);
  void HandleWriteReply(std::span<const std::uint8_t> pdu);
  void CompleteRequest(std::span<const std::uint8_t> data);
  void Refuse(std::span<const std::uint8_t> pdu, const Verdict& verdict);
  void LogRefusal(const ReadRefusal& refusal, std::span<const std::uint8_t> pdu);
  // A request that got no usable reply; `notResponding`: the device counts as not responding.
  void FailCurrent(bool notResponding);
  void Finish();
  void CheckNextDevice();
  std::uint16_t CurrentRegister();

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const ModbusTcpDialect& m_dialect;

  const TcpMessages m_messages;
  bool m_usable = false;
  std::unique_ptr<kit::EventLoop> m_ownLoop;  // outlives the cycle's sockets
  MbapRequestCycle m_cycle;
  CScanTag* m_current = nullptr;
  bool m_readPhase = false;                     // a bit write reads its register first
  std::optional<std::uint16_t> m_readRegister;  // what that read found

  // The request in flight, sent again as it is when it is retried; its reply is judged against it.
  std::optional<Request> m_request;

  CDevice* m_pendingGeneration = nullptr;  // from its ask until its tags are handed over
  int m_nextDeviceToCheck = 0;
  kit::TagGenerationJob m_generation;  // last: its thread ends before the rest goes
};

}  // namespace nx::modbus
