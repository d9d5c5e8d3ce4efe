// A host of the tests for the plug-in run in-process: records the plug-in's calls on the
// runtime callback (attachments, events, groups, tags and their values).
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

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
  BOOL AddItem(CItem*, const WCHAR*, VARTYPE*, DWORD) override { return FALSE; }
  BOOL RemoveItem(CItem*) override { return FALSE; }
  BOOL ValidateItem(const WCHAR*, VARTYPE*) override { return FALSE; }
  BOOL ActivateItem(CItem*, BOOL) override { return FALSE; }
  BOOL WriteItem(CItem*, VARIANT*, DWORD) override { return FALSE; }
  BOOL RefreshItem(CItem*) override { return FALSE; }
  void SetStringArray(CTag*, const CStringArray&) override {}
  void SetVariant(CTag*, const VARIANT*) override {}
  void SetFileTime(CTag*, FILETIME) override {}
  void SetString(CTag*, const WCHAR*) override {}
  void SetDouble(CTag*, double) override {}
  void SetFloat(CTag*, float) override {}
  void SetDWord(CTag* tag, DWORD value) override;
  void SetLong(CTag*, LONG) override {}
  void SetWord(CTag*, WORD) override {}
  void SetShort(CTag*, SHORT) override {}
  void SetByte(CTag*, BYTE) override {}
  void SetChar(CTag*, signed char) override {}
  void SetBool(CTag*, bool) override {}
  void WriteComplete(CTag*, int, DWORD) override {}

  // The value last set on the live tag "group.name"; -1 when there is no such tag or no
  // value was set.
  long long Value(const std::u16string& itemName);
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
  };

  std::mutex m_lock;
  std::vector<void*> m_attached;
  std::vector<LoggedMessage> m_messages;
  std::vector<std::u16string> m_groups;
  std::vector<std::u16string> m_deletedGroups;
  std::deque<Tag> m_tags;  // a tag's handle is its address here
};

}  // namespace nx::tablogger::test
