// The Modbus serial driver's object for one channel: the client of the kit's serial master,
// which runs the request cycle (inter-request delay, manual RTS, send, time-out, attempts, the
// quiet line). The object takes the requests and builds their RTU frames, assembles answers
// with the protocol library's RTU reply assembler and checks them (exceptions, bad frames),
// and runs the Omni text transfers and the tag import (which holds the requests) on the same
// cycle.
//
// Threads: those of kit::SerialChannel. Time reaches the object only as the ticks' elapsed
// milliseconds; bytes go out only through the framework's port.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "drivers/kit/channel/import_serial_channel.h"
#include "drivers/modbus/drv_modbus_rtu/requests.h"
#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/rtu_reply_assembler.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;
class CTagDatabaseContainer;

namespace nx::modbus_rtu {

class COmniPacketTable;

// Driver-wide: exception codes 2 and 3 on reads are not address errors ("IgnoreADRErr").
void SetIgnoreAddressErrors(bool ignore);
bool IgnoreAddressErrors();

// Driver-wide: the folder that Omni path tags name their files in ("OmniTextFolder"; a
// relative setting is taken from the program folder; default "data/omni/" there). A path
// tag's value is resolved inside it and refused when it leads out.
void ReadOmniTextFolder();
std::u16string OmniTextFolder();

class CModbusChannel final : public nx::kit::ImportSerialChannel, private nx::kit::SerialReceiver {
 public:
  explicit CModbusChannel(nx::kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

  // Omni transfer steps; kOmniNone when no transfer runs.
  enum OmniStep : int {
    kReportReadSend = 0,
    kReportReadWait = 1,
    kReportWriteSend = 2,
    kReportWriteWait = 3,
    kArchivePointerRead = 4,
    kArchivePointerWait = 5,
    kArchiveReadSend = 6,
    kArchiveReadWait = 7,
    kArchivePointerWrite = 8,
    kArchivePointerWriteWait = 9,
    kOmniNone = 10,
  };

 private:
  // The serial channel's hooks: requests (engine.cpp) and answers (engine_receive.cpp).
  Taken Serve(CScanTag& record) override;
  nx::kit::ImportRequest ImportOf(CDevice& device) const override;
  void BeforeSend(nx::kit::SerialMaster& master) override;
  Verdict OnFrame(nx::kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(nx::kit::SerialMaster& master) override;
  void OnSentWithoutReply(nx::kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  // The request cycle (engine.cpp).
  bool ServeLocally(CScanTag* record);
  void StartWrite(CScanTag* record);
  void StartRead(CScanTag* record);
  void LoadTransactionSettings(CScanTag* record);
  bool SetFrame(const std::optional<Request>& request);
  void EndTransaction();

  // Answers (engine_receive.cpp).
  std::optional<std::span<const BYTE>> WithoutTcpHeader(std::span<const BYTE> frame) const;
  Verdict ProcessResponse();
  Verdict ContinueReadModifyWrite(std::span<const BYTE> data);
  Verdict BadFrame(bool badCrc);

  // Outcomes and their messages (engine_outcomes.cpp).
  void HandleException(BYTE code);
  void ReportBlockError(UINT textId, BYTE code);
  void ReportUnexpectedResponse();
  void FailWrite(bool logFailure, bool updateDevice);
  void CompleteWrite();
  void DeliverReadData(std::span<const BYTE> data);

  // Omni text transfers and local Omni tags (engine_omni.cpp).
  void ReadLocalOmniTag(CScanTag* record);
  void WriteLocalOmniTag(CScanTag* record);
  bool StartOmniTextRead(CScanTag* record);
  void SendOmniStep();
  nx::modbus::PduSizer OmniReplySizer() const;
  Verdict ProcessOmniResponse();
  void OmniPacketReceived(std::span<const BYTE> text, bool archive);
  void OmniTextComplete();
  void EndOmniTransfer();
  void WriteOmniTextFile();
  COmniPacketTable* OmniTableOf(CScanTag* record);
  bool ServingOmniText() const;

  // The transaction (its request: Record()).
  bool m_isWrite = false;
  bool m_rmwPending = false;
  BYTE m_unit = 0;
  std::optional<Request> m_request;  // what the frame asks, for checking its answer
  std::array<BYTE, nx::modbus::kMaxAduLength> m_frame{};
  std::size_t m_frameLength = 0;

  // The answer being received.
  nx::modbus::RtuReplyAssembler m_reply;

  // Framing settings of the transaction.
  DWORD m_leadingBytes = 0;
  DWORD m_trailingBytes = 0;
  bool m_rejectRepeated = false;
  bool m_tcpFraming = false;
  std::uint16_t m_transactionId = 0;
  bool m_deactivateOnIllegalAddress = true;

  // Omni text transfer.
  int m_omniStep = kOmniNone;
  std::uint16_t m_omniPacket = 0;
  std::int32_t m_omniValue = 0;
  std::string m_omniText;
  bool m_omniMore = false;
  bool m_omniTextReady = false;  // an archive's text is whole; its pointer is being written back
};

}  // namespace nx::modbus_rtu
