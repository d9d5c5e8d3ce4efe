// The DDE server's conversations and their items.
#include <array>

#include "server/dde/dde_conversation.h"
#include "server/dde/dde_item.h"
#include "server/dde/dde_server.h"
#include "server/dde/dde_server_host.h"

namespace nx::dde {
namespace {

// The longest topic or item name read back from its handle.
constexpr DWORD kMaxNameLength = 255;

}  // namespace

// Names longer than 255 characters are cut, the last place being kept for the terminator. The
// buffer starts zeroed, so a failed query gives an empty string.
CString CDdeServer::TextOf(HSZ handle) const {
  std::array<WCHAR, kMaxNameLength + 1> text{};
  DdeQueryStringW(m_instance, handle, text.data(), static_cast<DWORD>(text.size()), CP_WINUNICODE);
  return CString(text.data());
}

bool CDdeServer::IsService(HSZ service) const {
  const CString name = TextOf(service);
  // The default name is accepted alongside the configured one, matching the two names that Start
  // registers.
  return name.CompareNoCase(m_working.serviceName) == 0 || name.CompareNoCase(m_defaultServiceName) == 0;
}

bool CDdeServer::IsTopic(HSZ topic) const {
  const CString name = TextOf(topic);
  return name.CompareNoCase(kDataTopic) == 0 || m_host.IsTopic(name);
}

CDdeConversation* CDdeServer::FindConversation(HCONV handle) const {
  for (CDdeConversation* conversation = m_conversations; conversation != nullptr; conversation = conversation->next) {
    if (conversation->handle == handle) return conversation;
  }
  return nullptr;
}

void CDdeServer::CreateConversation(HCONV handle, HSZ topic) {
  CDdeConversation* conversation = nullptr;
  if (m_freeConversations.empty()) {
    conversation = m_conversationStore.emplace_back(std::make_unique<CDdeConversation>()).get();
  } else {
    conversation = m_freeConversations.back();
    m_freeConversations.pop_back();
  }
  // Makes the conversation's own handle for the topic, since the one passed to the callback is not
  // ours to keep. EndConversation frees it.
  conversation->Begin(handle, DdeCreateStringHandleW(m_instance, TextOf(topic), CP_WINUNICODE));
  conversation->next = m_conversations;
  m_conversations = conversation;
  ++m_conversationCount;
  m_host.AddConversation();
}

void CDdeServer::EndConversation(CDdeConversation& conversation, bool disconnect) {
  --m_conversationCount;
  m_host.RemoveConversation();
  // Comes before Reset: it frees the queued data and detaches the items, so no late write
  // completion can reach a conversation object that is back on the free list.
  RemoveAllItems(conversation);
  for (CDdeConversation** link = &m_conversations; *link != nullptr; link = &(*link)->next) {
    if (*link == &conversation) {
      *link = conversation.next;
      break;
    }
  }
  // Unlinked first, so that a disconnection told back to this server finds nothing to end.
  if (disconnect) DdeDisconnect(conversation.handle);
  // Topic and handle are needed up to this point, as Reset clears both. The object itself stays in
  // m_conversationStore and is only marked free for reuse.
  DdeFreeStringHandle(m_instance, conversation.topic);
  conversation.Reset();
  m_freeConversations.push_back(&conversation);
}

// Topic "Pump" with item "Speed" gives "Pump.Speed"; on the data topic the client already sends
// the full ID, which is returned as it is.
CString CDdeServer::ItemIdOf(const CDdeConversation& conversation, const CString& itemName) const {
  const CString topic = TextOf(conversation.topic);
  if (topic.CompareNoCase(kDataTopic) == 0) return itemName;
  return topic + u"." + itemName;
}

CDdeItem* CDdeServer::FindItem(const CDdeConversation& conversation, std::uintptr_t key) const {
  const auto found = conversation.itemsByKey.find(key);
  return found != conversation.itemsByKey.end() ? found->second : nullptr;
}

// Takes a free item or makes a new one and puts it at the head of the list. The packed flag must
// be settled by now, because it selects the map, and RemoveItem looks in the same one.
CDdeItem& CDdeServer::CreateItem(CDdeConversation& conversation, std::uintptr_t key) {
  CDdeItem* item = nullptr;
  if (m_freeItems.empty()) {
    item = m_itemStore.emplace_back(std::make_unique<CDdeItem>()).get();
  } else {
    item = m_freeItems.back();
    m_freeItems.pop_back();
  }
  item->Reset(&conversation, key);
  item->SetNextInConversation(conversation.items);
  conversation.items = item;
  if (conversation.packed) {
    item->SetServerHandle(conversation.NewServerHandle());
    conversation.itemsByServerHandle[item->GetServerHandle()] = item;
  } else {
    // A second item with the same key replaces the first in the map, while both stay in the list.
    conversation.itemsByKey[key] = item;
  }
  ++conversation.itemCount;
  return *item;
}

bool CDdeServer::Activate(CDdeItem& item, bool active) {
  if (!m_host.ActivateItem(item, active)) return false;
  if (active) {
    item.SetFlags(CDdeItem::kActive);
  } else {
    item.ClearFlags(CDdeItem::kActive);
  }
  // Cleared after either switch, so the next update is reported as a change even if the value is
  // the same as before. When the host refuses, the flags are left as they were.
  item.ClearFlags(CDdeItem::kFirstUpdate);
  return true;
}

// Undoes CreateItem and whatever AddNamedItem got done. Map entries are removed before Reset,
// which wipes the key and the server handle they are found by.
void CDdeServer::RemoveItem(CDdeItem& item) {
  CDdeConversation& conversation = *item.GetOwner();
  // Moves the cursor off the item so that the next sweep does not start at a recycled one. If this
  // was the last item the cursor becomes null, which means the head.
  if (conversation.sweepCursor == &item) conversation.sweepCursor = item.GetNextInConversation();
  if (conversation.items == &item) {
    conversation.items = item.GetNextInConversation();
  } else {
    for (CDdeItem* previous = conversation.items; previous != nullptr; previous = previous->GetNextInConversation()) {
      if (previous->GetNextInConversation() == &item) {
        previous->SetNextInConversation(item.GetNextInConversation());
        break;
      }
    }
  }
  if (conversation.packed) {
    conversation.itemsByServerHandle.erase(item.GetServerHandle());
  } else {
    const auto named = conversation.itemsByKey.find(item.GetKey());
    // With two items of one name the entry belongs to the newer; removing the older must leave it
    // in place.
    if (named != conversation.itemsByKey.end() && named->second == &item) conversation.itemsByKey.erase(named);
    // Only unpacked items own a string handle as their key.
    DdeFreeStringHandle(m_instance, reinterpret_cast<HSZ>(item.GetKey()));
  }
  // Deactivation comes before the host lets go of the item, and both steps are skipped if they
  // were never reached.
  if (item.HasFlags(CDdeItem::kActive)) Activate(item, false);
  if (item.HasFlags(CDdeItem::kBound)) m_host.RemoveItem(item);
  item.Reset(nullptr, 0);
  m_freeItems.push_back(&item);
  --conversation.itemCount;
}

void CDdeServer::RemoveAllItems(CDdeConversation& conversation) {
  // Messages not yet handed to the client are still owned by the server, so their data handles are
  // freed here.
  if (conversation.packed) {
    while (const auto data = conversation.outgoing.Pop()) DdeFreeDataHandle(*data);
  }
  while (conversation.items != nullptr) RemoveItem(*conversation.items);
}

// For conversations that are not packed: the new string handle becomes the item's key, and
// RemoveItem frees it. Nothing has been created yet when validation fails, so that path needs no
// cleanup.
CDdeItem* CDdeServer::AddNamedItem(CDdeConversation& conversation, HSZ itemName, bool poke, std::uint8_t flags) {
  const CString itemId = ItemIdOf(conversation, TextOf(itemName));
  if (!m_host.ValidateItem(itemId, true, poke)) return nullptr;
  const HSZ key = DdeCreateStringHandleW(m_instance, TextOf(itemName), CP_WINUNICODE);
  CDdeItem& item = CreateItem(conversation, reinterpret_cast<std::uintptr_t>(key));
  if (!m_host.AddItem(item, itemId)) {
    RemoveItem(item);
    return nullptr;
  }
  // kBound is set only after the host has accepted the item, so the removal above does not ask the
  // host to release something it never took. The caller's flags are in place before activation,
  // when the first values may arrive.
  item.SetFlags(CDdeItem::kBound | flags);
  if (!Activate(item, true)) {
    RemoveItem(item);
    return nullptr;
  }
  return &item;
}

}  // namespace nx::dde
