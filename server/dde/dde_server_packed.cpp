// Packed conversations: many items per DDE transaction in "PackedDDE v1.0" messages. The
// client pokes its requests; the replies, values and write results are queued and fetched by
// the client's advise loop on the packed item.
#include <vector>

#include "platform/text/ansi.h"
#include "server/dde/dde_conversation.h"
#include "server/dde/dde_item.h"
#include "server/dde/dde_server.h"
#include "server/dde/dde_server_formats.h"
#include "server/dde/dde_server_host.h"

namespace nx::dde {

// Acknowledges the message as a whole, not its records: a poke naming three handles of which one
// is unknown still gets DDE_FACK. Outcomes of single records travel separately, through the
// conversation's outgoing queue. An unreadable header, or one that counts no records, is refused
// before any handler runs.
UINT CDdeServer::PackedPoke(CDdeConversation& conversation, HDDEDATA data) {
  DWORD size = 0;
  const BYTE* bytes = DdeAccessData(data, &size);
  if (bytes == nullptr) return DDE_FNOTPROCESSED;
  // A copy, so that the client's block is released before any item is touched.
  const std::vector<std::uint8_t> message(bytes, bytes + size);
  DdeUnaccessData(data);
  PackedHeader header;
  if (!ReadPackedHeader(message, header) || header.recordCount == 0) return DDE_FNOTPROCESSED;
  return HandlePackedMessage(conversation, header.type, message) ? DDE_FACK : DDE_FNOTPROCESSED;
}

// Returns true once a handler has run, whatever became of its records, and false for a type the
// server does not take from a client. The types it sends itself, such as kValues or kAddReply, end
// in the default branch.
bool CDdeServer::HandlePackedMessage(CDdeConversation& conversation, PackedType type,
                                     std::span<const std::uint8_t> message) {
  switch (type) {
    case PackedType::kAddItems:
      AddPackedItems(conversation, message);
      return true;
    case PackedType::kAcknowledge:
      for (const std::uint32_t handle : ReadHandleRecords(message)) {
        // Clears the flag that QueryPackedItems reports as waiting for acknowledgement. Handles
        // that match no item are passed over.
        if (CDdeItem* item = conversation.FindByServerHandle(handle)) item->ClearPackedFlags(CDdeItem::kPackedSent);
      }
      return true;
    case PackedType::kRead:
      ReadPackedItems(conversation, message);
      return true;
    case PackedType::kWrite:
      WritePackedItems(conversation, message);
      return true;
    case PackedType::kSetActive:
      SetPackedItemsActive(conversation, message);
      return true;
    case PackedType::kQueryState:
      QueryPackedItems(conversation, message);
      return true;
    case PackedType::kRemoveItems:
      RemovePackedItems(conversation, message);
      return true;
    default:
      return false;
  }
}

// Gives every record one reply under the client's own handle, so the client can match results to
// requests. A failed record carries server handle 0 and a reason; a created one carries the handle
// that later messages must use. One bad record does not stop those after it.
void CDdeServer::AddPackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message) {
  PackedMessageWriter reply(PackedType::kAddReply);
  for (const PackedAddRecord& record : ReadAddRecords(message)) {
    const std::u16string name = nx::text::AnsiToUtf16(record.name);
    const CString itemId = ItemIdOf(conversation, CString(name.c_str()));
    // Checked before CreateItem, so an ID that does not resolve leaves no item behind.
    if (!m_host.ValidateItem(itemId, true, false)) {
      reply.AddReply(record.clientHandle, 0, kPackedUnknownItem);
      continue;
    }
    CDdeItem& item = CreateItem(conversation, record.clientHandle);
    if (!m_host.AddItem(item, itemId)) {
      // The item already belongs to the conversation here, so a failed binding has to take it out
      // again. The reply uses the record's handle, because the item must not be touched after
      // this.
      RemoveItem(item);
      reply.AddReply(record.clientHandle, 0, kPackedNotCreated);
      continue;
    }
    item.SetFlags(CDdeItem::kBound);
    if ((record.flags & kPackedAddNotifyOnly) != 0) item.SetPackedFlags(CDdeItem::kPackedNotifyOnly);
    // Activation is left to the sweep, which calls Activate when it next visits the item. The add
    // reply, with the server handle, is therefore queued before the item is activated.
    if ((record.flags & kPackedAddInactive) == 0) item.SetPackedFlags(CDdeItem::kPackedActivateNext);
    reply.AddReply(record.clientHandle, item.GetServerHandle(), kPackedOk);
  }
  SendPacked(conversation, reply);
}

