// The E5 driver's object for one channel: the client of the kit's serial master, which runs the
// request cycle (the send, the time-out counted in ticks, attempts). Before the first request
// to a device the driver sets it up: "MA01", then "RU01" (its settings), as steps that hold the
// request; from then on it keeps each device's settings and status bits, from which many
// Boolean parameters are answered, and INITIALSTATUS is answered from the set-up alone.
//
// - An answer for another unit or command, with a wrong FCS or a wrong end, is ignored: the
//   request times out. After the last attempt a write fails, a read fails with the device's
//   error, and the device loses its set-up.
// - "IC" (undefined command) fails the request; during the set-up it also loses the set-up.
// - An error end code is logged once per tag until its next success and fails the request.
// - The process value is deactivated on a RAM, converter or sensor error, and invalidated on
//   an underflow or overflow (logged once until a good value).
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/omron_toyopuc_toshiba/common/hostlink/answer_receiver.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/device_state.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::omron::e5ser {

// Every tag is read on its own: there is no block data (the kit's DecodeTagValue does nothing).
class CE5Channel final : public kit::SerialChannel {
 public:
  static constexpr std::size_t kDevices = 100;

  explicit CE5Channel(kit::ChannelSlot slot);

 private:
  // The serial master's hooks.
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;

  E5DeviceState& Device() { return m_devices[m_device]; }
  // The next frame of the transaction: a set-up step, or the request's own; false when the
  // request ended without one. `first`: the frame begins the transaction.
  bool SetNextFrame(bool first);
  bool SetFrame(std::string frame, bool first);
  // The request's own frame; empty when a write's value cannot be sent.
  std::string RequestFrame();
  Verdict OnSetupAnswer(std::string_view header, std::string_view code);
  Verdict OnRequestAnswer(std::string_view header, std::string_view code);
  bool StoreValue(std::string_view header);
  void StoreProcessValue();
  void LogEndCode(std::string_view code);
  void Log(UINT text, int eventType) const;
  // A timed-out request: the write fails, the read fails with the device's error, the device
  // loses its set-up.
  void FailAsTimedOut();
  void FailRequest();

  HostLinkAnswerReceiver m_receiver;
  unsigned m_unit = 0;
  std::size_t m_device = 0;
  int m_model = 0;
  std::string m_frame;
  bool m_inSetup = false;
  std::array<E5DeviceState, kDevices> m_devices{};
};

}  // namespace nx::omron::e5ser
