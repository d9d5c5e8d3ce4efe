// The DDE server's answers to requests, advise loops and pokes.
#include <chrono>
#include <thread>

#include "server/dde/dde_conversation.h"
#include "server/dde/dde_item.h"
#include "server/dde/dde_server.h"
#include "server/dde/dde_server_formats.h"
#include "server/dde/dde_server_host.h"
#include "server/dde/text_format.h"
#include "server/dde/xl_table_format.h"

namespace nx::dde {
namespace {

// Items of text conversations are keyed by their string handle, packed ones by the client's
// number.
std::uintptr_t KeyOf(HSZ item) { return reinterpret_cast<std::uintptr_t>(item); }

}  // namespace

// Polls on the DDE thread, so nothing else is served meanwhile. The condition is tested before the
// clock, so work already finished succeeds without a sleep. A false result means either the
// time-out or a stop that abandoned the wait.
template <typename Done>
bool CDdeServer::WaitUntil(Done done) const {
  const auto limit = std::chrono::milliseconds(m_working.requestTimeoutMs);
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (m_abandonWaits || std::chrono::steady_clock::now() - start > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return true;
}

DWORD CDdeServer::NextPokeTransaction() {
  // Zero is skipped on wrap-around: after 0xFFFFFFFF the counter goes to 0 and straight on to 1.
  // Packed writes use 0 as their transaction.
  if (++m_pokeTransaction == 0) ++m_pokeTransaction;
  return m_pokeTransaction;
}

// Every format but CF_TEXT is written as XlTable, so callers have to turn the packed format away
// first. An invalid value is still rendered, with the writer told so. The library copies the bytes
// into its own handle, so the buffer can be reused for the next answer.
HDDEDATA CDdeServer::BuildData(CDdeConversation& conversation, CDdeItem& item, UINT format) {
  conversation.buffer = item.ReadValue([format](const CValue& value, bool valid) {
    return format == CF_TEXT ? WriteTextData(value, valid) : WriteXlTableData(value, valid);
  });
  return DdeCreateDataHandle(m_instance, conversation.buffer.data(), static_cast<DWORD>(conversation.buffer.size()), 0,
                             reinterpret_cast<HSZ>(item.GetKey()), format, 0);
}

// An active item is answered at once from its held value. An inactive one is refreshed and waited
// for, and an unknown one is added just for this request. A time-out returns null, but a temporary
// item is still removed.
HDDEDATA CDdeServer::Request(CDdeConversation& conversation, HSZ itemName, UINT format) {
  if (IsPackedFormat(format) || conversation.packed) return nullptr;
  CDdeItem* item = FindItem(conversation, KeyOf(itemName));
  if (item != nullptr) {
    // An item that already exists is not to be removed when this request ends.
    item->ClearFlags(CDdeItem::kTemporaryRequest);
    if (item->HasFlags(CDdeItem::kActive)) return BuildData(conversation, *item, format);
    // Set before the refresh, because the arriving update clears the flag; set afterwards, it
    // could miss that update and wait for the full time-out.
    item->SetFlags(CDdeItem::kWaiting);
    if (!m_host.RefreshItem(*item)) return nullptr;
  } else {
    item = AddNamedItem(conversation, itemName, false, CDdeItem::kWaiting | CDdeItem::kTemporaryRequest);
    if (item == nullptr) return nullptr;
  }
  const bool temporary = item->HasFlags(CDdeItem::kTemporaryRequest);
  const bool answered = WaitUntil([item] { return !item->HasFlags(CDdeItem::kWaiting); });
  HDDEDATA data = answered ? BuildData(conversation, *item, format) : nullptr;
  // Comes after BuildData, which reads the value from the item.
  if (temporary) RemoveItem(*item);
  return data;
}

// A packed link is accepted without creating an item, since its items arrive later through
// PackedPoke. A text link adds a named item without temporary flags, which stays until AdviseStop.
bool CDdeServer::AdviseStart(CDdeConversation& conversation, HSZ itemName, UINT format) {
  if (IsPackedFormat(format)) return true;
  if (conversation.packed) return false;
  return AddNamedItem(conversation, itemName, false, 0) != nullptr;
}

HDDEDATA CDdeServer::AdviseData(CDdeConversation& conversation, HSZ itemName, UINT format) {
  // The item name plays no part here; the link simply drains the outgoing queue.
  if (conversation.packed) return NextPackedMessage(conversation);
  CDdeItem* item = FindItem(conversation, KeyOf(itemName));
  return item != nullptr ? BuildData(conversation, *item, format) : nullptr;
}

void CDdeServer::AdviseStop(CDdeConversation& conversation, HSZ itemName) {
  if (conversation.packed) {
    // The single packed link stands for all items of the conversation, so its end removes them
    // all.
    RemoveAllItems(conversation);
  } else if (CDdeItem* item = FindItem(conversation, KeyOf(itemName))) {
    RemoveItem(*item);
  }
}

// Answers only when the write has completed, failed or timed out. The client's block is decoded
// and released before an item is looked up, so bad data never creates one.
UINT CDdeServer::Poke(CDdeConversation& conversation, HSZ itemName, UINT format, HDDEDATA data) {
  if (IsPackedFormat(format)) return PackedPoke(conversation, data);
  if (conversation.packed) return DDE_FNOTPROCESSED;
  DWORD size = 0;
  const BYTE* bytes = DdeAccessData(data, &size);
  if (bytes == nullptr) return DDE_FNOTPROCESSED;
  CValue value;
  const std::span<const std::uint8_t> block(bytes, size);
  const bool read = format == CF_TEXT ? ReadTextData(block, value) : ReadXlTableData(block, value);
  DdeUnaccessData(data);
  if (!read) return DDE_FNOTPROCESSED;

  CDdeItem* item = FindItem(conversation, KeyOf(itemName));
  if (item == nullptr) item = AddNamedItem(conversation, itemName, true, CDdeItem::kTemporaryPoke);
  if (item == nullptr) return DDE_FNOTPROCESSED;
  const bool temporary = item->HasFlags(CDdeItem::kTemporaryPoke);
  conversation.TakeWriteResult();  // a late result of an earlier, abandoned write
  // The write carries a transaction of its own, so that its completion, and no other, answers
  // this poke.
  const DWORD transaction = NextPokeTransaction();
  item->AddPendingWrite(transaction);
  // Failure is the starting assumption; only a completion that reports success turns the answer
  // into DDE_FACK.
  CDdeConversation::WriteResult result = CDdeConversation::kWriteFailed;
  if (m_host.WriteItem(*item, value, static_cast<int>(transaction))) {
    // A write that never completes must not hold the DDE thread: it fails after the
    // request time-out, and its late result is ignored.
    if (WaitUntil([&conversation] { return conversation.HasWriteResult(); })) {
      result = conversation.TakeWriteResult();
    } else {
      item->DropPendingWrite();
    }
  } else {
    item->DropPendingWrite();
  }
  // The item has to outlive the wait, because the completion arrives through it.
  if (temporary) RemoveItem(*item);
  return result == CDdeConversation::kWriteSucceeded ? DDE_FACK : DDE_FNOTPROCESSED;
}

}  // namespace nx::dde
