// A virtual interface card of the mailbox family (KT, KTX(D), PKTX, PKTX-D, PCMK/B): its 2064
// bytes of dual-port memory and registers, and an emulator that answers what the PC writes
// there as the card's processor would: halt acknowledge, test-image results, the key register
// echo, the loader's chunk handshake with a scriptable status, enabling on the network, and the
// request and reply mailboxes in their DH+ and DH-485 forms. Requests go to a responder that
// returns the PCCC reply message (from CMD on), or nothing to stay silent.
//
// The card cannot run real card images; it recognises the placeholder images the driver's
// resources hold by their first bytes (kImageMagic and a role letter).
//
// Memory is a table of atomic bytes, so the PC side (any thread) and the emulator thread may
// touch it at once, as with real dual-port memory; a multi-byte field is only consistent under
// the mailbox handshake. Step() runs one emulator pass; Start() runs passes on a thread of its own.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/ab_pccc/tests/sim/cards/emulator_thread.h"

namespace nx::sim {

namespace mailbox {
inline constexpr std::size_t kMemoryBytes = 2064;
inline constexpr std::size_t kSharedBytes = 2048;
inline constexpr std::size_t kHaltCommand = 4;
inline constexpr std::size_t kEnableResult = 10;
inline constexpr std::size_t kHaltRequest = 20;
inline constexpr std::size_t kHaltAck = 21;
inline constexpr std::size_t kKeyImageResult = 42;
inline constexpr std::size_t kChunkLength = 114;
inline constexpr std::size_t kLoaderStatus = 116;
inline constexpr std::size_t kLoaderHandshake = 117;
inline constexpr std::size_t kRequestState = 128;
inline constexpr std::size_t kRequestLength = 130;
inline constexpr std::size_t kRequestDestination = 134;
inline constexpr std::size_t kRequestMessage = 138;
inline constexpr std::size_t kReplyState = 1152;
inline constexpr std::size_t kReplyLength = 1154;
inline constexpr std::size_t kReplySourceDhPlus = 1156;
inline constexpr std::size_t kReplyMessageDhPlus = 1158;
inline constexpr std::size_t kReplySourceDh485 = 1157;
inline constexpr std::size_t kReplyMessageDh485 = 1161;
inline constexpr std::size_t kTestResult = 2046;
inline constexpr std::size_t kTestDone = 2047;
inline constexpr std::size_t kKeyReadBack = 2048;
inline constexpr std::size_t kRun = 2050;
inline constexpr std::size_t kStop = 2051;
inline constexpr std::size_t kKeyLow = 2053;
inline constexpr std::size_t kKeyHigh = 2055;
inline constexpr std::size_t kInterruptAck = 2056;
inline constexpr std::uint8_t kLoadBlockMark = 0xC3;
inline constexpr std::size_t kLargestRequest = kReplyState - kRequestMessage;
}  // namespace mailbox

// Placeholder card images start with these three bytes and a role letter.
inline constexpr std::array<std::uint8_t, 3> kImageMagic{'N', 'X', 'C'};
enum class ImageRole : std::uint8_t { Test = 'T', Key = 'K', Loader = 'L' };

enum class CardNetwork { DhPlus, Dh485 };

struct MailboxCardScript {
  CardNetwork network = CardNetwork::DhPlus;
  bool answersHalt = true;
  std::uint8_t testImageResult = 0;  // what offset 2046 reports after a test image
  bool ktxKey = false;               // KTX(D): the key's high byte reads 0xFF after 0x55
  std::uint8_t keyImageResult = 0;   // offset 42 after the key image
  // Loader status per chunk taken, in order; chunks past the list get 0.
  std::vector<std::uint8_t> loaderStatuses;
  bool answersEnable = true;
  bool mailboxBusy = false;  // the request mailbox is never freed once taken
};

class VirtualMailboxCard {
 public:
  // The reply message from CMD on for a request message from CMD on, or nothing.
  using Responder = std::function<std::optional<std::vector<std::uint8_t>>(std::uint8_t destination,
                                                                           std::span<const std::uint8_t> message)>;

  explicit VirtualMailboxCard(MailboxCardScript script, Responder responder = {});
  ~VirtualMailboxCard();
  VirtualMailboxCard(const VirtualMailboxCard&) = delete;
  VirtualMailboxCard& operator=(const VirtualMailboxCard&) = delete;

  std::uint8_t Read(std::size_t offset) const;
  void Write(std::size_t offset, std::uint8_t value);
  std::uint16_t ReadWord(std::size_t offset) const;
  void WriteWord(std::size_t offset, std::uint16_t value);

  // One emulator pass over the registers the PC wrote.
  void Step();
  // Runs Step() about every millisecond on the card's own thread until Stop().
  void Start();
  void Stop();

  void SetMailboxBusy(bool busy);
  bool Online() const { return m_online.load(); }
  // Posts a reply message (from CMD on) at once, as a card passing on a reply that came late;
  // false while the last reply is still waiting.
  bool PostReplyNow(std::span<const std::uint8_t> message);
  bool ReplyWaiting() const { return Read(mailbox::kReplyState) == 1 && Read(mailbox::kReplyState + 1) == 1; }
  // True once for every reply posted since the last call: the card's interrupt.
  bool TakeInterrupt() { return m_interrupt.exchange(false); }
  // The chunk lengths the loader took, in order.
  std::vector<std::uint16_t> Chunks() const;
  std::size_t RequestsTaken() const { return m_requestsTaken.load(); }

 private:
  enum class Loaded { Nothing, Test, Key, Loader };

  void RunProcessor();
  void TakeChunk();
  void TakeRequest();
  void PostReply(std::span<const std::uint8_t> message);
  Loaded LoadedImage() const;

  std::array<std::atomic<std::uint8_t>, mailbox::kMemoryBytes> m_memory{};
  MailboxCardScript m_script;
  Responder m_responder;
  std::atomic<bool> m_online{false};
  std::atomic<bool> m_interrupt{false};
  std::atomic<bool> m_busy{false};
  std::atomic<bool> m_loaderRunning{false};
  std::atomic<std::size_t> m_requestsTaken{0};
  mutable std::mutex m_chunksLock;
  std::vector<std::uint16_t> m_chunks;
  std::mutex m_stepLock;
  EmulatorThread m_thread;
};

}  // namespace nx::sim
