// The Idec driver's object for one channel: the client of the kit's serial master, which runs
// the request cycle (the send, the time-out counted in ticks with a stalled tick counting
// 10 ms, attempts). A read is one frame of its block (or of a text) and its data reply; a write
// one frame and its acknowledgement.
//
// - On the ENQ link a frame goes whole. On the echo links each character goes only once the one
//   before has come back; a wrong or missing echo ends the attempt at once. A device ID other
//   than 0 selects its station first (remembered until another ID is selected).
// - A refusal (NAK) with code 3 or 4, and a reply that names the address bad, take the block's
//   tags out as illegal addresses; any other code fails the request. Each is logged once for a
//   tag until a good reply for it.
// - A reply whose length is not what the request asked for is never copied: it uses an
//   attempt. A wrong BCC on the ENQ link leaves the request to its time-out; a wrong check on
//   an echo link fails the read.
// - A tag import asked for a device starts between requests on a job of its own; no request
//   goes until the job's tags are handed to the server.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/plc_protocols/drv_idec_serial/requests.h"
#include "drivers/protocols/idec_link/echo_link.h"
#include "drivers/protocols/idec_link/enq_link.h"

class CScanTag;

namespace nx::idec {

class CIdecChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  explicit CIdecChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;
  void AutoGenerateTagDatabase(CDevice* device) { m_importDevice = device; }

 private:
  enum class Phase : std::uint8_t { Selecting, Request };

  bool StartOwnWork() override;
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken Start(CScanTag& record, bool write);
  kit::SerialStep Step() const;
  bool EchoLink() const;
  Verdict OnSelection();
  Verdict OnEnqReply();
  Verdict OnLinkReply();
  Verdict Refused(int code);
  Verdict IllegalAddress(UINT message, int code);
  void Complain(UINT message, int code);
  Verdict Succeeded(std::span<const std::uint8_t> data);
  Verdict Finish();
  Verdict BadReply();
  Verdict FailWith(UINT message);

  bool m_write = false;
  Phase m_phase = Phase::Request;
  std::uint8_t m_device = 0;
  int m_selected = -1;  // the station last selected on the line
  Frame m_frame;
  ReplyShape m_shape;
  EnqReplyReader m_enq;
  LinkReplyReader m_link;
  CDevice* m_importDevice = nullptr;
  kit::TagGenerationJob m_import;  // last: its thread ends before the rest goes
};

}  // namespace nx::idec
