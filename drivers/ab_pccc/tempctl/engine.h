// The temperature controller driver's object for one channel: the client of the kit's serial
// master, which runs the request cycle (the send, the time-out counted in ticks, attempts).
// Before a device's first write or read it runs the enable sequence (communications writing
// on, then write mode RAM) as set-up steps of the request, and again after a request that used
// up its attempts. The object takes the requests, builds their command frames, assembles and
// checks the replies, and completes the tags, blocks and writes; on an idle tick it runs a
// pending tag generation instead.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "drivers/ab_pccc/tempctl/frames.h"
#include "drivers/kit/channel/serial_channel.h"
#include "drivers/kit/jobs/generation_job.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::tempctl {

class CBulletin900Channel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  explicit CBulletin900Channel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;
  void AutoGenerateTagDatabase(CDevice* device) { m_generationDevice = device; }

 private:
  // What the frame in flight is.
  enum class Step : std::uint8_t { WritingOn, WriteModeRam, Request };

  struct DeviceFlags {
    bool writingEnabled = false;
    bool writingOnAcknowledged = false;
    bool writeModeRamAcknowledged = false;
  };

  // The serial channel's hooks.
  Taken Serve(CScanTag& record) override;
  bool StartOwnWork() override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnRetry(kit::SerialMaster& master) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  // The request cycle.
  bool StartGeneration();
  Taken ServeLocally(CScanTag* record);
  bool SetStep(Step step, const std::string& text, const kit::SerialStep& settings);
  bool StartOwnCommand();
  DeviceFlags* FlagsOf(CDevice* device);
  bool SilenceCompletes();
  bool CompletedBySilence();

  // Replies and outcomes.
  Verdict OnBadReply(const std::u16string& details);
  void NoteGoodReply();
  void Complete(std::string_view data);
  void CompleteRead(std::string_view data);
  void CompleteAttributes(std::string_view data);
  void Fail();

  std::array<DeviceFlags, 32> m_devices{};

  // The request (Record()), and what was copied for it from its device.
  int m_node = 0;
  int m_attempts = 1;
  Step m_step = Step::Request;
  std::string m_command;  // the text of the frame in flight
  std::array<std::uint8_t, kMaxRequestFrame> m_frame{};
  ReplyReceiver m_receiver;
  bool m_recoveryLogged = false;

  CDevice* m_generationDevice = nullptr;
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::tempctl
