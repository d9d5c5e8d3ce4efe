// The global data cache of one adapter with the mailbox library: a poll thread that, while the
// driver has global data tags (the enable event is set), asks the adapter which nodes publish
// global data and reads each one's words into the node's entry, pausing 150 ms between rounds;
// tags read the entries and write the adapter's own node's global data. A node that stops
// publishing keeps its last words until it publishes again and that read fails.
//
// With the Hilscher card there is no poll: every node counts as valid, and each read and write
// is a card message (function 102 reads a node's words, 101 writes the own node's, which the
// cache keeps a copy of).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "drivers/modbus/common/mbplus/network.h"
#include "platform/sync/event.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

namespace nx::mbplus {

class CMbpGlobalData {
 public:
  static constexpr int kNodes = 64;
  static constexpr DWORD kNodeBytes = kMbxGlobalDataBytes;
  static constexpr DWORD kPollPauseMs = 150;
  static constexpr DWORD kReadTimeoutMs = 500;

  // The cache of `adapter`; `enable` is the driver's global data enable event.
  CMbpGlobalData(CMbpNetwork& network, int adapter, std::shared_ptr<nx::sync::Event> enable);
  // The card's global data of board `adapter`.
  static std::unique_ptr<CMbpGlobalData> ForCard(CMbpNetwork& network, int adapter);
  // Stops the poll thread (every wait of it ends on the stop event), then closes the mailbox.
  ~CMbpGlobalData();
  CMbpGlobalData(const CMbpGlobalData&) = delete;
  CMbpGlobalData& operator=(const CMbpGlobalData&) = delete;

  // Opens the adapter's mailbox and starts the poll thread; false when either fails.
  bool Start();

  // Whether the node's entry holds words read from it.
  bool IsValid(int node);
  // Copies up to `size` bytes of the node's entry into `buffer`; the entry's length (64 for
  // the own node, else as the library gave it), or -1 for a node out of range.
  int Read(int node, void* buffer, DWORD size);
  // Writes words of the adapter's own node's global data from word `startWord` (0..31): only
  // to the own node, once known, and only within its 32 words.
  bool Write(int node, DWORD startWord, std::span<const BYTE> data);
  // The adapter's own node, -1 until the adapter has told it.
  int OwnNode() const { return m_ownNode.load(); }

 private:
  struct Entry {
    bool valid = false;
    DWORD length = 0;
    std::array<BYTE, kNodeBytes> data{};
  };

  // The card's message exchange of function 101 or 102 with `node`; the reply's data bytes
  // (words low byte first), or -1.
  int CardExchange(std::uint8_t function, int node, std::span<const BYTE> data, std::span<BYTE> reply);

  void Poll();
  // One round: the publishing nodes from the adapter's statistics, then each one's words.
  void PollRound();

  CMbpNetwork& m_network;
  const int m_adapter;
  const std::shared_ptr<nx::sync::Event> m_enable;
  const std::shared_ptr<nx::sync::Event> m_stop =
      std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false);
  MbxHandle m_handle = nullptr;
  std::atomic<int> m_ownNode{-1};
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverCard};
  std::array<Entry, kNodes + 1> m_entries;  // by node address; 0 holds no node
  bool m_card = false;
  std::array<BYTE, kNodeBytes> m_ownCopy{};  // the card's own node's words
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::mbplus
