// Test doubles for the tag tests: a client item that records what its tag tells it, the
// services tags ask of the server (installed for a test's lifetime), an event log that
// keeps the events, and the stand-in driver module (tag_driver_fixture.cpp) bound by a
// real CDriver.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/item.h"
#include "common/xml/xml_file.h"
#include "platform/mfc/cstring.h"
#include "platform/resources/library.h"
#include "server/composition/server_hooks.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/tags/tag_services.h"
#include "server/model/tags/value.h"
#include "tests/support/resource_application.h"
#include "tests/support/temp_folder.h"

class CTag;

namespace nx::model::test {

class RecordingItem : public CItem {
 public:
  // The channel through which the tag reaches its driver.
  explicit RecordingItem(CChannel* channel = nullptr) { SetChannel(channel); }

  struct Update {
    CValue value;
    std::optional<WORD> quality;
    std::optional<ULONGLONG> timestamp;
  };
  struct Invalidation {
    WORD quality;
    bool hasTimestamp;
  };

  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  void OnWriteComplete(int result, DWORD transaction) override;

  std::vector<Update> updates;
  std::vector<Invalidation> invalidations;
  std::vector<std::pair<int, DWORD>> writeResults;
  // Runs inside each update, after it is recorded.
  std::function<void(RecordingItem&)> duringUpdate;
};

class RecordingEventLog final : public host::EventLog {
 public:
  void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) override;
  std::vector<std::u16string> texts;
};

// The services of the server as the tag tests set them up.
class TestTagServices : public TagServices {
 public:
  bool ResolveItem(const WCHAR* itemId, DWORD scanRate, CItem* item) override;
  bool ActivateItem(CItem* item, bool active) override;
  bool ReleaseItem(CItem* item) override;
  CTag* FindTag(const WCHAR*) override { return resolveTo; }
  void CreateInternalAliases(CTableObj* object) override { aliased.push_back(object); }
  void RunTagPropertySheet(CTagTable* table, CWnd* parent, CString* name) override;
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable* table, CTagGroup* group, CWnd* parent) override;
  void Pause(DWORD milliseconds) override { pausedMs.push_back(milliseconds); }

  std::vector<CTableObj*> aliased;
  std::vector<DWORD> pausedMs;
  // The item service: items resolve to this tag (none: resolving fails) on this channel,
  // and activation fails when told to.
  CTag* resolveTo = nullptr;
  CChannel* channel = nullptr;
  bool activationFails = false;
  std::vector<std::string> itemCalls;
  // What the property sheet and the name dialog do when run.
  std::function<void(CTagTable&, CString*)> propertySheet;
  std::function<CTagGroup*(CTagGroupTable&, CTagGroup*)> groupNameDialog;
};

// The general settings as the tag tests set them: the "CSV Delimiter".
class TestSettings final : public host::Settings {
 public:
  DWORD GetResolverCacheSeconds() override { return 30; }
  WCHAR GetCsvDelimiter() override { return delimiter; }
  WCHAR delimiter = u',';
};

// Installs test services, a recording event log, test settings and an application whose
// texts are the server's resource file for a test's lifetime.
class TagTestEnvironment {
 public:
  TestTagServices services;
  RecordingEventLog events;
  TestSettings settings;

 private:
  nx::test::ResourceApplication m_application;
  composition::ScopedServerHooks m_installed{{.runtime = {&m_application, &events, &settings}, .tags = &services}};
};

// The stand-in driver module, loaded by a CDriver and held by the test so that its state
// survives the driver's own loads.
class TagDriverFixture {
 public:
  TagDriverFixture();
  ~TagDriverFixture();
  TagDriverFixture(const TagDriverFixture&) = delete;
  TagDriverFixture& operator=(const TagDriverFixture&) = delete;

  CDriver& Driver() { return *m_driver; }
  // The entry points called since the last time, space-separated.
  std::string TakeCalls();
  void SetAddTagResult(int result);
  void SetRemoveTagRefusals(int refusals);
  void SetReleaseOnRemove(bool release);
  void SetReleaseOnAdd(bool release);
  // The variant type and the number of the last value handed to fn_WriteTag.
  std::pair<VARTYPE, double> LastWrite();

 private:
  template <typename Function>
  Function Export(const char* name) const {
    return reinterpret_cast<Function>(GetProcAddress(m_module, name));
  }

  HMODULE m_module = nullptr;
  std::unique_ptr<CDriver> m_driver;
};

// An XML document in a file of its own: written by a test's save, then read back.
class XmlDocument {
 public:
  // Writes a document whose root element (named `rootName`) `save` fills.
  bool Write(const WCHAR* rootName, const std::function<bool(CXmlFile&, void* root)>& save);
  // Opens the document for reading and returns its root element.
  void* OpenRoot(CXmlFile& xml);
  std::string Text() const { return m_folder.ReadAll(kFileName); }

 private:
  static constexpr const char* kFileName = "document.xml";
  TempFolder m_folder;
  std::u16string m_rootName;
};

// A legacy ".kdp" tag record named `name` of a record version (1 to 4); the data type is
// given by its index, or by its name in version 1 records.
struct LegacyTag {
  std::u16string name = u"Legacy";
  std::u16string typeName = u"Float";
  std::uint32_t typeIndex = 0;
  std::u16string scanRate = u"250";
  std::uint32_t access = 0;
};
std::vector<std::uint8_t> LegacyTagRecord(int version, const LegacyTag& tag);

// The value as a double, by the value holder's reading rules.
double NumberOf(const VARIANT& value);

}  // namespace nx::model::test
