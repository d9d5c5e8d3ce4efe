// The serial driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (manual RTS, send, time-out, attempts). The object takes the
// requests, builds their RTU frames, assembles replies with the protocol library's RTU reply
// assembler and checks them before anything of them is used. A refused read is logged once
// until the block or tag reads well again. The first request for an SM100 whose decimal
// placements are not read yet waits while they are read, ten points a frame. Between requests
// one device a tick is checked for a change of model, and a device whose tags are due has them
// generated in the tick, in place of a request.
//
// Threads: those of kit::SerialChannel. Time reaches the object only as the ticks' elapsed
// milliseconds; bytes go out only through the framework's port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_reply_assembler.h"
#include "platform/win/types.h"

namespace nx::westronics_serial {

class CWestronicsSerialChannel final : public nx::kit::SerialChannel, private nx::kit::SerialReceiver {
 public:
  explicit CWestronicsSerialChannel(nx::kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;
  // The device's tags are generated on the next idle tick.
  void AutoGenerateTagDatabase(CDevice* device) { m_pendingGeneration = device; }

 private:
  // What the frame in flight does for its request.
  enum class Phase : std::uint8_t { Read, BitRead, Write, Placements };
  // What a request of the framework sends first.
  struct Work {
    Phase phase = Phase::Read;
    std::optional<nx::modbus::Request> request;
  };

  Taken Serve(CScanTag& record) override;
  bool StartOwnWork() override;
  void CheckNextDevice();
  Verdict OnFrame(nx::kit::SerialMaster& master, std::size_t pending) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;
  void OnTimedOut(nx::kit::SerialMaster& master) override;

  static Work WorkFor(CScanTag& record);
  Taken StartTransaction(CScanTag& record, const Work& work);
  // The frame of the transaction's next step; with fresh attempts, the step has the device's
  // attempts of its own.
  bool SetFrame(const nx::modbus::Request& request, bool freshAttempts = false);
  Taken StartPlacementRead(CScanTag& record);
  bool SetPlacementFrame();
  Verdict StorePlacements(std::span<const BYTE> data);
  // The request held while the placements were read goes on as it would have begun.
  Verdict ServeHeld();
  Verdict HandleException(std::uint8_t code);
  Verdict ContinueBitWrite(std::span<const BYTE> data);
  Verdict DeliverRead(std::span<const BYTE> data);
  Verdict Finish();
  void ReportRange(UINT textId, std::optional<std::uint8_t> code);

  Phase m_phase = Phase::Read;
  BYTE m_unit = 0;
  // The placement read: its next point, and the points of the frame in flight.
  int m_nextPoint = 0;
  int m_pointCount = 0;
  std::optional<nx::modbus::Request> m_request;
  std::array<BYTE, nx::modbus::kMaxAduLength> m_frame{};
  std::size_t m_frameLength = 0;
  nx::modbus::RtuReplyAssembler m_reply;

  // Tag generation: the device whose tags are due, and the next device whose model is checked.
  CDevice* m_pendingGeneration = nullptr;
  int m_nextDeviceToCheck = 0;
  nx::kit::TagGenerationJob m_generation;
};

}  // namespace nx::westronics_serial
