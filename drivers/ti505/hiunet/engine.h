// The TIWAY driver's object for one channel: one host adapter on the channel's serial port,
// client of the kit's serial master (one frame outstanding, the time-out and attempts of each
// frame). A request for a secondary first takes the adapter's set-up steps it still needs, each
// a short frame of its own: the host configuration, the network manager's and the HIU's (each
// read first and written only when the adapter reports it unconfigured), and the connect of the
// secondary; then its own long frame goes. A reset, an adapter that forgot its configuration
// and a secondary that lost its connection bring the steps back. The channel's macros take
// their steps too (engine_macros.cpp): their secondaries connected and, while they are new to
// the adapter, their initialisation; a macro tag block is read from its macro's buffer.
//
// Replies are judged as the adapter's, the secondary's, a task's or a framing error; while the
// device's attempts last the frame goes again, after them the error is logged once per tag and
// class until a good reply, and the request fails or its block is deactivated. The system tags
// _AdapterError and _InitializingMacros are served by the driver, _SoftReset and _HardReset
// reset the adapter when written, _SecLog and the macro resource tags are the adapter's answer
// to its queries.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/protocols/ti505/tiway_frames.h"
#include "drivers/ti505/hiunet/adapter_images.h"
#include "drivers/ti505/hiunet/macros.h"
#include "drivers/ti505/hiunet/request_errors.h"
#include "drivers/ti505/hiunet/tag_fields.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::ti505 {

class CTiwayChannelProp;

class CTiwayChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  explicit CTiwayChannel(kit::ChannelSlot slot);

  // The serial channel's tick, counted on the driver's clock too.
  void Tick(DWORD elapsedMs) {
    m_clockMs += elapsedMs;
    SerialChannel::Tick(elapsedMs);
  }
  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the frame in flight is: the adapter's commands, then the device request.
  enum class Operation : std::uint8_t {
    HostWrite,
    HostRead,
    HiuWrite,
    HiuRead,
    ManagerWrite,
    ManagerRead,
    SourceId,
    Buffers,
    DefineMacro,
    LinkMacros,
    EnableMacro,
    Connect,
    SoftReset,
    HardReset,
    Device,
  };
  // What the request does.
  enum class Kind : std::uint8_t { Read, ReadForWrite, Write, Query, Reset, MacroRead, Enable };
  // What the adapter last said of a macro.
  struct MacroState {
    std::uint8_t buffer = 0;
    std::uint16_t enableStatus = 0;
    std::uint16_t mrsw = 0;
  };
  // How a reply to the device request is judged.
  enum class Outcome : std::uint8_t { Done, Framing, Retry, ReadFailed, Deactivate };

  // The serial master's hooks.
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster&) override { EndRequest(); }
  void Listen() override { m_reply.Reset(); }
  void ListenAgain() override { m_reply.Reset(); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  // Taking a request.
  Taken ServeLocally(CScanTag* record);
  Taken StartWrite(CScanTag* record);
  Taken StartRead(CScanTag* record);
  Taken Start(CScanTag* record, Kind kind);
  void RefreshDeviceSettings(CDevice* device);
  void DeriveAdapterSettings();
  bool BuildReadRequest();
  bool BuildWriteRequest(std::optional<std::span<const std::uint8_t>> word);
  std::string LongFrame(std::uint8_t primitive, std::uint8_t code, std::span<const std::uint8_t> data) const;

  // The steps of a request.
  void AdvanceSetup();
  void SetCommand(Operation operation, std::span<const std::uint8_t> bytes);
  void SetDeviceFrame();
  void ResetAdapter(bool hard);
  int CurrentSecondary() const;
  bool Connected(int secondary) const { return (m_secondaryStatus[secondary & 0xFF] & kConnected) != 0; }

  // The macros (engine_macros.cpp).
  TiwayMacroList* Macros() const;
  void AdvanceMacroSetup();
  bool WalkMacroSecondaries(const TiwayMacroList& macros);
  bool NextInitializationCommand(TiwayMacroList& macros);
  bool BuildBufferCommand(const TiwayMacroList& macros);
  bool BuildDefineMacro(TiwayMacroList& macros);
  bool BuildLinkMacros(TiwayMacroList& macros);
  void FinishInitialization(TiwayMacroList& macros);
  void RestartMacroSetup(TiwayMacroList& macros);
  void SetMacroReadOrDeviceFrame();
  Taken StartMacroRead(CScanTag* record);
  Taken StartEnable(CScanTag* record);
  void ServeMacroStatus(CScanTag* record);
  void DeactivateMacroTags(CScanTag* record);
  TiwayMacroList* MacrosHolding(CScanTag* record, std::uint32_t number);
  void ServeMacroTag(CScanTag* record);
  bool DecodeMacroTag(CScanTag* record);
  bool ResetBlockValues(CScanTag* record, const TiwayMacro& macro);
  bool StillInMacro(CScanTag* tag);
  Verdict OnMacroStepReply(const std::optional<TiwayCommandReply>& reply);
  Verdict OnMacroReadReply(std::string_view text);
  Verdict OnEnableReply(std::string_view text);
  Outcome HandleMrswError(std::uint16_t code);

  // Replies.
  Verdict OnCommandReply(std::string_view text);
  Verdict OnConfigurationReply(const std::optional<TiwayCommandReply>& reply);
  Verdict ResetOnceInRequest();
  Verdict OnConnectReply(const std::optional<TiwayCommandReply>& reply);
  void ReportConnectFailure(std::uint8_t& status, CDevice& device);
  CDevice* DeviceOfSecondary(int secondary) const;
  Verdict OnResetReply();
  Verdict OnReadReply(std::string_view text);
  Verdict OnWriteReply(std::string_view text);
  Verdict OnQueryReply(std::string_view text);
  Outcome CheckDataReply(const std::optional<TiwayDataReply>& reply, std::uint8_t primitive, std::size_t bytes);
  Outcome HandleAdapterError(std::uint16_t code);
  Outcome HandleSecondaryError(std::uint16_t code);
  Outcome HandleTaskError(std::uint16_t code);
  Outcome FramingError();
  bool AlreadyReported(TiwayCodeClass codeClass, std::uint16_t code);
  void ReportRequestError(int code, RequestErrorClass errorClass, bool deactivate);
  Verdict ApplyReadOutcome(Outcome outcome);
  Verdict StoreReadData(std::span<const std::uint8_t> data);

  // Ending a request.
  void FailRead(bool deviceError);
  void FailWrite();
  void CompleteWrite();
  // The request is over: the macro secondary being connected for it and its written data are
  // forgotten, and the serial channel's transaction ends.
  void EndRequest();
  void SetAdapterNotResponding(bool notResponding);

  static constexpr std::uint8_t kConnected = 0x01;
  static constexpr std::uint8_t kHiuNotInitializedSeen = 0x04;
  static constexpr std::uint8_t kConnectFailureReported = 0x08;

  TiwayReplyAssembler m_reply;

  // The channel's configuration as last taken, and what it makes of the adapter.
  TiwayAdapterSettings m_adapterSettings;
  TiwayChannelSettings m_channelA;
  TiwayChannelSettings m_channelB;
  TiwayNetworkManagerSettings m_managerSettings;
  TiwayHiuSettings m_hiuSettings;
  TiwayHostImage m_host;
  TiwayNetworkManagerImage m_manager;
  TiwayHiuImage m_hiu;
  bool m_hostConfigured = false;
  bool m_hostToWrite = false;
  bool m_managerConfigured = false;
  bool m_managerToWrite = false;
  bool m_hiuConfigured = false;
  bool m_hiuToWrite = false;
  bool m_resetOwed = false;
  bool m_resetInRequest = false;
  bool m_notResponding = false;
  bool m_framingReported = false;
  std::array<std::uint8_t, 256> m_secondaryStatus{};
  std::uint64_t m_clockMs = 0;

  // The macros' set-up: the walk that connects their secondaries, and the initialisation that
  // announces the source IDs, allocates the buffers, defines the macros and links them.
  int m_connectTarget = -1;  // a macro's secondary being connected for the request
  std::size_t m_connectIndex = 0;
  bool m_macroSecondariesConnected = false;
  std::uint64_t m_macroSecondariesConnectedAtMs = 0;
  bool m_initializing = false;
  Operation m_macroStep = Operation::SourceId;
  std::uint32_t m_sourceIdCounter = 0;
  std::uint32_t m_bufferCounter = 0;
  std::uint32_t m_macroCounter = 0;
  std::size_t m_definedCount = 0;
  std::size_t m_linkedCount = 0;
  std::vector<std::uint32_t> m_bufferMacros;  // the macros of the last buffer command, in order
  std::uint32_t m_stepMacro = 0;              // the macro (and trigger) of the step's messages
  std::uint32_t m_stepTrigger = 0;
  std::array<MacroState, 256> m_macroStates{};

  // The request in progress.
  Kind m_kind = Kind::Read;
  Operation m_operation = Operation::Device;
  int m_secondary = 0;
  int m_attempts = 1;
  std::uint32_t m_requestTimeoutMs = 1000;
  std::uint32_t m_connectTimeoutMs = 3000;
  std::uint32_t m_delayBeforeNextMs = 0;  // before the next request's first frame
  std::uint32_t m_stepDelayMs = 0;        // before the next step's frame
  std::string m_deviceFrame;
  std::size_t m_replyBytes = 0;  // the data a read's good reply carries
  std::uint8_t m_replyPrimitive = 0;
  std::uint32_t m_firstElement = 0;     // of a block read, for its messages
  std::vector<std::uint8_t> m_written;  // what the tag's data holds once the write is done
};

}  // namespace nx::ti505
