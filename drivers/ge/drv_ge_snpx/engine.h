// The SNPX driver's object for one channel: the client of the kit's serial master. One
// broadcast attach after a line break puts every controller on the line into SNPX mode; each
// request is then one 24-byte X message addressed by the controller's ID, answered by a reply
// that carries its own length, with a go-ahead and a text buffer between them for a write of
// more than two bytes. A bad or unexpected reply waits for the line to fall quiet for the
// request time-out (three time-outs at the most) before the attempt is used; a retry sends the
// X message again while the channel is attached, else (and always in radio-modem mode) breaks
// and attaches again. The attachment holds between requests and serves every controller.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/ge/common/serial/tag_generation.h"
#include "drivers/ge/drv_ge_snpx/radio_modem.h"
#include "drivers/kit/channel/serial_channel.h"
#include "drivers/protocols/ge/snpx_frames.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::ge {

class CSnpxChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  CSnpxChannel(kit::ChannelSlot slot, const SnpxRadioModem& radio);

  void DecodeTagValue(CScanTag* record) override;
  void AutoGenerateTagDatabase(CDevice* device) { m_generation.Request(device); }

 private:
  enum class Step : std::uint8_t {
    Attach,   // the broadcast attach; no reply
    Request,  // the X message: the go-ahead (15) or the final reply
    Text,     // the text buffer: the final reply
  };

  // The serial master's hooks.
  // A tag generation holds the requests back until it is done.
  bool StartOwnWork() override { return m_generation.Holds(); }
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnRetry(kit::SerialMaster& master) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  bool BuildRequest(CScanTag* record);
  bool OnModem() const;  // the channel uses a modem of the server
  bool RadioMode() const;
  void SetAttach();
  void SetRequest(std::uint32_t delayMs);
  Verdict OnGoAhead();
  Verdict OnFinalReply();
  void Fail();

  const SnpxRadioModem m_radio;
  Step m_step = Step::Attach;
  protocols::ge::SnpxMessage m_message{};
  std::vector<std::uint8_t> m_text;  // a write's text buffer; empty for none
  bool m_attached = false;

  // The reply coming in, and its length once its head has told it.
  std::vector<std::uint8_t> m_received;
  std::size_t m_expected = 0;

  GeSerialTagGeneration m_generation;
};

}  // namespace nx::ge
