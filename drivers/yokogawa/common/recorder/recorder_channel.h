// The recorder drivers' object for one server channel, in a slot of the driver's channel table:
// the kit's link channel with one TCP link a device and one transaction at a time for the
// channel. A transaction goes through the steps its device's connection still owes before the
// request itself: the greeting and the log-in dialogue (user name and password as the device
// asks for them; the DXP's user function and user ID too), the log-in level ("FU0"), the byte
// order ("BO1"), the identity ("_C", host name, serial number, "QA?"), the clock set and math
// start where the settings ask for them, once a connection, and the channel configuration
// (tag names, channel information, ranges, math ranges and communication data, expandable
// inputs); then a block of measured data ("FD1") or alarm setpoints ("SA?"), or a write.
// Writes of the commands that need the administrator level fail at once for a DX device logged
// in as a user (2501), those that need the math option for a device without it (2502); "RESET"
// reads everything again with the next request, without traffic. The device's own items are
// served from what it said (cached_values.h), read first where it has not been yet. A status
// code of 403, 404 or 402 in the log-in fails the request with its message; a reply of another
// form, or none, uses an attempt. A device the server disables loses its connection on the
// channel's next tick, every device disabled between two ticks alike; its next request connects
// and logs in again.
// A tag generation asked for runs as an exchange of its own on the next idle tick: the log-in
// and the reads of the start-up without the clock set and math start, then the device's tags
// (tag_generation.h), or the failure of the log-in with its text, or an empty failure where
// the device does not answer; the kit's generation job hands the result to the server.
//
// Threads: those of kit::LinkChannel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/yokogawa/common/recorder/address_hooks.h"
#include "drivers/yokogawa/common/recorder/recorder_link.h"
#include "drivers/yokogawa/common/recorder/startup_steps.h"

namespace nx::yokogawa::recorder {

struct RecorderExchange {
  CScanTag* record = nullptr;  // none for a generation
  CDevice* device = nullptr;
  kit::LinkTarget target;
  std::string userName;
  std::string password;
  std::string userId;
  std::string userFunction;  // the DXP's word of the user function
  DataHandling handling = DataHandling::None;
  bool systemTime = false;  // the data's date and time are the PC's
  bool setClock = false;
  bool startMath = false;
  RecorderStep step = RecorderStep::Greeting;
  // Where the identity and the configuration reads are.
  RecorderStep identityAt = RecorderStep::SystemConfig;
  RecorderStep configurationAt = RecorderStep::TagNames;
  int commDataNumber = 1;
  int firstChannel = 0;
  int lastChannel = 0;
  // A write: its command number; the second step of a message write ("SG") is under way.
  int writeCommand = -1;
  bool secondStep = false;
  // A block of alarm setpoints ("SA?") rather than measured data.
  bool setpoints = false;
  // A tag served from the configuration, which this exchange reads first.
  bool configurationOnly = false;
  // The device's tags generated from its configuration, named as the mode says.
  bool generation = false;
  int namingMode = 0;

  void ReleaseRequests() const;
};

class CRecorderChannel final : public kit::LinkChannel<RecorderExchange, RecorderLink> {
 public:
  CRecorderChannel(kit::ChannelSlot slot, const AddressDialect* dialect);

  void DecodeTagValue(CScanTag* record) override;
  // fn_OnDeviceEnableStateChanged, under the channel table; a null device is passed over.
  void OnDeviceEnableStateChanged(CDevice* device, bool enabled);
  // drv_AutoGenerateTagDatabase: the device's tags are generated from the next idle tick.
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

 private:
  void Serve(CScanTag& record) override;
  bool SendAttempt(RecorderExchange& exchange, RecorderLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(RecorderExchange done) override;
  bool EveryTick() override;
  bool StartOwnWork() override;

  bool Dxp() const { return m_dialect.family == RecorderFamily::Dxp; }
  // The exchange of the device's request or generation, its log-in and options from the
  // settings; nothing where the device's ID or settings will not do.
  std::optional<RecorderExchange> ExchangeFor(CDevice& device);
  // The step the link owes next, its bytes and the form of its reply.
  RecorderStep NextStep(const RecorderExchange& exchange, std::uint32_t state) const;
  std::string StepBytes(const RecorderExchange& exchange, RecorderLink& link) const;
  // The clock set or math start refused: done for this connection, the request failed with
  // its message.
  void StartUpRefused(RecorderLink& link, std::uint32_t done, UINT message);
  // A status reply of the greeting or the log-in: the next step, or the request failed.
  void JudgeLogin(std::string_view reply, RecorderLink& link);
  // The log-in refused with the device's code: the request fails with the message, a
  // generation with its failure text; the next request connects anew.
  void LoginRefused(RecorderLink& link, int code, UINT message);
  // A start-up read taken: the step done, or the attempt failed.
  void StepDone(bool parsed, RecorderLink& link, std::uint32_t step);
  void IdentityRead(bool parsed, RecorderLink& link);
  void ConfigurationRead(bool parsed, RecorderLink& link);
  // The next step goes, or the exchange ends where the start-up was all it owed.
  void SendNextStep(RecorderLink& link);
  void TakeMeasuredData(std::span<const std::uint8_t> reply, RecorderLink& link);
  void TakeWriteReply(std::string_view reply, RecorderLink& link);
  void TakeSetpoints(std::string_view reply, RecorderLink& link);
  // The device refused a read with an "E1" reply: the request fails with its report.
  void ReadRefused(std::string_view reply, RecorderLink& link);
  // The device's error reply to the record's request, logged once a request (a write always).
  void ReportDeviceError(CScanTag& record, std::string_view reply, const RecorderConfiguration& config);
  // The request failed with the device's code: a write as WriteFailed, a read without the mark
  // of a device that does not respond.
  void FailWithCode(CScanTag& record);
  // A write that failed at the device or without an answer (the DXP logs it).
  void WriteFailed(CScanTag& record);
  // An alarm type's number or text of a setpoint tag, from the alarm setpoints read.
  bool DecodeAlarmType(CScanTag& record);
  // A write's checks before any traffic: false when it was completed here.
  bool WriteMayGo(CScanTag& record, RecorderLink& link);
  // The generation ends with the device's code (0 success, kNoAnswer none): its tags, or its
  // failure, go to the server from the next tick.
  void EndGeneration(const RecorderExchange& done, int code);

  const AddressDialect& m_dialect;
  std::vector<int> m_disabled;       // the numbers of the devices disabled since the last tick
  CDevice* m_generateFor = nullptr;  // asked for, not yet begun
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::yokogawa::recorder
