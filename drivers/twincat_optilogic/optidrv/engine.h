// The OptiLogic driver's object for one channel: the framework's requests become "OPTI"
// exchanges on the devices' links, one at a time for the channel, and their replies become
// module images, tag values, write completions and errors.
//
// - A device is read whole: a block read sends one request that reads every module of the
//   rack; plain tags are then answered from the module images without traffic.
// - Before any I/O the rack's configuration (the base definition) is read: for a new device,
//   again whenever the device is in error, and when a reply names a module the rack lacks. The
//   I/O request follows once "DelayAfterBaseDef" ms (100 by default) have passed on the tick.
// - A Boolean write to a packed point reads the device first, then writes the module's image
//   built from that read (a change at the device between the two is lost).
// - A bad reply (signature, sequence number, section count, sections) uses an attempt; spent
//   attempts end reads with 2501 (logged once per device) or writes with 2502. A NAK to a read
//   keeps the module's image, its tags invalid while it is pending; a NAK to a write fails it.
// - A tag generation reads the base definition as an exchange of its own, between requests,
//   and hands the tags of every module to the server.
//
// Threads: every call runs under the driver's channel table (kit::LinkChannel).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/protocols/opti/opti_frames.h"
#include "drivers/twincat_optilogic/optidrv/opti_link.h"
#include "drivers/twincat_optilogic/optidrv/rack/rack.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::optilogic {

// What the channel keeps of one device: its rack, whether it was in error at the last request,
// and whether its frame errors were logged.
struct OptiDevice {
  OptiRack rack;
  int errorPhase = 0;  // 0: not in error; 1: the first request in error; 2: later ones
  bool frameErrorLogged = false;
};

// The result a request ends with.
enum class OptiResult : std::uint8_t { NoReply, Done, WriteRefused, FrameErrors };

struct OptiExchange {
  enum class Step : std::uint8_t { Config, Io };

  Step step = Step::Config;
  CScanTag* record = nullptr;  // none: a tag generation's configuration read
  CDevice* device = nullptr;
  kit::LinkTarget target;
  std::uint16_t unit = 0;
  bool readFirst = false;                   // a bit write's read
  protocols::opti::RequestPayload payload;  // the I/O request's sections
  std::uint16_t sequence = 0;
  bool frameError = false;  // the last attempt's reply was bad

  bool Writes() const;
  void ReleaseRequests() const;
};

class COptiChannel final : public kit::LinkChannel<OptiExchange, OptiLink> {
 public:
  explicit COptiChannel(kit::ChannelSlot slot);
  ~COptiChannel() override;

  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }
  // A block member's value from its module's image after its block's read; a member the rack
  // refuses (or whose module reports an error) is not good.
  void DecodeTagValue(CScanTag* record) override;

 private:
  using Exchange = OptiExchange;
  using Step = OptiExchange::Step;

  // The channel's hooks.
  void Serve(CScanTag& record) override;
  bool StartOwnWork() override;
  bool TakesRequests() override { return !m_waiting.has_value(); }
  bool EveryTick() override;
  bool SendAttempt(Exchange& exchange, OptiLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(Exchange done) override;
  void OnLinkFailure(kit::LinkFailure why, OptiLink& link) override;

  OptiDevice& DeviceOf(CDevice& device);
  // The device's address, unit and link target into the exchange; false when its ID is none.
  bool Prepare(Exchange& exchange, CDevice& device);
  bool DecodeFromRack(CScanTag& record);
  void ServeFromRack(CScanTag& record);
  // A read, a write or a bit write's read of the tag: its configuration first where needed.
  void Submit(CScanTag& record, bool readFirst);
  // The I/O request's sections for the exchange's tag; false when the tag's request ended.
  bool SetIoPayload(Exchange& exchange);
  void StartIo(Exchange exchange);
  void TakeBaseDefinition(std::span<const protocols::opti::ReplySection> sections);
  void TakeIoReply(std::span<const protocols::opti::ReplySection> sections);
  void Complete(Exchange done, OptiResult result);
  void CompleteWrite(CScanTag& record, OptiResult result);
  void CompleteRead(Exchange& done, OptiResult result);
  void Generate(CDevice* device, std::optional<std::span<const protocols::opti::ReplySection>> sections);

  std::map<int, std::unique_ptr<OptiDevice>> m_devices;
  // A tag's I/O request waiting out the pause after its base definition was read.
  struct Waiting {
    Exchange exchange;
    DWORD since = 0;
    DWORD pauseMs = 0;
  };
  std::optional<Waiting> m_waiting;
  CDevice* m_generateFor = nullptr;
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::optilogic
