// The recorder drivers' object for one server channel, in a slot of the driver's channel table:
// the kit's link channel with one TCP link a device and one transaction at a time for the
// channel. A transaction goes through the steps its device's connection still owes before the
// request itself: the greeting and the log-in dialogue (user name and password as the device
// asks for them), the log-in level ("FU0"), the byte order ("BO1"), the system configuration
// ("_C"), the clock set and math start where the settings ask for them, once a connection, and
// the channel information ("FE1"); then a block of measured data ("FD1") or alarm setpoints
// ("SA?"), or a write.
// Writes of the commands that need the administrator level fail at once for a device logged
// in as a user (2501), those that need the math option for a device without it (2502); "RESET"
// reads everything again with the next request, without traffic. The model, the log-in level,
// the device's address and the last command reply are served from what the device said,
// read first where it has not been yet. A status
// code of 403, 404 or 402 in the log-in fails the request with its message; a reply of another
// form, or none, uses an attempt. A device the server disables loses its connection on the
// channel's next tick, every device disabled between two ticks alike; its next request connects
// and logs in again.
//
// Threads: those of kit::LinkChannel.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/yokogawa/common/recorder/address_hooks.h"
#include "drivers/yokogawa/common/recorder/recorder_link.h"

namespace nx::yokogawa::recorder {

// The step a transaction is at.
enum class RecorderStep : std::uint8_t {
  Greeting,
  UserName,
  Password,
  UserLevel,
  ByteOrder,
  SystemConfig,
  ClockSet,
  MathStart,
  ChannelInfo,
  Request,
};

struct RecorderExchange {
  CScanTag* record = nullptr;
  kit::LinkTarget target;
  std::string userName;
  std::string password;
  DataHandling handling = DataHandling::None;
  bool systemTime = false;  // the data's date and time are the PC's
  bool setClock = false;
  bool startMath = false;
  RecorderStep step = RecorderStep::Greeting;
  int firstChannel = 0;
  int lastChannel = 0;
  // A write: its command number; the second step of a message write ("SG") is under way.
  int writeCommand = -1;
  bool secondStep = false;
  // A block of alarm setpoints ("SA?") rather than measured data.
  bool setpoints = false;
  // A tag served from the configuration, which this exchange reads first.
  bool configurationOnly = false;

  void ReleaseRequests() const;
};

class CRecorderChannel final : public kit::LinkChannel<RecorderExchange, RecorderLink> {
 public:
  CRecorderChannel(kit::ChannelSlot slot, const AddressDialect* dialect);

  void DecodeTagValue(CScanTag* record) override;
  // fn_OnDeviceEnableStateChanged, under the channel table; a null device is passed over.
  void OnDeviceEnableStateChanged(CDevice* device, bool enabled);

 private:
  void Serve(CScanTag& record) override;
  bool SendAttempt(RecorderExchange& exchange, RecorderLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(RecorderExchange done) override;
  bool EveryTick() override;

  // The step the link owes next, its bytes and the form of its reply.
  RecorderStep NextStep(const RecorderExchange& exchange, std::uint32_t state) const;
  // The clock set or math start refused: done for this connection, the request failed with
  // its message.
  void StartUpRefused(RecorderLink& link, std::uint32_t done, UINT message);
  std::string StepBytes(const RecorderExchange& exchange, RecorderLink& link) const;
  // A status reply of the greeting or the log-in: the next step, or the request failed.
  void JudgeLogin(std::string_view reply, RecorderLink& link);
  // A configuration reply taken: the step done, or the attempt failed.
  void StepDone(bool parsed, RecorderLink& link, std::uint32_t step);
  // The next step goes, or the request ends where it cannot.
  void SendNextStep(RecorderLink& link);
  void TakeMeasuredData(std::span<const std::uint8_t> reply, RecorderLink& link);
  void TakeWriteReply(std::string_view reply, RecorderLink& link);
  void TakeSetpoints(std::string_view reply, RecorderLink& link);
  // An alarm type's number or text of a setpoint tag, from the alarm setpoints read.
  bool DecodeAlarmType(CScanTag& record);
  // A write's checks before any traffic: false when it was completed here.
  bool WriteMayGo(CScanTag& record, RecorderLink& link);
  // The tag's value from what the device said of itself.
  void ServeFromConfiguration(CScanTag& record, const RecorderConfiguration& config);

  const AddressDialect& m_dialect;
  std::vector<int> m_disabled;  // the numbers of the devices disabled since the last tick
};

}  // namespace nx::yokogawa::recorder
