// A recorder's link on the recorder channel: one TCP connection a device. Each step of a
// transaction says how its reply ends (a status line, a listing, the system configuration,
// binary data) before it goes out; the framer cuts the reply so and the matcher takes only a
// reply of that form or an "E1" error line. The link's state word says which start-up steps a
// connection still owes: every close (a time-out, the device's, a disabled device, a changed
// option) sets the greeting and log-in and the reads after it pending again.
//
// Threads: the framer and matcher run on the channel's event loop; the expected form and the
// state word are atomic, set under the driver's channel table and read on the loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/link.h"
#include "drivers/protocols/yokogawa/recorder_configuration.h"
#include "drivers/protocols/yokogawa/recorder_replies.h"
#include "drivers/yokogawa/common/recorder/recorder_strings.h"

namespace nx::yokogawa::recorder {

// The most a reply may take: a whole block of 560 channels or a long command reply.
inline constexpr std::size_t kReplyCapacity = 65536;

// The start-up steps a connection owes, bits of the link's state word.
enum LinkStep : std::uint32_t {
  kByteOrderPending = 0x0001,
  kUserNamePending = 0x0002,
  kPasswordPending = 0x0004,
  kUserNameAgainPending = 0x0008,
  kGreetingPending = 0x0010,
  kChannelConfigPending = 0x0020,
  kIdentityPending = 0x0040,
  kUserIdPending = 0x0100,  // the DXP's user ID to send (status 405)
  kClockSetDone = 0x0200,
  kMathStartDone = 0x0400,
  kUserLevelPending = 0x1000,
};

// Set on every close: greet, log in and read everything again; the clock is set and math
// started again.
inline constexpr std::uint32_t kAfterClose =
    kByteOrderPending | kGreetingPending | kChannelConfigPending | kIdentityPending | kUserLevelPending;
inline constexpr std::uint32_t kClearedOnClose =
    kUserNamePending | kPasswordPending | kUserIdPending | kClockSetDone | kMathStartDone;
// The log-in's answers the device asked for.
inline constexpr std::uint32_t kLoginSteps =
    kUserNamePending | kPasswordPending | kUserNameAgainPending | kUserIdPending;
// Set by a reset of the link's state: read everything again on the connection there is.
inline constexpr std::uint32_t kAfterReset =
    kByteOrderPending | kChannelConfigPending | kIdentityPending | kUserLevelPending;

class ReplyFormFramer final : public kit::Framer {
 public:
  // The next reply's form; a status reply of `lines` lines.
  void Expect(ReplyForm form, std::size_t lines = 1) {
    m_lines.store(lines);
    m_form.store(form);
  }
  ReplyForm Expected() const { return m_form.load(); }
  Result Scan(std::span<const std::uint8_t> bytes) const override;
  // An unbounded reply ends with a pause of this long.
  std::uint32_t QuietGapMs() const override { return m_form.load() == ReplyForm::Unbounded ? kReplyPauseMs : 0; }
  Result AtEnd(std::span<const std::uint8_t> bytes, End why) const override;

 private:
  static constexpr std::uint32_t kReplyPauseMs = 100;
  std::atomic<ReplyForm> m_form{ReplyForm::Status};
  std::atomic<std::size_t> m_lines{1};
};

class ReplyFormMatcher final : public kit::Matcher {
 public:
  explicit ReplyFormMatcher(const ReplyFormFramer& framer) : m_framer(framer) {}
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  const ReplyFormFramer& m_framer;
};

// The state word of a connection closed: greet, log in and read everything again (the steps
// `owed` set, those of `cleared` cleared).
void MarkClosed(std::atomic<std::uint32_t>& state, std::uint32_t owed = kAfterClose,
                std::uint32_t cleared = kClearedOnClose);

// The connection's closes reset the state word: the recorders' steps, or a link's own.
class RecorderSession final : public kit::LinkSession {
 public:
  explicit RecorderSession(std::atomic<std::uint32_t>& state, std::uint32_t owed = kAfterClose,
                           std::uint32_t cleared = kClearedOnClose)
      : m_state(state), m_owed(owed), m_cleared(cleared) {}
  std::vector<std::uint8_t> SetUpFrame(std::size_t) override { return {}; }
  kit::Matcher::Verdict JudgeSetUp(std::size_t, std::span<const std::uint8_t>) override {
    return kit::Matcher::Verdict::Accept;
  }
  void OnClosed() override;

 private:
  std::atomic<std::uint32_t>& m_state;
  const std::uint32_t m_owed;
  const std::uint32_t m_cleared;
};

// What every recorder's link keeps: the state word, the reply's form, the log-in.
struct RecorderLinkCore {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  static constexpr bool kClosesOnNewTimeOut = true;
  static kit::LinkRules Rules(bool udp);

  // The password's line never reaches the channel's diagnostics.
  bool Conceals(std::span<const std::uint8_t> /*frame*/) const { return passwordGoing.load(); }

  std::atomic<std::uint32_t> state{kAfterClose};
  // The frame going out is the password's (set with each step before it goes).
  std::atomic<bool> passwordGoing{false};
  ReplyFormFramer framer;
  ReplyFormMatcher matcher{framer};
  RecorderSession session{state};
  // Read under the driver's channel table only: the log-in the connection was made with (its
  // texts joined) and the last command's reply.
  std::string login;
  std::string lastCommandReply;
};

struct RecorderLinkParts : RecorderLinkCore {
  RecorderLinkParts() { configuration->Clear(false); }
  // Forgets what the device said of itself; the state word's steps to read it again.
  void Reset(std::uint32_t steps, bool keepOptions);

  // What the device said of itself.
  // The date and time of the last data read, nothing before any.
  std::optional<DataTime> lastData;
  std::unique_ptr<RecorderConfiguration> configuration = std::make_unique<RecorderConfiguration>();
};

using RecorderLink = kit::DeviceLink<RecorderLinkParts>;

}  // namespace nx::yokogawa::recorder