// Answers from what the items hold now and does not wait for a fresh value. Unknown handles get no
// record, and the reply is queued even if that leaves it without records, unlike the sweep's
// messages.
void CDdeServer::ReadPackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message) {
  PackedMessageWriter reply(PackedType::kValues);
  for (const std::uint32_t handle : ReadHandleRecords(message)) {
    CDdeItem* item = conversation.FindByServerHandle(handle);
    if (item == nullptr) continue;
    // In a packed conversation an item's key is the 32-bit handle the client supplied with its add
    // record, so the narrowing loses nothing.
    const auto clientHandle = static_cast<std::uint32_t>(item->GetKey());
    CValue value;
    switch (item->ReadForClient(value)) {
      case CDdeItem::PackedRead::kWaitingForAck:
        reply.Status(clientHandle, kPackedWaitingForAck);
        break;
      case CDdeItem::PackedRead::kNoValue:
        reply.Status(clientHandle, kPackedNoValue);
        break;
      case CDdeItem::PackedRead::kValue:
        reply.Value(clientHandle, value);
        break;
    }
  }
  SendPacked(conversation, reply);
}

void CDdeServer::WritePackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message) {
  for (const PackedWriteRecord& record : ReadWriteRecords(message)) {
    CDdeItem* item = conversation.FindByServerHandle(record.serverHandle);
    if (item == nullptr) continue;
    // Counted before the write is handed over, so that a completion finds it pending. If the
    // record could not be decoded or the host refuses the write, the count is taken back and a
    // failure is recorded, which the sweep later reports.
    item->AddPendingWrite();
    // Packed writes pass transaction 0, a number that NextPokeTransaction never hands out to a
    // plain poke.
    if (!record.decoded || !m_host.WriteItem(*item, record.value, 0)) {
      item->DropPendingWrite();
      conversation.RecordWriteResult(false, item->GetKey());
    }
  }
}

// The two directions differ in timing: deactivation takes effect at once, activation only when the
// sweep reaches the item.
void CDdeServer::SetPackedItemsActive(CDdeConversation& conversation, std::span<const std::uint8_t> message) {
  for (const PackedSetActiveRecord& record : ReadSetActiveRecords(message)) {
    CDdeItem* item = conversation.FindByServerHandle(record.serverHandle);
    if (item == nullptr) continue;
    if ((record.flags & kPackedDeactivate) != 0) {
      // A pending activation has to be cancelled too, or the next sweep would switch the item back
      // on.
      item->ClearPackedFlags(CDdeItem::kPackedActivateNext);
      Activate(*item, false);
    } else {
      item->SetPackedFlags(CDdeItem::kPackedActivateNext);
    }
  }
}

void CDdeServer::QueryPackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message) {
  PackedMessageWriter reply(PackedType::kStateReply);
  for (const std::uint32_t handle : ReadHandleRecords(message)) {
    const CDdeItem* item = conversation.FindByServerHandle(handle);
    if (item == nullptr) continue;
    // The bits are independent: an item can be inactive and still have a sent value
    // unacknowledged, which sets both. A state of 0 means active with nothing outstanding.
    std::uint32_t state = 0;
    if (!item->HasFlags(CDdeItem::kActive)) state |= kPackedStateInactive;
    if (item->HasPackedFlags(CDdeItem::kPackedSent)) state |= kPackedStateWaitingForAck;
    reply.StateReply(static_cast<std::uint32_t>(item->GetKey()), state);
  }
  SendPacked(conversation, reply);
}

void CDdeServer::RemovePackedItems(CDdeConversation& conversation, std::span<const std::uint8_t> message) {
  PackedMessageWriter reply(PackedType::kRemoveReply);
  std::vector<CDdeItem*> removed;
  for (const std::uint32_t handle : ReadHandleRecords(message)) {
    CDdeItem* item = conversation.FindByServerHandle(handle);
    if (item == nullptr) continue;
    reply.RemoveReply(static_cast<std::uint32_t>(item->GetKey()));
    // Taken out of the table at once, so that a handle named twice is removed once.
    conversation.itemsByServerHandle.erase(handle);
    removed.push_back(item);
  }
  SendPacked(conversation, reply);
  // Items are removed only after their client handles have been copied into the reply, since the
  // reply is built from the items themselves.
  for (CDdeItem* item : removed) RemoveItem(*item);
}

// Closes the message and queues it as a DDE data handle under the packed item's name; nothing
// reaches the client until an advise request pops it. If the handle cannot be created, the message
// is dropped.
void CDdeServer::SendPacked(CDdeConversation& conversation, PackedMessageWriter& message) {
  const std::vector<std::uint8_t> bytes = message.Finish();
  HDDEDATA data = DdeCreateDataHandle(m_instance, bytes.data(), static_cast<DWORD>(bytes.size()), 0, m_packedItemName,
                                      PackedFormat(), 0);
  if (data != nullptr) conversation.outgoing.Push(data);
}

// Hands over one message per call, and null when the queue is empty. Returning the handle from the
// advise callback passes it to the DDE library, so it must not be used or freed here afterwards.
HDDEDATA CDdeServer::NextPackedMessage(CDdeConversation& conversation) {
  const auto data = conversation.outgoing.Pop();
  return data ? *data : nullptr;
}

}  // namespace nx::dde
