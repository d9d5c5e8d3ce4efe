// The DDE server: registers the service names, accepts conversations on "_ddedata" and on
// every alias, answers requests, takes pokes as writes and feeds advise loops from the tags'
// updates, in CF_TEXT, XlTable and "PackedDDE v1.0". Everything runs on the DDE thread; the
// project is reached only through the host.
#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "platform/dde/ddeml.h"
#include "platform/mfc/cstring.h"
#include "server/dde/dde_settings.h"
#include "server/dde/net_dde_shares.h"
#include "server/dde/packed_message.h"

namespace nx::dde {

class CDdeConversation;
class CDdeItem;
class IDdeServerHost;

class CDdeServer {
 public:
  // The topic that serves every item ID of the project.
  static constexpr const WCHAR* kDataTopic = u"_ddedata";
  // The item of a packed conversation's messages.
  static constexpr const WCHAR* kPackedItem = u"_PackedDDE";
  static constexpr DWORD kEventNoNetDdeShares = 2004;
  // The most items of one conversation an advise sweep visits, one more than this.
  static constexpr DWORD kSweepItemsPerTick = 512;
  static constexpr DWORD kPollMs = 100;

  CDdeServer(IDdeServerHost& host, const CString& defaultServiceName);
  ~CDdeServer();
  CDdeServer(const CDdeServer&) = delete;
  CDdeServer& operator=(const CDdeServer&) = delete;

  // Takes the registered settings and, when DDE is enabled, initialises the library and
  // registers the names. A library failure is thrown as its error code (UINT).
  void Start(const std::vector<CString>& topics);
  // Ends every conversation, withdraws the names and the shares, and leaves the library.
  void Stop();
  // Sends the changed items of every conversation, a bounded number per conversation.
  void AdviseSweep();

  // Ends a request's or a poke's wait at once (with its failure): for a stop or exit
  // requested from another thread. Cleared by the next start.
  void AbandonWaits() { m_abandonWaits = true; }

  const CDdeSettings& GetSettings() const { return m_working; }
  CDdeSettings& GetRegisteredSettings() { return m_registered; }
  DWORD GetInstanceId() const { return m_instance; }
  DWORD GetConversationCount() const { return m_conversationCount; }

  // The library's callback, on the DDE thread.
  HDDEDATA Dispatch(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data);

 private:
  // Conversations.
  bool IsService(HSZ service) const;
  bool IsTopic(HSZ topic) const;
  CString TextOf(HSZ handle) const;
  CDdeConversation* FindConversation(HCONV handle) const;
  void CreateConversation(HCONV handle, HSZ topic);
  void EndConversation(CDdeConversation& conversation, bool disconnect);
  CString ItemIdOf(const CDdeConversation& conversation, const CString& itemName) const;

  // Items.
  CDdeItem* FindItem(const CDdeConversation& conversation, std::uintptr_t key) const;
  CDdeItem& CreateItem(CDdeConversation& conversation, std::uintptr_t key);
  void RemoveItem(CDdeItem& item);
  void RemoveAllItems(CDdeConversation& conversation);
  bool Activate(CDdeItem& item, bool active);
  // Validates, creates, binds and activates the item of that name; null (nothing kept) when
  // any step fails.
  CDdeItem* AddNamedItem(CDdeConversation& conversation, HSZ item, bool poke, std::uint8_t flags);

  // Transactions.
  bool IsFormatEnabled(UINT format) const;
  bool IsPackedFormat(UINT format) const;
  HDDEDATA Request(CDdeConversation& conversation, HSZ item, UINT format);
  bool AdviseStart(CDdeConversation& conversation, HSZ item, UINT format);
  HDDEDATA AdviseData(CDdeConversation& conversation, HSZ item, UINT format);
  void AdviseStop(CDdeConversation& conversation, HSZ item);
  UINT Poke(CDdeConversation& conversation, HSZ item, UINT format, HDDEDATA data);
  // The transaction of the next poke's write: never 0.
  DWORD NextPokeTransaction();
  HDDEDATA BuildData(CDdeConversation& conversation, CDdeItem& item, UINT format);
  // Polls until `done` or the request time-out (or an abandoned wait): true when done.
  template <typename Done>
  bool WaitUntil(Done done) const;

  // Advise sweeps.
  void SweepTextConversation(CDdeConversation& conversation);
  // The items one sweep of the conversation visits, from its cursor on; the cursor moves on.
  template <typename Visit>
  void VisitSweepItems(CDdeConversation& conversation, Visit visit);

  // Packed conversations.
  UINT PackedPoke(CDdeConversation& conversation, HDDEDATA data);
  // Handles one client message; false for a type clients do not send.
  bool HandlePackedMessage(CDdeConversation& conversation, PackedType type, std::span<const std::uint8_t> message);
  void AddPackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message);
  void ReadPackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message);
  void WritePackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message);
  void SetPackedItemsActive(CDdeConversation& conversation, std::span<const std::uint8_t> message);
  void QueryPackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message);
  void RemovePackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message);
  // Queues the message for the client's advise loop on the packed item.
  void SendPacked(CDdeConversation& conversation, PackedMessageWriter& message);
  void SweepPackedConversation(CDdeConversation& conversation);
  // The oldest queued message, handed to the client; null when none is queued.
  HDDEDATA NextPackedMessage(CDdeConversation& conversation);

  // Names and shares.
  void MakeShares(const std::vector<CString>& topics);
  void DeleteShares();

  IDdeServerHost& m_host;
  CString m_defaultServiceName;
  CDdeSettings m_working;
  CDdeSettings m_registered;
  CNetDdeShares m_shares;
  std::vector<CString> m_topics;
  bool m_sharesMade = false;
  DWORD m_instance = 0;
  DWORD m_conversationCount = 0;
  DWORD m_pokeTransaction = 0;  // DDE thread only
  HSZ m_packedItemName = nullptr;
  HSZ m_serviceName = nullptr;
  HSZ m_defaultServiceNameHandle = nullptr;
  HSZ m_dataTopic = nullptr;
  CDdeConversation* m_conversations = nullptr;
  // Every conversation and item object ever made, and the ones free for reuse.
  std::vector<std::unique_ptr<CDdeConversation>> m_conversationStore;
  std::vector<std::unique_ptr<CDdeItem>> m_itemStore;
  std::vector<CDdeConversation*> m_freeConversations;
  std::vector<CDdeItem*> m_freeItems;
  std::atomic<bool> m_abandonWaits{false};
};

}  // namespace nx::dde
