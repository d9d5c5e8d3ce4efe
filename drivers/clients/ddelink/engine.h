// The DDE engine of the driver: one DDEML instance on a thread of its own, which makes every
// DDEML call and receives every callback, with one conversation per service and topic and in
// each one link per item. Links hold the last text the server sent. Other threads hand the
// engine commands and wait for each while dispatching their own messages.
//
// Links are reached through handles with a generation, never addresses: a handle kept in a
// queue or a scan tag after its link was deleted finds nothing.
//
// Locks: the engine's tables, then a conversation, then a link (none of them is held across a
// DDEML call, so that callbacks, which take them in the same order, never meet one held by the
// thread they run on). Tags attach under the scan tag table and the tag's record lock, so the
// three sit in the drivers' late band.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dde/ddeml.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

namespace nx::ddelink {

inline constexpr auto kEngineTablesLock = nx::sync::LockLevel::kDriverTagRegistry;
inline constexpr auto kConversationLock = static_cast<nx::sync::LockLevel>(805);
inline constexpr auto kLinkLock = nx::sync::LockLevel::kDriverLeaf;
// The commands waiting for the DDEML thread: taken alone.
inline constexpr auto kCommandQueueLock = nx::sync::LockLevel::kDriverRequestList;

struct LinkHandle {
  std::uint32_t index = 0;  // 0: no link
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const LinkHandle&) const = default;
};

// The outcome of a poke, set by its completion.
class PokeOutcome {
 public:
  enum State : int { kPending, kSucceeded, kFailed };
  void Set(bool succeeded) { m_state.store(succeeded ? kSucceeded : kFailed); }
  State Get() const { return static_cast<State>(m_state.load()); }

 private:
  std::atomic<int> m_state{kPending};
};

class DdeConversation;

class DdeLink {
 public:
  DdeLink(DdeConversation& conversation, std::u16string item) : m_conversation(conversation), m_item(std::move(item)) {}

  DdeConversation& Conversation() const { return m_conversation; }
  const std::u16string& Item() const { return m_item; }

  struct Value {
    std::string text;
    DWORD tick = 0;
    bool has = false;
  };
  Value GetValue() const;
  // Text of a CF_TEXT block as received: data received is set; a text too long for a value
  // leaves the link without one.
  void StoreValue(const std::optional<std::string>& text);
  void LoseValue();

  // Tag references: the link is wanted while any tag uses it.
  void AddTag();
  void ReleaseTag();

  bool Wanted() const { return Read(&DdeLink::m_wanted); }
  bool Ready() const { return Read(&DdeLink::m_ready); }
  bool Waiting() const { return Read(&DdeLink::m_waiting); }
  bool AdviseActive() const { return Read(&DdeLink::m_adviseActive); }
  bool DataReceived() const { return Read(&DdeLink::m_dataReceived); }
  DWORD LastCheck() const;
  // Ready, with waiting as given.
  void MakeReady(bool waiting);
  void SetWaiting(bool waiting);

  // Marks the link for the advise or the check queue and notes the time; false when it is
  // marked already (it is in that queue).
  enum class Queue { kAdvise, kCheck };
  bool MarkQueued(Queue queue, DWORD now);
  void ClearQueued(Queue queue);

 private:
  friend class DdeEngine;
  bool Read(bool DdeLink::*field) const;

  DdeConversation& m_conversation;
  const std::u16string m_item;
  mutable nx::sync::OrderedMutex m_lock{kLinkLock};
  HSZ m_itemHandle = nullptr;  // the DDEML thread's
  std::string m_value;
  DWORD m_valueTick = 0;
  DWORD m_lastCheck = 0;
  int m_tags = 0;
  bool m_hasValue = false;
  bool m_dataReceived = false;
  bool m_adviseQueued = false;
  bool m_checkQueued = false;
  bool m_ready = false;
  bool m_wanted = false;
  bool m_adviseActive = false;
  bool m_waiting = false;
  bool m_adviseFailureReported = false;
};

class DdeConversation {
 public:
  DdeConversation(std::u16string service, std::u16string topic)
      : m_service(std::move(service)), m_topic(std::move(topic)) {}

  const std::u16string& Service() const { return m_service; }
  const std::u16string& Topic() const { return m_topic; }
  bool Connected() const;
  DWORD LastConnect() const;
  std::vector<std::shared_ptr<DdeLink>> Links() const;
  std::shared_ptr<DdeLink> FindLink(std::u16string_view item) const;

 private:
  friend class DdeEngine;

