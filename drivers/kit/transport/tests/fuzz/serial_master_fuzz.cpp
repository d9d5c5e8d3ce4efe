// The serial master's receive path with its steps on untrusted bytes, played in the receive-path
// rig's command language (tests/sim/fuzz_script.h): bytes arrive through the received-byte ring
// (small, so that it overruns), time moves on in ticks of 5 ms (some of them stalled), the
// action queues requests, and the last frame sent comes back as an echo. Each request takes the
// next of a set of step forms (its own time-out, a delay, a break, one character at a time, an
// echo skipped or checked, a resend delay, a reopen, an inter-byte gap) and two steps; replies
// are length-prefixed, and their first byte after the length picks the client's verdict (used,
// foreign, a retry now, a link byte and more to come, refused), so that every path of the cycle
// is reached. The master must neither crash nor read out of bounds, and never count a negative
// number of unanswered frames.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/transport/serial_byte_ring.h"
#include "drivers/kit/transport/serial_master.h"
#include "tests/sim/fuzz_script.h"

namespace {

using nx::kit::Echo;
using nx::kit::SerialClient;
using nx::kit::SerialMaster;
using nx::kit::SerialReceiver;
using nx::kit::SerialStep;
using nx::kit::SerialTransaction;

constexpr std::size_t kMaxReply = 40;

class FuzzPort final : public nx::kit::SerialPort {
 public:
  void Send(std::span<const std::uint8_t> frame, bool, CDevice*) override { last.assign(frame.begin(), frame.end()); }
  void SetRts(bool) override {}
  double CharacterTimeMs() override { return 1.0; }
  std::uint32_t RequestBreak(std::uint32_t) override { return 0; }
  void Close() override {}

  std::vector<std::uint8_t> last;
};

class FuzzReceiver final : public SerialReceiver {
 public:
  void Listen() override { m_length = 0; }
  void ListenAgain() override { m_length = 0; }
  Result Feed(std::uint8_t byte, std::size_t) override {
    m_frame[m_length++] = byte;
    const std::size_t whole = m_frame[0] % kMaxReply + 1;
    if (m_length < whole) return m_length % 2 != 0 ? Result::Progress : Result::Pending;
    return Take();
  }
  Result GapEnded() override { return m_length > 0 && m_frame[0] % 2 != 0 ? Take() : Result::Pending; }

  std::span<const std::uint8_t> Whole() const { return {m_whole.data(), m_wholeLength}; }

 private:
  Result Take() {
    m_whole = m_frame;
    m_wholeLength = m_length;
    m_length = 0;
    return Result::Frame;
  }

  std::array<std::uint8_t, kMaxReply> m_frame{};
  std::size_t m_length = 0;
  std::array<std::uint8_t, kMaxReply> m_whole{};
  std::size_t m_wholeLength = 0;
};

class FuzzClient final : public SerialClient {
 public:
  explicit FuzzClient(FuzzReceiver& receiver) : m_receiver(receiver) {}

  Taken TakeNextRequest(SerialMaster& master) override {
    if (queued == 0) return Taken::Nothing;
    --queued;
    const unsigned form = m_form++;
    master.Begin(SerialTransaction{.attempts = static_cast<int>(form % 3),
                                   .timeoutMs = 20 + form % 4 * 15,
                                   .delayMs = form % 5 == 0 ? 10u : 0u,
                                   .resendDelayMs = form % 3 == 1 ? 15u : 0u,
                                   .interByteGapMs = form % 2 == 0 ? 10u : 0u,
                                   .reopenPort = form % 7 == 0,
                                   .broadcast = form % 11 == 0});
    m_secondStep = true;
    SetStep(master, form);
    return Taken::Started;
  }
  Verdict OnFrame(SerialMaster& master, std::size_t) override {
    const std::span<const std::uint8_t> frame = m_receiver.Whole();
    switch (frame.size() > 1 ? frame[1] % 6 : 0) {
      case 1:
        return Verdict::Foreign;
      case 2:
        return Verdict::TimeOutNow;
      case 3: {
        const std::uint8_t ack[] = {0x06};
        master.SendLinkBytes(ack);
        return Verdict::Awaiting;
      }
      case 4:
        return Verdict::Resend;
      default:
        break;
    }
    if (m_secondStep && frame.size() > 2 && frame[2] % 2 == 0) {
      m_secondStep = false;
      SetStep(master, frame[2]);
      return Verdict::Done;
    }
    master.End();
    return Verdict::Done;
  }
  void OnTimedOut(SerialMaster& master) override { master.End(); }
  void OnSentWithoutReply(SerialMaster& master) override { master.End(); }

  unsigned queued = 0;

 private:
  static void SetStep(SerialMaster& master, unsigned form) {
    const std::uint8_t frame[] = {static_cast<std::uint8_t>(form), 0x5A, static_cast<std::uint8_t>(form >> 3)};
    const Echo echoes[] = {Echo::None, Echo::Skip, Echo::Check};
    master.SetFrame(frame, SerialStep{.timeoutMs = form % 4 == 3 ? 35u : 0u,
                                      .delayMs = form % 6 == 2 ? 10u : 0u,
                                      .breakCharacters = form % 8 == 1 ? 4u : 0u,
                                      .characterDelayMs = form % 5 == 3 ? 5u : 0u,
                                      .echo = echoes[form % 3]});
  }

  FuzzReceiver& m_receiver;
  unsigned m_form = 0;
  bool m_secondStep = false;
};

struct Rig {
  FuzzPort port;
  FuzzReceiver receiver;
  FuzzClient client{receiver};
  nx::kit::SerialByteRing ring{48};

  void Play(const std::uint8_t* data, std::size_t size, nx::kit::AttemptsMeaning meaning) {
    SerialMaster master(port, client, receiver,
                        nx::kit::SerialMasterRules{.attempts = meaning,
                                                   .timeoutFromLastByte = size % 2 != 0,
                                                   .drainPendingBytes = size % 3 == 0,
                                                   .nextRequestAtOnce = size % 5 == 0});
    client.queued = 1;
    ring.Clear();
    nx::sim::PlayFuzzScript(
        data, size,
        [&](std::span<const std::uint8_t> bytes) {
          for (const std::uint8_t byte : bytes) ring.Push(byte);
          Drain(master);
        },
        [&](unsigned count) { master.Tick(count > 40 ? count * 20 : count * 5); },
        [&](unsigned count) { client.queued += count % 4; },
        [&](unsigned count) {
          for (std::size_t i = 0; i < port.last.size() && i < count; ++i) ring.Push(port.last[i]);
          Drain(master);
        });
    if (master.Unanswered() < 0) __builtin_trap();
  }

  void Drain(SerialMaster& master) {
    std::uint8_t bytes[16];
    for (std::size_t n; (n = ring.Read(bytes, 0)) > 0;) {
      for (std::size_t i = 0; i < n; ++i) {
        master.ReceiveByte(bytes[i], n - i - 1 + ring.Held());
        if (master.Unanswered() < 0) __builtin_trap();
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Rig* const rig = new Rig;
  rig->Play(data, size, size % 4 == 0 ? nx::kit::AttemptsMeaning::Retries : nx::kit::AttemptsMeaning::Sends);
  return 0;
}
