// A host of the tests for the plug-in run in-process: records the plug-in's calls on the
// runtime callback (attachments, events, groups, tags and their values), serves the server
// items the plug-in adds (some refused on request) and pushes their updates, and writes the
// plug-in's writable tags as a client would.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/contract/item.h"
#include "common/contract/plugin_host_callbacks.h"

namespace nx::tablogger::test {

struct LoggedMessage {
  std::u16string source;
  std::u16string text;
  int level;
};

class FakeLoggerHost final : public ILoggerHostCallback {
 public:
  void* Attach(void* object) override;
  void LogEvent(const WCHAR* source, const WCHAR* text, int type) override;
  BOOL ShowHelp(HWND, UINT, DWORD) override { return FALSE; }
  BOOL CreateGroupPath(const WCHAR* path) override;
  BOOL DeleteGroup(const WCHAR* path) override;
  CTag* CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, BOOL writable,
                  IPlugInTagWriteHandler* writeHandler) override;
  BOOL DeleteTag(CTag* tag) override;
  BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD scanRate) override;
  BOOL RemoveItem(CItem* item) override;
  BOOL ValidateItem(const WCHAR*, VARTYPE*) override { return FALSE; }
  BOOL ActivateItem(CItem*, BOOL) override { return TRUE; }
  BOOL WriteItem(CItem*, VARIANT*, DWORD) override { return FALSE; }
  BOOL RefreshItem(CItem*) override { return FALSE; }
  void SetStringArray(CTag*, const CStringArray&) override {}
  void SetVariant(CTag*, const VARIANT*) override {}
  void SetFileTime(CTag*, FILETIME) override {}
  void SetString(CTag* tag, const WCHAR* text) override;
  void SetDouble(CTag*, double) override {}
  void SetFloat(CTag*, float) override {}
  void SetDWord(CTag* tag, DWORD value) override;
  void SetLong(CTag*, LONG) override {}
  void SetWord(CTag*, WORD) override {}
  void SetShort(CTag*, SHORT) override {}
  void SetByte(CTag*, BYTE) override {}
  void SetChar(CTag*, signed char) override {}
  void SetBool(CTag* tag, bool value) override;
  void WriteComplete(CTag* tag, int result, DWORD transaction) override;

  // Items of the server: the type an item ID has (VT_I4 unless set), and IDs refused.
  void SetItemType(const std::u16string& itemId, VARTYPE type);
  void Refuse(const std::u16string& itemId);
  // Delivers an update to every added item of the ID, as the server's tag does: under the
  // host's lock. A null time stamp lets the item take the current time.
  void Push(const std::u16string& itemId, const VARIANT& value, WORD quality, const FILETIME* timestamp = nullptr);
  void PushLong(const std::u16string& itemId, LONG value, const FILETIME* timestamp = nullptr);
  size_t AddedItemCount(const std::u16string& itemId);
  // A client's write of the live tag "group.name"; false when it has no write handler.
  bool WriteTag(const std::u16string& itemName, const VARIANT& value);
  size_t WriteCompletions();

  // The value last set on the live tag "group.name" (Booleans as 1 and 0); -1 when there
  // is no such tag or no value was set.
  long long Value(const std::u16string& itemName);
  std::u16string Text(const std::u16string& itemName);
  bool HasTag(const std::u16string& itemName);
  std::vector<void*> Attached();
  std::vector<LoggedMessage> Messages();
  std::vector<std::u16string> Groups();
  std::vector<std::u16string> DeletedGroups();

 private:
  struct Tag {
    std::u16string name;
    bool live = true;
    long long value = -1;
    std::u16string text;
    IPlugInTagWriteHandler* writeHandler = nullptr;
  };
  void SetValue(CTag* tag, long long value);

  std::mutex m_lock;
  std::vector<void*> m_attached;
  std::vector<LoggedMessage> m_messages;
  std::vector<std::u16string> m_groups;
  std::vector<std::u16string> m_deletedGroups;
  std::deque<Tag> m_tags;  // a tag's handle is its address here
  std::multimap<std::u16string, CItem*> m_items;
  std::map<std::u16string, VARTYPE> m_itemTypes;
  std::set<std::u16string> m_refused;
  size_t m_writeCompletions = 0;
};

}  // namespace nx::tablogger::test