  const std::u16string m_service;
  const std::u16string m_topic;
  mutable nx::sync::OrderedMutex m_lock{kConversationLock};
  HCONV m_handle = nullptr;
  DWORD m_lastConnect = 0;
  bool m_connectFailureReported = false;
  std::vector<std::shared_ptr<DdeLink>> m_links;
};

class DdeEngine {
 public:
  DdeEngine();
  // Stops the DDEML thread (waiting for it) and forgets every conversation.
  ~DdeEngine();
  DdeEngine(const DdeEngine&) = delete;
  DdeEngine& operator=(const DdeEngine&) = delete;

  // ---- the tables (any thread) ----

  // The link of the item, made (with its conversation) when there is none; names compare
  // without regard to letter case. No handle when it cannot be made.
  LinkHandle FindOrCreateLink(const std::u16string& service, const std::u16string& topic, const std::u16string& item);
  std::shared_ptr<DdeLink> Find(LinkHandle handle) const;
  std::vector<std::shared_ptr<DdeConversation>> Conversations() const;
  std::size_t LinkCount() const;

  // ---- the DDEML thread ----

  // Starts the thread and runs Initialize there; false (and no thread) when either fails.
  bool Start();
  bool Running() const { return m_running.load(); }
  // Uninitializes, ends the thread and waits for it.
  void Stop();

  // The commands: each runs on the DDEML thread while the caller waits, dispatching its own
  // messages; false when `abort` is set meanwhile (the command may still run).
  using Abort = const std::atomic<bool>*;
  bool Uninitialize(Abort abort = nullptr);
  bool Connect(DdeConversation& conversation, Abort abort = nullptr);
  bool Disconnect(DdeConversation& conversation, Abort abort = nullptr);
  bool StartAdvise(DdeLink& link, Abort abort = nullptr);
  bool StopAdvise(DdeLink& link, Abort abort = nullptr);
  bool Request(DdeLink& link, Abort abort = nullptr);
  // The text is poked asynchronously; its completion sets `outcome`. False when the poke could
  // not be started.
  bool Poke(DdeLink& link, const std::string& text, const std::shared_ptr<PokeOutcome>& outcome, Abort abort = nullptr);
  bool Reinitialize(Abort abort = nullptr);

 private:
  struct Command;

  bool RunCommand(std::function<bool()> work, Abort abort);
  void ThreadMain();
  void RunQueuedCommands();

  // On the DDEML thread.
  bool DoInitialize();
  bool DoUninitialize();
  bool DoConnect(DdeConversation& conversation);
  bool DoDisconnect(DdeConversation& conversation);
  bool DoStartAdvise(DdeLink& link);
  bool DoStopAdvise(DdeLink& link);
  bool DoRequest(DdeLink& link);
  bool DoPoke(DdeLink& link, const std::string& text, const std::shared_ptr<PokeOutcome>& outcome);
  bool DoReinitialize();
  HCONV HandleOf(const DdeConversation& conversation) const;
  HSZ ItemHandleOf(const DdeLink& link) const;
  bool Transact(const DdeLink& link, UINT type, const std::string* text, DWORD* transaction);

  static HDDEDATA Callback(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                           ULONG_PTR data1, ULONG_PTR data2);
  HDDEDATA OnCallback(UINT type, HCONV handle, HSZ item, HDDEDATA data, ULONG_PTR transaction);
  std::shared_ptr<DdeConversation> ConversationOf(HCONV handle) const;
  bool StoreData(DdeConversation& conversation, HSZ item, HDDEDATA data);
  std::shared_ptr<DdeLink> LinkNamed(DdeConversation& conversation, HSZ item) const;
  void OnDisconnect(DdeConversation& conversation);
  void OnError(DdeConversation& conversation, UINT code);

  // The tables.
  struct Slot {
    std::shared_ptr<DdeLink> link;
    std::uint32_t generation = 0;
  };
  mutable nx::sync::OrderedMutex m_tablesLock{kEngineTablesLock};
  std::vector<std::shared_ptr<DdeConversation>> m_conversations;
  std::vector<Slot> m_slots;  // slot 0 unused: index 0 is no link

  // The DDEML thread's.
  DWORD m_instance = 0;
  std::unordered_map<DWORD, std::weak_ptr<PokeOutcome>> m_pokes;  // by transaction

  nx::sync::OrderedMutex m_commandLock{kCommandQueueLock};
  std::deque<std::shared_ptr<Command>> m_commands;
  HANDLE m_commandEvent = nullptr;
  HANDLE m_stopEvent = nullptr;
  // Commands are taken from the thread's start to the beginning of its stop (a channel's
  // service thread let go after its bound may still hand one in).
  std::atomic<bool> m_running{false};
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::ddelink
