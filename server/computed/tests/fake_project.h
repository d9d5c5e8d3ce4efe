// A project of source tags and computed tags for the computed tag tests: it finds records
// by path, serves the item service through which value holders connect, and records the
// server's events and message boxes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "common/contract/item.h"
#include "platform/ui/message_box.h"
#include "server/computed/project_services.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_services.h"
#include "tests/support/resource_application.h"

class CAdvancedTag;

namespace nx::computed::test {

// The events of the server's log, as (type, text).
class EventRecorder final : public model::host::EventLog {
 public:
  void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) override;
  std::vector<CString> Texts() const;

 private:
  mutable std::mutex m_lock;
  std::vector<CString> m_texts;
};

class FakeProject final : public ProjectServices, public model::TagServices {
 public:
  FakeProject();
  ~FakeProject() override;

  // A source tag at the path with that type and scan rate (0: none, as a source that is no
  // device tag).
  CInternalTag& AddSource(const WCHAR* path, DATATYPE type, DWORD scanRate = 100);
  // A computed tag the project finds at the path (owned by the caller).
  void AddComputed(const WCHAR* path, CAdvancedTag& tag);
  // A path that names a container of tags.
  void AddLeafTable(const WCHAR* path) { m_leafTables.insert(CString(path)); }
  // Item IDs whose resolution fails.
  void RefuseItem(const WCHAR* itemId) { m_refused.insert(CString(itemId)); }

  const EventRecorder& Events() const { return m_events; }
  const ui::ScriptedMessageBoxes& Boxes() const { return m_boxes; }

  CTableObj* FindObject(const WCHAR* path, short recordType) override;
  bool HasLeaves(const WCHAR* path) override;
  // Records the write: the item ID of the value holder, and the value as a double.
  bool WriteItem(CItem* item, const VARIANT& value) override;
  struct Write {
    CString itemId;
    double value;
  };
  std::vector<Write> TakeWrites();
  // Records the device read asked for: the item ID of the value holder.
  bool RefreshItem(CItem* item) override;
  std::vector<CString> TakeRefreshes();
  // Runs inside each write, before it is recorded.
  std::function<void()> duringWrite;

  bool ResolveItem(const WCHAR* itemId, DWORD scanRate, CItem* item) override;
  bool ActivateItem(CItem* item, bool active) override;
  bool ReleaseItem(CItem* item) override;
  CTag* FindTag(const WCHAR* path) override;
  void CreateInternalAliases(CTableObj*) override {}
  void RunTagPropertySheet(CTagTable*, CWnd*, CString*) override {}
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable*, CTagGroup*, CWnd*) override { return nullptr; }
  void Pause(DWORD) override {}

 private:
  // Paths compare without regard to case, as the project's lookups do.
  struct NoCase {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
  };

  std::map<CString, std::unique_ptr<CInternalTag>, NoCase> m_sources;
  std::map<CString, CAdvancedTag*, NoCase> m_computed;
  std::set<CString, NoCase> m_leafTables;
  std::set<CString, NoCase> m_refused;
  std::mutex m_itemsLock;
  std::map<CItem*, CTableObj*> m_itemOwners;
  std::vector<Write> m_writes;
  std::vector<CString> m_refreshes;
  EventRecorder m_events;
  ui::ScriptedMessageBoxes m_boxes;
  nx::test::ResourceApplication m_application;
  model::host::ScopedRuntimeServices m_runtime;
  ScopedProjectServices m_project;
  model::ScopedTagServices m_tags;
};

// A client item that records what it is told.
class RecordingItem final : public CItem {
 public:
  struct Report {
    bool good;
    VARTYPE type;
    double value;
    WORD quality;
  };

  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  void OnWriteComplete(int, DWORD) override {}

  std::vector<Report> Take();
  std::size_t Count() const;

 private:
  mutable std::mutex m_lock;
  std::vector<Report> m_reports;
};

}  // namespace nx::computed::test

namespace nx::computed::test {

// Hands the source's clients a new value of the source's type.
void Deliver(CInternalTag& source, double value);
void DeliverBool(CInternalTag& source, bool value);
// Hands the source's clients bad quality.
void DeliverBad(CInternalTag& source);

}  // namespace nx::computed::test
