// A tag database whose tags change when a test says so: items attach to tags by item ID, the
// activation follows the server's requests, and Publish hands a value to every active item of
// a tag the way a driver's update reaches them.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/contract/item.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/tag_database.h"

namespace nx::opc::testing {

inline VARIANT LongValue(LONG number) {
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

class ChangingTagDatabase final : public OpcTagDatabase {
 public:
  struct Tag {
    DATATYPE type = DATATYPE_LONG;
    bool readWrite = true;
    double low = 0;
    double high = 1000;
    std::vector<CItem*> items;
    // Those of `items` that are active, in activation order, each linked to the next as a
    // tag links its list (CItem::SetNext).
    std::vector<CItem*> activeItems;
  };

  // Adds tags "prefix0" .. "prefix{count-1}".
  void AddTags(const std::u16string& prefix, int count, DATATYPE type = DATATYPE_LONG) {
    std::lock_guard lock(m_lock);
    for (int i = 0; i < count; ++i) m_tags[Name(prefix, i)].type = type;
  }
  void AddTag(const std::u16string& id, DATATYPE type) {
    std::lock_guard lock(m_lock);
    m_tags[id].type = type;
  }
  static std::u16string Name(const std::u16string& prefix, int i) {
    std::u16string name = prefix;
    for (const char c : std::to_string(i)) name += static_cast<char16_t>(c);
    return name;
  }

  // Every active item of the tag gets the value (and quality and time, when given).
  void Publish(const std::u16string& id, const VARIANT& value, const WORD* quality = nullptr,
               const FILETIME* time = nullptr) {
    // Under the lock, as a tag delivers under its own: an item released meanwhile is not called.
    std::lock_guard lock(m_lock);
    const auto found = m_tags.find(id);
    if (found != m_tags.end()) Deliver(found->second, value, quality, time);
  }
  void PublishLong(const std::u16string& id, LONG number, const WORD* quality = nullptr,
                   const FILETIME* time = nullptr) {
    Publish(id, LongValue(number), quality, time);
  }
  // The tag a driver would hold to publish without a lookup by name; null for an unknown ID.
  // Tags live as long as the database.
  const Tag* Find(const std::u16string& id) const {
    std::lock_guard lock(m_lock);
    const auto found = m_tags.find(id);
    return found != m_tags.end() ? &found->second : nullptr;
  }
  void PublishLong(const Tag& tag, LONG number) {
    std::lock_guard lock(m_lock);
    Deliver(tag, LongValue(number), nullptr, nullptr);
  }

  std::size_t AttachedCount() const {
    std::lock_guard lock(m_lock);
    std::size_t count = 0;
    for (const auto& [id, tag] : m_tags) count += tag.items.size();
    return count;
  }
  std::size_t ActiveCount() const {
    std::lock_guard lock(m_lock);
    return m_active.size();
  }

  // Runs once, in the next call the server makes (item resolution, reference, release, read,
  // write or activation), on the thread and under the locks of that call.
  void OnNextCall(std::function<void()> hook) {
    std::lock_guard lock(m_lock);
    m_nextCall = std::move(hook);
  }

  bool ResolveItem(CItem* item, const std::u16string& id, ItemResolution& r, DWORD) override {
    RunNextCallHook();
    std::lock_guard lock(m_lock);
    const auto found = m_tags.find(id);
    if (found == m_tags.end()) return false;
    r.type = found->second.type;  // tags here deliver their own type only
    r.access = found->second.readWrite ? 1 : 0;
    item->SetEngineeringRange(found->second.low, found->second.high);
    found->second.items.push_back(item);
    if (m_active.count(item) != 0) AddActive(found->second, item);
    m_tagOf[item] = &found->second;
    return true;
  }
  bool AddItemReference(const std::u16string& id, ItemResolution& r, DWORD) override {
    RunNextCallHook();
    std::lock_guard lock(m_lock);
    const auto found = m_tags.find(id);
    if (found == m_tags.end()) return false;
    r.type = found->second.type;
    r.access = found->second.readWrite ? 1 : 0;
    return true;
  }
  int ReleaseItem(CItem* item) override {
    RunNextCallHook();
    std::lock_guard lock(m_lock);
    m_active.erase(item);
    const auto found = m_tagOf.find(item);
    if (found == m_tagOf.end()) return 0;
    std::erase(found->second->items, item);
    RemoveActive(*found->second, item);
    m_tagOf.erase(found);
    return 1;
  }
  // The device of a read: takes the request for the tag's ID (true when taken) and may publish
  // the tag's value, at once or later. Without one, every request is taken and never answered.
  std::function<bool(const std::u16string&)> onRead;
  std::atomic<int> reads{0};

  // A device that answers every read at once with `value` (and `quality`).
  void AnswerReadsWith(LONG value, WORD quality = 0xC0) {
    onRead = [this, value, quality](const std::u16string& id) {
      PublishLong(id, value, &quality);
      return true;
    };
  }

  bool ReadItem(CItem* item) override {
    RunNextCallHook();
    ++reads;
    const std::u16string id = IdOf(item);
    return onRead ? onRead(id) : true;
  }
  // The item properties of a tag's ID; without it a tag keeps none.
  std::function<bool(const std::u16string&, COpcItemPropertyList&)> onProperties;
  bool GetItemProperties(CItem* item, COpcItemPropertyList& list) override {
    return onProperties ? onProperties(IdOf(item), list) : false;
  }
  // The device of a write: gets the item, the value and the transaction its outcome must carry
  // (item->OnWriteComplete, at once or later); true when the write was taken, else `error`
  // says why. Without one, every write is refused with error 0.
  std::function<bool(CItem*, const VARIANT&, DWORD, HRESULT&)> onWrite;
  std::atomic<int> writes{0};

  // Devices that complete every write at once, except that the value `failing` fails and the
  // value `refused` is refused with OPC_E_BADRIGHTS.
  void CompleteWrites(LONG failing = -1, LONG refused = -2) {
    onWrite = [failing, refused](CItem* item, const VARIANT& value, DWORD transaction, HRESULT& error) {
      if (value.lVal == refused) {
        error = OPC_E_BADRIGHTS;
        return false;
      }
      item->OnWriteComplete(value.lVal == failing ? 0 : 1, transaction);
      return true;
    };
  }

  bool WriteItem(CItem* item, const VARIANT& value, DWORD transaction, DWORD, HRESULT& error) override {
    RunNextCallHook();
    ++writes;
    error = 0;
    return onWrite ? onWrite(item, value, transaction, error) : false;
  }
  // Activations are refused while set.
  std::atomic<bool> refuseActivation{false};

  int ActivateItem(CItem* item, bool active) override {
    RunNextCallHook();
    if (active && refuseActivation) return 0;
    std::lock_guard lock(m_lock);
    const auto tag = m_tagOf.find(item);
    if (active && m_active.insert(item).second && tag != m_tagOf.end()) AddActive(*tag->second, item);
    if (!active && m_active.erase(item) != 0 && tag != m_tagOf.end()) RemoveActive(*tag->second, item);
    return 1;
  }
  bool ValidateItemType(CItem*, VARTYPE) override { return false; }
  void LogUnresolvedItem(const std::u16string&) override {}
  bool IsValidBranch(const std::u16string& path) override { return path == u"Channel1"; }
  std::vector<std::u16string> GetBranches(const std::u16string&) override { return {}; }
  bool GetLeaves(const std::u16string&, LeafTable&) override { return false; }
  NamedObject FindObject(const std::u16string&) override { return NamedObject::kNothing; }

  // The ID of the tag the item is attached to (empty when none).
  std::u16string IdOf(CItem* item) const {
    std::lock_guard lock(m_lock);
    for (const auto& [name, tag] : m_tags) {
      if (std::find(tag.items.begin(), tag.items.end(), item) != tag.items.end()) return name;
    }
    return {};
  }

 private:
  // As a tag does: every active item is told in the order of the list, under the database's
  // lock, the next one asked for from memory while the one before it is told. The list's
  // order is read from the array beside it rather than from the links, so that the cost of
  // the walk is not the server's to measure.
  static void Deliver(const Tag& tag, const VARIANT& value, const WORD* quality, const FILETIME* time) {
    const std::size_t count = tag.activeItems.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + 1 < count) __builtin_prefetch(tag.activeItems[i + 1]);
      tag.activeItems[i]->OnUpdate(value, quality, time);
    }
  }
  static void AddActive(Tag& tag, CItem* item) {
    if (!tag.activeItems.empty()) tag.activeItems.back()->SetNext(item);
    item->SetNext(nullptr);
    tag.activeItems.push_back(item);
  }
  static void RemoveActive(Tag& tag, CItem* item) {
    const auto found = std::find(tag.activeItems.begin(), tag.activeItems.end(), item);
    if (found == tag.activeItems.end()) return;
    if (found != tag.activeItems.begin()) (*(found - 1))->SetNext(item->GetNext());
    item->SetNext(nullptr);
    tag.activeItems.erase(found);
  }

  void RunNextCallHook() {
    std::function<void()> hook;
    {
      std::lock_guard lock(m_lock);
      hook = std::exchange(m_nextCall, nullptr);
    }
    if (hook) hook();
  }

  mutable std::mutex m_lock;
  std::function<void()> m_nextCall;
  std::map<std::u16string, Tag> m_tags;
  std::set<CItem*> m_active;
  std::map<CItem*, Tag*> m_tagOf;
};

}  // namespace nx::opc::testing
