// The Host Link driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (manual RTS, the send, one character at a time with the device's
// inter-character delay, the time-out counted in ticks, attempts). A request is one C-mode
// command and its answer.
//
// - A bit of a word is written as its whole word: the word is read first (a step of its own)
//   and written back with the bit set or cleared.
// - A write the controller refuses in RUN mode (end code "01") switches it to MONITOR mode
//   ("SC02") and goes again, once per write and only while the device's setting allows it;
//   refused again, or with the setting off, the write fails. A mode change that fails ends the
//   write at once.
// - An answer with a wrong FCS, another unit, the header "IC" or an end code not starting with
//   "0" uses an attempt; on the last one a write fails, a read fails without the device's error,
//   and end code "15" to a read (no such address) deactivates the block with message 2501.
// - Without an answer a read fails with the device's error once the attempts are spent.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/omron_toyopuc_toshiba/common/hostlink/answer_receiver.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::omron::hostlink {

struct HostLinkOptions {
  // A completed write also goes into the tag's block data.
  bool updateMemMapOnWriteComplete = false;
};

class CHostLinkChannel final : public kit::SerialChannel {
 public:
  CHostLinkChannel(kit::ChannelSlot slot, const HostLinkOptions& options);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the frame awaiting its answer does.
  enum class Kind : std::uint8_t { Read, BitRead, Write, ModeChange };

  // The serial master's hooks.
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;

  Taken StartRead(CScanTag* record);
  Taken StartWrite(CScanTag* record);
  Taken Start(CScanTag* record, Kind kind, std::string frame, std::size_t expected);
  // The write's frame from the tag's value; empty when the value cannot be sent.
  std::string WriteFrame(const std::vector<std::uint8_t>* wordRead);
  Verdict SendNext(Kind kind, std::string frame, std::size_t expected);
  Verdict OnRefused(bool badAddress);
  Verdict OnPassing();
  bool StoreRead(std::string_view data);
  void CompleteWrite();
  void LogBadAddress() const;
  // The request ends: failed as the device's answer says (no device error, a write not logged).
  void FailByAnswer();

  const HostLinkOptions m_options;
  HostLinkAnswerReceiver m_receiver;
  Kind m_kind = Kind::Read;
  unsigned m_unit = 0;
  kit::SerialStep m_step;
  std::string m_frame;
  // The read in progress: its first word and count.
  std::uint32_t m_first = 0;
  std::uint32_t m_count = 0;
  bool m_switchAllowed = false;
  // What the tag's block data holds of the value once the write is done.
  std::vector<std::uint8_t> m_written;
};

}  // namespace nx::omron::hostlink
