// A kit link's receive path fuzzed over a real socket (tests/sim/socket_fuzz_rig.h): the first
// input byte chooses the framer and the link's rules, the rest is the rig's commands; the rig's
// action sends a request numbered by a sequence matcher whose replies are acknowledged first
// (byte 2 0x06 an acknowledgement, 0x15 a refusal). Each input runs on a link of its own on
// one loop for all, which the fuzzer's thread drives itself between the rig's commands, a
// round at a time, so that no command waits for another thread to wake: a handover between
// threads costs more than most inputs' work.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/link.h"
#include "drivers/kit/transport/matchers.h"
#include "drivers/kit/transport/open_end_framers.h"
#include "tests/sim/socket_fuzz_rig.h"

namespace nx::kit::fuzz {

// The framers a link may run with, built once.
struct LinkFramers {
  static constexpr std::uint8_t kMarker[] = {0x7E};
  static constexpr std::uint8_t kCr[] = {'\r'};
  LengthFieldFramer header{{.headerLength = 4, .offset = 2, .width = 2, .minFrame = 5, .maxFrame = 64}};
  InputEndFramer quietLine{{.quietGapMs = 10, .lineEnd = true, .cap = 48}};
  InputEndFramer untilClose{{}};
  TerminatorFramer markerEnd{kMarker, 64};
  StartMarkerFramer marked{kMarker, &markerEnd, 66};
  LengthCallbackFramer ber{BerFrameLength, 96};
  LengthFieldFramer ascii{{.headerLength = 4,
                           .offset = 0,
                           .width = 4,
                           .adjust = -4,
                           .minFrame = 5,
                           .maxFrame = 96,
                           .asciiDigits = true,
                           .trailer = 0}};
  FramerByFirstByte byFirstByte{{{.value = 0xA0, .mask = 0xE0, .framer = &ber},
                                 {.value = 0x30, .mask = 0xF0, .framer = &ascii},
                                 {.value = '$', .mask = 0xFF, .framer = &quietLine}}};
  RequestLengthFramer requested{ErrorReply{.offset = 2, .mask = 0x80, .value = 0x80, .length = 5}};
  TerminatorFramer line{kCr, 40};
  StartMarkerFramer untilNextMarker{kMarker, nullptr, 40};

  const Framer& Pick(std::uint8_t choice) {
    const Framer* const all[] = {&header,      &quietLine, &untilClose, &marked,
                                 &byFirstByte, &requested, &line,       &untilNextMarker};
    return *all[choice % std::size(all)];
  }
};

// What the link has told: the bytes it took, and its outcomes.
class CountingOwner final : public LinkOwner {
 public:
  void OnReply(std::span<const std::uint8_t>) override { ++outcomes; }
  void OnNoReply(LinkFailure) override { ++outcomes; }
  void OnSent() override { ++outcomes; }
  void OnRxFrame(std::span<const std::uint8_t> bytes) override { taken += bytes.size(); }
  std::size_t taken = 0;
  std::size_t outcomes = 0;
};

template <class Client>
class LinkFuzz {
 public:
  explicit LinkFuzz(net::Protocol protocol)
      : m_rig({.protocol = protocol}, {.action = [this](sim::SocketReceiveRig&, unsigned count) { Ask(count); },
                                       .taken = [this] { return m_owner.taken; },
                                       .receiving = [this] { return m_client != nullptr && m_client->IsConnected(); },
                                       .nudge = [this] { m_loop.Nudge(); },
                                       .settle = [this] { Settle(); },
                                       .drive = [this] { Round(true); }}) {}

  void Play(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    const std::uint8_t choice = data[0];
    LinkRules rules;
    rules.receiveCapacity = 128;
    rules.maxBadReplies = 3;
    rules.restartTimeOutOnBytes = (choice & 0x08) != 0;
    rules.closeOnTimeOut = (choice & 0x10) != 0;
    rules.drainBeforeSend = (choice & 0x20) != 0;
    constexpr DatagramFrames kFrames[] = {DatagramFrames::One, DatagramFrames::Several, DatagramFrames::Stream};
    rules.datagramFrames = kFrames[(choice >> 6) % 3];
    m_framer = &m_framers.Pick(choice);
    m_numbers = std::make_unique<SequenceMatcher>(
        SequenceRules{.field = {.offset = 0, .width = 2}, .staleWindow = 2, .skipLimit = 4});
    m_matcher = std::make_unique<AcknowledgedMatcher>(*m_numbers, [](std::span<const std::uint8_t> frame) {
      if (frame.size() > 2 && frame[2] == 0x06) return ReplyKind::Acknowledgement;
      if (frame.size() > 2 && frame[2] == 0x15) return ReplyKind::Refusal;
      return ReplyKind::Response;
    });
    m_client = std::make_unique<Client>(m_loop, m_owner, *m_framer, *m_matcher, rules);
    m_rig.Play(data + 1, size - 1);
    m_client.reset();
  }

 private:
  void Ask(unsigned count) {
    const auto number = static_cast<std::uint16_t>(m_numbers->NewNumber());
    const std::uint8_t request[] = {static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number), 0x01,
                                    static_cast<std::uint8_t>(count)};
    m_framers.requested.Expect(count % 24 + 3);
    // Replies time out within the tick steps an input takes, and before a direct wait would
    // hold the loop. Asked on the loop's thread (in a drive), the request starts at once.
    m_loop.Drive([&] { m_client->Request({.remote = m_rig.Endpoint()}, request, 12); }, [] { return true; }, 1000);
  }

  // One round of the loop: waiting up to a millisecond for a descriptor, a timer or work, or
  // (`wait` false) not at all.
  void Round(bool wait) {
    bool ran = false;
    m_loop.Drive([] {},
                 [&] {
                   if (std::exchange(ran, true)) return true;
                   if (!wait) m_loop.Nudge();
                   return false;
                 },
                 1000);
  }

  // Until a connect under way has ended, then rounds until one leaves the link as it was.
  void Settle() {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (m_client->Outstanding() && !m_client->IsConnected() && std::chrono::steady_clock::now() < bound) {
      Round(true);
    }
    const auto state = [this] {
      return std::tuple(m_owner.taken, m_owner.outcomes, m_client->Outstanding(), m_client->IsConnected());
    };
    for (int round = 0; round < kMostSettleRounds; ++round) {
      const auto before = state();
      Round(false);
      if (state() == before) return;
    }
  }

  static constexpr int kMostSettleRounds = 16;

  EventLoop m_loop;
  CountingOwner m_owner;
  LinkFramers m_framers;
  const Framer* m_framer = nullptr;
  std::unique_ptr<SequenceMatcher> m_numbers;
  std::unique_ptr<AcknowledgedMatcher> m_matcher;
  std::unique_ptr<Client> m_client;
  sim::SocketReceiveRig m_rig;
};

}  // namespace nx::kit::fuzz
