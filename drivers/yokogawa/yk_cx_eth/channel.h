// The CX Ethernet driver's object for one server channel, in a slot of the driver's channel
// table: the kit's link channel with one TCP link a device (cx_link.h) and one transaction at a
// time for the channel. A transaction goes through the start-up steps its device's connection
// still owes (startup_steps.h) before its request: a read of a block (measured data, alarm set
// points, PID parameters, loop alarm set points and set points, a loop's numbers or modes, the
// digital status, ramp rates) or a write. Every other item is answered from what the device said
// (values.h), read first where it has not been yet. A status code of 402, 403 or 404 in the
// log-in fails the request with its message and the next request greets a new connection; the
// clock set or math start refused fails one request with its message; a device's error reply
// fails the request with the device's code, logged once a tag, without marking the device as
// not responding; a reply of another form, or none, uses an attempt. Writes of communication
// data, alarm reset and commands fail at once for a device logged in as a user (2501),
// communication data and math control for one without math (2502), a value no command carries
// with 2715; "RESET" reads everything again with the next request, without traffic. A set-point
// write without its PID number reads the loop's numbers again with the next request; a loop's
// write whose current number is not known reads it first.
// A tag generation asked for runs as an exchange of its own on the next idle tick: the log-in and
// the start-up reads without the clock set and math start, then the device's tags
// (generation.h), or the failure of the log-in with its text, or an empty failure where the
// device does not answer.
//
// Threads: those of kit::LinkChannel.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/yokogawa/yk_cx_eth/cx_link.h"
#include "drivers/yokogawa/yk_cx_eth/startup_steps.h"

namespace nx::yokogawa::yk_cx_eth {

struct CxExchange {
  CScanTag* record = nullptr;  // none for a generation
  CDevice* device = nullptr;
  kit::LinkTarget target;
  std::string userName;
  std::string password;
  DataHandling handling = DataHandling::None;
  bool systemTime = false;  // the data's date and time are the PC's
  bool setClock = false;
  bool startMath = false;
  int dateFormat = 0;
  int namingMode = 0;
  CxStep step = CxStep::Greeting;
  CxStep identityAt = CxStep::SystemConfig;
  CxConfigurationStep configurationAt{};
  // The block's first and last number (data number, channel or loop).
  int first = 0;
  int last = 0;
  bool write = false;
  // A loop's write that waits for the loop's current SP and PID numbers.
  int numbersFirst = -1;
  // A tag answered from what the device said, which this exchange reads first.
  bool configurationOnly = false;
  bool generation = false;

  void ReleaseRequests() const;
};

class CCxChannel final : public kit::LinkChannel<CxExchange, CxLink> {
 public:
  explicit CCxChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;
  // drv_AutoGenerateTagDatabase: the device's tags are generated from the next idle tick.
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

 private:
  void Serve(CScanTag& record) override;
  bool SendAttempt(CxExchange& exchange, CxLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(CxExchange done) override;
  bool EveryTick() override;
  bool StartOwnWork() override;

  // The exchange of the device's request or generation, its log-in and options from the
  // settings; nothing where the device's ID or settings will not do.
  std::optional<CxExchange> ExchangeFor(CDevice& device);
  CxStep NextStep(const CxExchange& exchange, const CxLinkParts& parts) const;
  // The step's bytes, the framer told the form of its reply; nothing where no command can be made.
  std::optional<std::string> StepBytes(const CxExchange& exchange, CxLinkParts& parts) const;
  void JudgeLogin(std::string_view reply, CxLink& link);
  void LoginRefused(CxLink& link, int code, UINT message);
  void StartUpRefused(CxLink& link, std::uint32_t done, UINT message);
  void JudgeStartUp(std::string_view reply, CxLink& link);
  void StepDone(bool parsed, CxLink& link, std::uint32_t step);
  void IdentityRead(CxLink& link);
  void ConfigurationRead(bool parsed, CxLink& link);
  void SendNextStep(CxLink& link);
  void TakeBlock(std::span<const std::uint8_t> frame, CxLink& link);
  void TakeWriteReply(std::string_view reply, CxLink& link);
  // The device's error reply ends the request with its code, logged once a tag (a write always).
  void Refused(std::string_view reply);
  bool WriteMayGo(CScanTag& record, CxLinkParts& parts, CxExchange& exchange);
  void ServeCached(CScanTag& record, const CxLinkParts& parts);
  void EndGeneration(const CxExchange& done, int code);

  CDevice* m_generateFor = nullptr;  // asked for, not yet begun
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::yokogawa::yk_cx_eth
