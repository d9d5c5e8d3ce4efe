// The EBC driver's object for one channel: the framework's requests become exchanges on the
// devices' connections (connection.h), one exchange at a time for the whole channel. A device is
// identified, its base definition read and its link watchdog set before its first image read;
// after that a tag of a module whose image is younger than the tag's scan rate is served from
// the image without a frame. A device error, a refresh the base asks for (status 154) or a
// changed watchdog time-out starts that sequence again, so a swapped module list is found anew.
// A Boolean output written before its image was read reads the image first, so that the other
// points of its word keep their state. A GS drive's tags are read a block of registers at a
// time and written one register at a time over the drive's Modbus TCP connection
// (engine_gs.cpp).
//
// Threads: every call runs under the driver's channel table: the tick's, and the connections'
// outcomes, which the loop's thread hands over to the object in its slot (kit::ChannelObject).
// The destructor waits for the loop and must run outside the table's lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "drivers/adkoyo/drv_ad_ebc/connection.h"
#include "drivers/adkoyo/drv_ad_ebc/device_prop.h"
#include "drivers/adkoyo/drv_ad_ebc/gs_connection.h"
#include "drivers/adkoyo/drv_ad_ebc/io_config.h"
#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/kit/transport/event_loop.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::ebc {

class CEbcChannel final : public kit::ChannelObject {
 public:
  using EbcFunction = koyo::EbcFunction;
  // A code the error filter list names is no error (drivers' ErrorCodeIsReported).
  using IsReported = std::function<bool(std::uint32_t code)>;

  CEbcChannel(kit::ChannelSlot slot, IsReported isReported);
  ~CEbcChannel() override;

  void Tick(DWORD elapsedMs);
  // A GS block's member from the block's registers.
  void DecodeTagValue(CScanTag* record) override;
  // The device's tags are generated at the next tick that finds no exchange under way.
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

 private:
  enum class Step : std::uint8_t { Identify, BaseDefinition, Watchdog, Refresh, Image, Write, ModuleStatus, Serial };
  enum class Served : std::uint8_t { Nothing, Settled, Posted, FromImage };

  struct Device {
    int model = -1;
    int format = 0;  // of the last good reply
    std::optional<int> actualModel;
    EbcIoConfig config;
    std::array<std::uint64_t, kMaxBases> imageAtMs{};  // 0: never read
    std::optional<DWORD> watchdogMs;                   // in effect
    bool watchdogPending = false;
    bool refreshNeeded = false;
    bool heartbeatPosted = false;
    bool wasInError = false;
    std::uint64_t failedAtMs = 0;
    std::map<const void*, UINT> lastMessage;  // by tag record or by the device itself
    std::unique_ptr<EbcConnection> main;
    std::unique_ptr<EbcConnection> heartbeat;
    std::unique_ptr<GsConnection> gs;
  };

  void Pump();
  // Starts or serves the request; true when an exchange went for it.
  bool Serve(CScanTag* record);
  bool ServeWrite(CScanTag* record);
  bool ServeLocalItem(CScanTag* record);
  bool Prepare(CDevice* device, int model, bool generation = false);
  // The device ID's address on `port`, through the channel's adapter; nothing for a bad ID.
  std::optional<kit::LinkTarget> TargetOf(CDevice* device, std::uint16_t port) const;
  // A connection's failed bind, logged on the loop's thread.
  std::function<void()> BindFailedLog() const;
  // The GS path: a block read, a member served from its block, a register written.
  bool ServeGs(CScanTag* record);
  bool PrepareGs(CDevice* device);
  void OnGsOutcome(const GsOutcome& outcome);
  void CompleteGsRead(const GsOutcome& outcome);
  void CompleteGsWrite(const GsOutcome& outcome);
  // Tag generation: identify and base definition on the channel's one exchange, then the tags
  // of the configuration handed to the server; a failure hands over the reason.
  void StartGeneration();
  void CompleteGeneration(const EbcOutcome& outcome);
  void EndGeneration(CDevice* device, UINT failureText);
  Served DoStep(CScanTag* record);
  Served AfterKnown(CScanTag* record);
  Served Check(CScanTag* record);
  bool Fresh(const CScanTag& record) const;
  void ServeFromImage(CScanTag* record);
  std::vector<std::uint8_t> WriteBlock(CScanTag* record) const;
  Served Post(Step step);

  void OnOutcome(const EbcOutcome& outcome);
  // The outcome of the step in flight; true when another exchange of the same request went.
  bool Complete(const EbcOutcome& outcome);
  bool CompleteTagExchange(const EbcOutcome& outcome);
  bool CompleteModuleStatus(const EbcOutcome& outcome);
  // The tag's end once its image is stored: a write completes, a read-before-write goes on with
  // the write, a read is served from the image.
  bool FinishTagExchange();
  void ServeStatusItem(CScanTag* record);
  void ServeSerialItem(CScanTag* record);
  SerialPortImage* PortOf(const CScanTag& record);
  // The item data of the tag's serial request; nothing when a write finds no port to build on.
  std::optional<std::vector<std::uint8_t>> SerialData(const CScanTag& record);
  void LogStatusNote(const IoNote& note, bool write);
  // The notes of a base definition or an image reply of `function`: an unsupported module, a
  // block of a kind its module lacks (once per module until another message).
  IoNotes ConfigNotes(EbcFunction function);
  bool ContinueAfter(Served served);
  void Fail(koyo::EbcResult result);
  void FailTag(koyo::EbcResult result);
  void MarkStale();
  void LogOnce(const void* key, UINT id, const CScanTag& record, std::optional<std::uint32_t> code = std::nullopt);
  Device& DeviceOf(CDevice* device);

  const IsReported m_isReported;

  kit::EventLoop m_loop;
  kit::TagGenerationJob m_generation;
  CDevice* m_generateFor = nullptr;
  CDevice* m_generating = nullptr;                   // whose identify or base definition is under way
  std::map<int, std::unique_ptr<Device>> m_devices;  // by the device's number

  // The request in flight.
  CScanTag* m_record = nullptr;
  Device* m_device = nullptr;
  Step m_step = Step::Image;
  bool m_readBeforeWrite = false;
  GsExchange m_gsExchange;
  int m_attempts = 1;
  DWORD m_timeoutMs = 1000;
};

}  // namespace nx::ebc
