// A host for the plug-in in the test's process: keeps the groups and tags the plug-in makes
// with their latest values, accepts target items for the IDs a test names, and refuses the
// group or tag a test chooses.
#pragma once

#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/com/owned_variant.h"

namespace nx::dx::testing {

class FakeDxHost final : public IDXHostCallback {
 public:
  struct Tag {
    std::u16string path;  // group path, ".", name
    DATATYPE type = DATATYPE_DEFAULT;
    bool writable = false;
    IPlugInTagWriteHandler* writer = nullptr;
    nx::com::OwnedVariant value;
    std::vector<std::u16string> texts;
    bool live = true;
    int updates = 0;  // values stored into it
  };
  struct Completion {
    CTag* tag;
    int result;
    DWORD transaction;
  };

  BOOL CreateGroupPath(const WCHAR* path) override;
  CTag* CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, BOOL writable,
                  IPlugInTagWriteHandler* writeHandler) override;
  BOOL DeleteTag(CTag* tag) override;
  BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type) override;
  BOOL RemoveItem(CItem* item) override;
  BOOL ValidateItem(const WCHAR* itemId, VARTYPE* type) override;
  BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) override;
  void SetStringArray(CTag* tag, const CStringArray& texts) override;
  void SetVariant(CTag* tag, const VARIANT* value) override;
  void SetFileTime(CTag* tag, FILETIME time) override;
  void SetString(CTag* tag, const WCHAR* text) override;
  void SetDouble(CTag* tag, double value) override;
  void SetFloat(CTag* tag, float value) override;
  void SetDWord(CTag* tag, DWORD value) override;
  void SetLong(CTag* tag, LONG value) override;
  void SetWord(CTag* tag, WORD value) override;
  void SetShort(CTag* tag, SHORT value) override;
  void SetByte(CTag* tag, BYTE value) override;
  void SetChar(CTag* tag, signed char value) override;
  void SetBool(CTag* tag, bool value) override;
  void WriteComplete(CTag* tag, int result, DWORD transaction) override;

  // Test side.
  void RefuseTag(const std::u16string& path);
  void RefuseGroup(const std::u16string& path);
  // Target items with this ID attach, with this type.
  void AcceptTarget(const std::u16string& itemId, VARTYPE type);
  std::set<std::u16string> Groups();
  // The live tag at `path`; null when none.
  const Tag* Find(const std::u16string& path);
  std::vector<std::u16string> LivePaths();
  std::u16string Text(const std::u16string& path);
  int Updates(const std::u16string& path);
  std::optional<nx::com::OwnedVariant> Value(const std::u16string& path);
  // A client's write of `value` into the tag at `path`; the handler's answer.
  int ClientWrite(const std::u16string& path, const VARIANT& value, DWORD transaction);
  std::vector<Completion> Completions();
  std::set<std::u16string> AttachedTargets();
  // The target item attached to `itemId`; null when none.
  CItem* AttachedItem(const std::u16string& itemId);

 private:
  void Store(CTag* tag, const VARIANT& value);
  // The live tag at `path`, under m_lock; null when none.
  Tag* LiveLocked(const std::u16string& path);

  std::mutex m_lock;
  std::set<std::u16string> m_groups;
  std::list<Tag> m_tags;
  std::unordered_map<std::u16string, Tag*> m_live;  // the live tag of each path, of m_tags
  std::set<std::u16string> m_refusedTags;
  std::set<std::u16string> m_refusedGroups;
  std::map<std::u16string, VARTYPE> m_targets;
  std::map<CItem*, std::u16string> m_attached;
  std::vector<Completion> m_completions;
};

}  // namespace nx::dx::testing
