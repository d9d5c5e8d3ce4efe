/*
 * Makes a group's tags through the runtime and passes later values on to the host. Create stores
 * the handles under the lock, the setters skip a tag whose handle is null, and Forget nulls them
 * all, so a late setter does nothing. The enabled and triggered states are also kept in atomics,
 * which are read without the lock.
 */
#include "plugins/tablogger/runtime/group_tags.h"

#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/runtime/runtime_executive.h"

namespace nx::tablogger {
namespace {

struct TagDefinition {
  const char16_t* name;
  DATATYPE type;
  bool writable;
};

constexpr std::array<TagDefinition, GroupTags::kTagCount> kTagDefinitions{{
    {u"_Enabled", DATATYPE_BOOLEAN, true},
    {u"_Triggered", DATATYPE_BOOLEAN, false},
    {u"_Description", DATATYPE_STRING, false},
    {u"_SessionInsertionCountLo", DATATYPE_DWORD, false},
    {u"_SessionInsertionCountHi", DATATYPE_DWORD, false},
    {u"_TimeToOpenRecordsetMs", DATATYPE_DWORD, false},
    {u"_Error", DATATYPE_BOOLEAN, false},
    {u"_NoError", DATATYPE_BOOLEAN, false},
}};

}  // namespace

void GroupTags::Create(RuntimeExecutive& runtime, const std::u16string& groupName, const std::u16string& description,
                       std::weak_ptr<InternalTagWriter> writer) {
  ILoggerHostCallback* host = runtime.GetCallback();
  if (host == nullptr) return;
  const std::u16string branch = PlugInText(kTextNamespaceGroup) + u"." + groupName;
  if (host->CreateGroupPath(branch.c_str()) == FALSE) return;
  // The namespace's lock comes before this one: the tags are made before it is taken.
  std::array<CTag*, kTagCount> tags{};
  // The first refusal ends the loop; the remaining handles stay null, and the tags made before it
  // keep working.
  for (size_t tag = 0; tag < kTagDefinitions.size(); ++tag) {
    const TagDefinition& definition = kTagDefinitions[tag];
    tags[tag] = runtime.AddNamespaceItem(branch, definition.name, definition.type, definition.writable,
                                         definition.writable ? writer : std::weak_ptr<InternalTagWriter>());
    if (tags[tag] == nullptr) break;
  }
  // Handles and starting values go in under one lock, so a setter on another thread cannot have
  // its tag value overwritten by a starting value.
  std::lock_guard lock(m_lock);
  m_host = host;
  m_tags = tags;
  const auto set = [&](Tag tag, auto setter) {
    if (m_tags[tag] != nullptr) setter(m_tags[tag]);
  };
  set(kEnabled, [&](CTag* tag) { host->SetBool(tag, false); });
  set(kTriggered, [&](CTag* tag) { host->SetBool(tag, false); });
  set(kDescription, [&](CTag* tag) { host->SetString(tag, description.c_str()); });
  for (Tag counter : {kInsertionCountLo, kInsertionCountHi, kTimeToOpenMs})
    set(counter, [&](CTag* tag) { host->SetDWord(tag, 0); });
  set(kError, [&](CTag* tag) { host->SetBool(tag, false); });
  set(kNoError, [&](CTag* tag) { host->SetBool(tag, true); });
  m_enabled = false;
  m_triggered = false;
}

void GroupTags::Forget() {
  std::lock_guard lock(m_lock);
  // The host pointer is kept, so CompleteWrite can still answer a client's write after this.
  m_tags = {};
  m_enabled = false;
}

bool GroupTags::Is(Tag tag, CTag* handle) const {
  std::lock_guard lock(m_lock);
  // A tag that was never made has a null handle too, so without the null check a null argument
  // would match it.
  return handle != nullptr && m_tags[tag] == handle;
}

bool GroupTags::HasEnabledTag() const {
  std::lock_guard lock(m_lock);
  return m_tags[kEnabled] != nullptr;
}

void GroupTags::SetBool(Tag tag, bool value) {
  std::lock_guard lock(m_lock);
  if (m_tags[tag] != nullptr) m_host->SetBool(m_tags[tag], value);
}

void GroupTags::SetDWord(Tag tag, DWORD value) {
  std::lock_guard lock(m_lock);
  if (m_tags[tag] != nullptr) m_host->SetDWord(m_tags[tag], value);
}

void GroupTags::SetEnabled(bool enabled) {
  // Without an "_Enabled" tag the group stays disabled whatever is asked. HasEnabledTag releases
  // the lock before SetBool takes it again.
  m_enabled = enabled && HasEnabledTag();
  SetBool(kEnabled, enabled);
}

void GroupTags::SetTriggered(bool triggered) {
  m_triggered = triggered;
  SetBool(kTriggered, triggered);
}

void GroupTags::SetError(bool error) {
  SetBool(kError, error);
  SetBool(kNoError, !error);
}

void GroupTags::SetInsertionCount(uint64_t count) {
  // The 64-bit count is split over two DWORD tags: 4294967301 gives 5 in the low tag and 1 in the
  // high one.
  SetDWord(kInsertionCountLo, static_cast<DWORD>(count));
  SetDWord(kInsertionCountHi, static_cast<DWORD>(count >> 32));
}

void GroupTags::SetTimeToOpen(DWORD ms) { SetDWord(kTimeToOpenMs, ms); }

void GroupTags::CompleteWrite(CTag* tag, DWORD transaction) {
  std::lock_guard lock(m_lock);
  // The host stays null until Create has got past making the branch.
  if (m_host != nullptr) m_host->WriteComplete(tag, 1, transaction);
}

}  // namespace nx::tablogger
