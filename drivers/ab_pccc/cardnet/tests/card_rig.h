// What the card layer's tests share: a fast simulated tick, a log that records the card
// messages, channel settings for a card, and virtual mailbox cards answered by a PCCC
// responder, plugged in behind their board names.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/ab_pccc/cardnet/card_images.h"
#include "drivers/ab_pccc/cardnet/card_registry.h"
#include "drivers/ab_pccc/tests/sim/cards/mailbox_card.h"
#include "drivers/ab_pccc/tests/sim/cards/sst_card.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/clock.h"
#include "tests/fakes/driverx/driverx_control.h"
#include "tests/fakes/driverx/plugged_card.h"
#include "tests/sim/pccc/card_answers.h"
#include "tests/sim/pccc/pccc_responder.h"
#include "tests/sim/simulator.h"

namespace nx::cardnet::testing {

using Bytes = std::vector<std::uint8_t>;

// A simulated tick that runs ten times faster than real time while the object lives, so
// that the card layer's waits of seconds pass in tenths: its own, installed for the object's
// life, or one that is installed already (the driver test host's).
class FastTick {
 public:
  FastTick() : m_own(std::make_unique<win::SimulatedTick>(1000)), m_tick(*m_own) {
    m_scope = std::make_unique<win::ScopedTickSource>(m_tick);
    Run();
  }
  explicit FastTick(win::SimulatedTick& installed, DWORD stepMs = 2) : m_tick(installed), m_stepMs(stepMs) { Run(); }
  ~FastTick() {
    m_stop.store(true);
    m_thread.Join(INFINITE);
  }
  DWORD Now() const { return m_tick.Now(); }

 private:
  void Run() {
    m_thread.Start([this] {
      while (!m_stop.load()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        m_tick.Advance(m_stepMs);
      }
    });
  }

  std::unique_ptr<win::SimulatedTick> m_own;
  win::SimulatedTick& m_tick;
  DWORD m_stepMs = 2;
  std::unique_ptr<win::ScopedTickSource> m_scope;
  std::atomic<bool> m_stop{false};
  sync::OwnedThread m_thread;
};

struct Logged {
  UINT id;
  std::u16string name;
  std::optional<int> number;
};

class RecordingCardLog final : public CardLog {
 public:
  void Log(UINT id, std::u16string_view name, std::optional<int> number) override {
    std::lock_guard guard(m_lock);
    m_logged.push_back({id, std::u16string(name), number});
  }
  int Count(UINT id) const {
    std::lock_guard guard(m_lock);
    int n = 0;
    for (const Logged& l : m_logged) n += l.id == id ? 1 : 0;
    return n;
  }
  std::vector<Logged> All() const {
    std::lock_guard guard(m_lock);
    return m_logged;
  }
  void Clear() {
    std::lock_guard guard(m_lock);
    m_logged.clear();
  }

 private:
  mutable std::mutex m_lock;
  std::vector<Logged> m_logged;
};

// A channel's settings for a card; the card state words start clear.
inline std::unique_ptr<CCardChannelProp> CardSettings(int type, int network = kNetworkDhPlus, int station = 1,
                                                      int memory = 0xD4000, int instance = 0, int pktxChannel = 1) {
  auto prop = std::make_unique<CCardChannelProp>(nullptr, nullptr, QuietCardHost());
  prop->SetCardType(type);
  prop->SetNetwork(network);
  prop->SetBaudRate(network == kNetworkDh485 ? 8 : 0);
  prop->SetStationAddress(station);
  prop->SetMemoryAddress(memory);
  prop->SetPciCardInstance(instance);
  prop->SetPktxChannel(pktxChannel);
  return prop;
}

// A virtual card on its own thread whose requests a PLC answers: an SLC at any station with
// N7 of 64 words (N7:0 = 0x1234), behind the simulator's fault plan.
template <typename Card, typename Script>
class VirtualCardRig {
 public:
  explicit VirtualCardRig(const std::string& board, Script script = {})
      : card(std::move(script), [this](std::uint8_t destination,
                                       std::span<const std::uint8_t> message) { return Answer(destination, message); }),
        plugged(board, card) {
    plc.AddFile(7, 64);
    plc.SetWord(7, 0, 0x1234);
    simulator.SetPlan({});
    card.Start();
  }
  ~VirtualCardRig() { card.Stop(); }

  using Respond = std::function<std::optional<Bytes>(std::uint8_t destination, std::span<const std::uint8_t> message)>;

  std::optional<Bytes> Answer(std::uint8_t destination, std::span<const std::uint8_t> message) {
    Respond respond;
    {
      std::lock_guard guard(m_respondLock);
      respond = m_respond;
    }
    if (respond) return respond(destination, message);
    return sim::AnswerCardMessage(simulator, destination, message);
  }
  // Answers in place of the simulator from now on.
  void SetResponder(Respond respond) {
    std::lock_guard guard(m_respondLock);
    m_respond = std::move(respond);
  }

 private:
  std::mutex m_respondLock;
  Respond m_respond;

 public:
  sim::PcccResponder plc;
  sim::Simulator simulator{plc};
  Card card;
  PluggedCard<Card> plugged;
};

using MailboxRig = VirtualCardRig<sim::VirtualMailboxCard, sim::MailboxCardScript>;
using SstRig = VirtualCardRig<sim::VirtualSstCard, sim::SstCardScript>;

// A KTX(D) card: its key register answers 0xFF for the 0x55 high byte.
inline sim::MailboxCardScript Ktx(sim::MailboxCardScript script = {}) {
  script.ktxKey = true;
  return script;
}

inline sim::MailboxCardScript Dh485Script() {
  sim::MailboxCardScript script = Ktx();
  script.network = sim::CardNetwork::Dh485;
  return script;
}

// The block read of 64 bytes of N7 from element 0 on an SLC at station 3 through a card at 1.
inline Bytes BlockRead(std::uint8_t tns) {
  return {0x03, 0x05, 0x01, 0x00, 0x0F, 0x00, tns, 0x00, 0xA2, 0x40, 0x07, 0x89, 0x00, 0x00};
}

// A socket of the registry with its buffer and read event, connected when asked.
struct TestSocket {
  explicit TestSocket(CDhpCardRegistry& r) : registry(r) {
    number = registry.CardSocket(&buffer);
    event = CDhpCardRegistry::CardCreateEvent();
    if (number >= 0) registry.CardEventSelect(number, event, 1);
  }
  ~TestSocket() {
    if (number >= 0) {
      registry.CardEventSelect(number, event, 0);
      registry.CardCloseSocket(number);
    }
    CDhpCardRegistry::CardCloseEvent(event);
  }
  int Connect(CCardChannelProp& prop) { return registry.CardConnect(number, CardOwner{&prop, u"Channel1"}); }
  // The reply within `ms` of the tick, or nothing.
  std::optional<Bytes> Receive(DWORD ms = 5000) {
    if (!event->Wait(ms)) return std::nullopt;
    event->Reset();
    std::lock_guard guard(buffer.lock);
    return Bytes(buffer.data.begin(), buffer.data.begin() + buffer.length);
  }

  CDhpCardRegistry& registry;
  CardReceiveBuffer buffer;
  CardEvent* event = nullptr;
  int number = -1;
};

}  // namespace nx::cardnet::testing
