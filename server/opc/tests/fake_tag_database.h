// A tag database and application for the server's tests: a few tags by item ID, branch and
// leaf tables by path, and recorders of what the server asked for.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/opc/settings_category.h"
#include "server/opc/tag_database.h"

namespace nx::opc::testing {

// The defaults describe a readable and writable short without an error, so a test sets only what
// it needs to differ.
struct FakeTag {
  DATATYPE type = DATATYPE_SHORT;
  bool readWrite = true;
  long error = 0;
};

// Tests fill the maps first and read the recorders afterwards. Nothing here is locked, unlike the
// trace lines of FakeApplication.
class FakeTagDatabase final : public OpcTagDatabase {
 public:
  std::map<std::u16string, FakeTag> tags;
  std::map<std::u16string, std::vector<std::u16string>> branches;
  std::map<std::u16string, LeafTable> leaves;
  std::vector<std::u16string> unresolved;
  std::vector<CItem*> released;
  DATATYPE lastRequested = DATATYPE_DEFAULT;

  bool ResolveItem(CItem*, const std::u16string& id, ItemResolution& r, DWORD rate) override {
    return AddItemReference(id, r, rate);
  }
  bool AddItemReference(const std::u16string& id, ItemResolution& r, DWORD) override {
    // Recorded before the lookup, so it holds the caller's request even for an unknown item and
    // before a default type is replaced.
    lastRequested = r.type;
    const auto found = tags.find(id);
    if (found == tags.end()) return false;
    // Only a default request takes the tag's own type. An explicit one stays as asked, even if it
    // differs from the tag's.
    if (r.type == DATATYPE_DEFAULT) r.type = found->second.type;
    r.access = found->second.readWrite ? 1 : 0;
    r.error = found->second.error;
    return true;
  }
  int ReleaseItem(CItem* item) override {
    // Only the pointer is noted; the item is not deleted, and a second release of it would appear
    // as a second entry.
    released.push_back(item);
    return 1;
  }
  bool ReadItem(CItem*) override { return true; }
  bool WriteItem(CItem*, const VARIANT&, DWORD, DWORD, HRESULT& error) override {
    // The value is dropped: the result is false while the error code is 0.
    error = 0;
    return false;
  }
  int ActivateItem(CItem*, bool) override { return 0; }
  // Currency is the one type refused, which gives tests a type to be rejected.
  bool ValidateItemType(CItem*, VARTYPE type) override { return type != VT_CY; }
  void LogUnresolvedItem(const std::u16string& id) override { unresolved.push_back(id); }
  bool IsValidBranch(const std::u16string& path) override { return branches.count(path) != 0; }
  std::vector<std::u16string> GetBranches(const std::u16string& path) override {
    const auto found = branches.find(path);
    return found == branches.end() ? std::vector<std::u16string>{} : found->second;
  }
  bool GetLeaves(const std::u16string& path, LeafTable& out) override {
    const auto found = leaves.find(path);
    // An unknown path leaves the caller's table untouched and returns false, whereas GetBranches
    // answers with an empty list.
    if (found == leaves.end()) return false;
    out = found->second;
    return true;
  }
  NamedObject FindObject(const std::u16string& name) override {
    // One fixed name throws, so tests can see how the server copes with a name that cannot be
    // parsed.
    if (name == u"bad..name") throw std::invalid_argument("malformed");
    return tags.count(name) != 0 ? NamedObject::kTag : NamedObject::kOther;
  }
};

class FakeApplication final : public OpcApplication {
 public:
  std::map<UINT, std::u16string> strings{{7518, u"_Internal"}};
  std::u16string iniPath;
  int registered = 0;
  std::vector<std::u16string> traceLines;
  std::atomic<bool> capturing{false};
  // Guards traceLines, which several threads may append to. While they run, read the lines through
  // TraceLines, which copies them under this lock.
  std::mutex traceLock;

  // Registers as the settings list does: the category gets the ini file and is loaded.
  int RegisterSettingsCategory(OpcSettingsCategory& category) override {
    // The path has to be set before Load, so a test must fill iniPath before the category is
    // registered.
    category.SetIniPath(iniPath);
    category.Load();
    // Returns the index of the category, 0 for the first, and leaves the number registered so far
    // in the member.
    return registered++;
  }
  std::u16string LoadString(UINT id) override {
    const auto found = strings.find(id);
    return found == strings.end() ? u"" : found->second;
  }
  HRESULT CreateServerInterface(IUnknown*, REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  std::uintptr_t BeginTraceEvent(int, const std::u16string& title) override {
    // Without a capture the handle is 0 and the title is not kept. Otherwise each event gets
    // handle 1, so the lines of events running at the same time mix in one list.
    if (!capturing) return 0;
    std::lock_guard lock(traceLock);
    traceLines.push_back(title);
    return 1;
  }
  // Neither the handle nor the capturing flag is checked, so a line added with handle 0 is
  // recorded too.
  void AddTraceLine(std::uintptr_t, const std::u16string& text) override {
    std::lock_guard lock(traceLock);
    traceLines.push_back(text);
  }
  // The lines so far, while other threads may still trace.
  std::vector<std::u16string> TraceLines() {
    std::lock_guard lock(traceLock);
    return traceLines;
  }
  void EndTraceEvent(std::uintptr_t) override {}
  int GetEditionCode() override { return 3; }
};

}  // namespace nx::opc::testing
