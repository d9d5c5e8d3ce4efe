// The driver channel object of the Modbus-TCP based drivers: one per server channel, driven by
// the framework's timer tick. On the Modbus request cycle (a socket per device, made on the
// device's first request and kept; retries up to the device's attempts) it takes the channel's
// requests one at a time, builds each request's PDU, checks the reply and completes the request
// through the framework. It also runs the driver's tag generation for devices that ask for it.
//
// What differs from one driver to the next (its device settings, tag generation, value
// decoding and where reads reach) is the driver's ModbusTcpDialect.
//
// Threads: OnTick runs on the timer thread, replies come on the channel's event loop, which
// serves the sockets of all its devices; both work on the request under the cycle's lock, and
// the next request is posted from the reply's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/kit/modbus_tcp/mbap_request_cycle.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/protocols/modbus/pdu.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::modbus {

struct ModbusTcpFields;

class ModbusTcpDialect {
 public:
  // The TCP port of the device, from its settings.
  virtual std::uint16_t PeerPort(CDevice* device) const = 0;
  // Whether the device's settings ask for tag generation; the ask is cleared.
  virtual bool TakeGenerationRequest(CDevice* device) const = 0;
  // Generates the tags of the container's device into it.
  virtual void GenerateTags(CTagDatabaseContainer& container) const = 0;
  // A tag's value from its data: `data` starts at the tag's register, or at the byte holding
  // its coil as bit `coilBit`. False when the type is not one the driver decodes.
  virtual bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const = 0;
  // The start address a read puts on the wire.
  virtual std::uint16_t ReadStart(const ModbusTcpFields&, std::uint16_t start) const { return start; }
  // Tags are generated on the timer thread between requests, rather than on a thread of
  // their own while requests wait.
  virtual bool GeneratesOnTick() const { return false; }
  // A text of the driver's string table.
  virtual std::u16string Text(UINT id) const = 0;

 protected:
  ~ModbusTcpDialect() = default;
};

// Message IDs of the driver's string table that the channel object logs.
namespace tcp_message {
inline constexpr UINT kNoClientTable = 1501;
inline constexpr UINT kNoSocket = 1507;
inline constexpr UINT kBindFailed = 1508;
inline constexpr UINT kLowResources = 1510;
inline constexpr UINT kException = 2500;
inline constexpr UINT kBadAddress = 2501;
inline constexpr UINT kBadLength = 2502;
}  // namespace tcp_message

// A block member's value from the block data read, decoded by the dialect.
void DecodeBlockMember(CScanTag& record, const ModbusTcpDialect& dialect);

class CModbusTcpChannel final : public MbapCycleClient {
 public:
  CModbusTcpChannel(CChannelContext* context, CChannel* channel, const ModbusTcpDialect& dialect);
  ~CModbusTcpChannel();
  CModbusTcpChannel(const CModbusTcpChannel&) = delete;
  CModbusTcpChannel& operator=(const CModbusTcpChannel&) = delete;

  void OnTick(DWORD elapsedMs);
  void DecodeTagValue(CScanTag& record) const { DecodeBlockMember(record, m_dialect); }
  void SetPendingGeneration(CDevice* device);

  bool OnTick() override { return m_usable; }
  void OnIdle() override;
  void OnReply(std::span<const std::uint8_t> pdu) override;
  void OnFinishedByReply() override;
  void OnAttemptsSpent() override { FailCurrent(); }

 private:
  // The steps below run under the cycle's lock.
  void NextRequest();
  bool Serve(CScanTag* record);
  bool SendCurrentRequest();
  void HandleReadReply(std::span<const std::uint8_t> pdu);
  void HandleWriteReply(std::span<const std::uint8_t> pdu);
  void CompleteRequest(std::span<const std::uint8_t> data);
  void ReportBlockError(UINT message, int code);
  void FailCurrent();
  void Finish();
  void CheckNextDevice();
  std::uint16_t CurrentRegister();

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const ModbusTcpDialect& m_dialect;

  bool m_usable = false;
  kit::EventLoop m_loop;  // outlives the cycle's sockets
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
