// What the channel and device tests stand on: a real CDriver bound to the stand-in module
// (record_fixture_driver.cpp) with the information block and models a test describes, and
// doubles of the server's runtime (application, event log, user and adapters) installed for
// a test's lifetime.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/driver_info.h"
#include "common/contract/item.h"
#include "common/contract/model_info.h"
#include "common/tables/table.h"
#include "platform/resources/library.h"
#include "platform/sync/scoped_lock.h"
#include "server/composition/server_hooks.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/records/record_services.h"
#include "server/model/records/tests/record_fixture_hooks.h"
#include "tests/support/server_resources.h"

namespace nx::model::records_test {

struct DriverSpec {
  DWORD interfaceType = kInterfaceFrameworkPort;
  DWORD flags = 0;
  _tagCOMPARAMS defaultComParams;
  _tagAUTODBACTION duplicateAction = AUTODB_DELETE_ON_CREATE;
  std::vector<CModelInfo> models;
  // Whether the driver hands out custom properties when asked.
  bool makesCustomProps = true;
};

// A model with the model record's defaults and room for `maxDevices` devices.
CModelInfo Model(const WCHAR* name, int maxDevices, CModelInfo::E_IDTYPE idType = CModelInfo::IDTYPE_NUMERIC);

// Saved under the lock of a part of its own, as drivers' properties made of parts are, so that
// a save that held a record lock around it would take the locks out of order.
class TestCustomProp final : public CCustomProp {
 public:
  explicit TestCustomProp(CTableObj* owner, CCustomProp* source) : CCustomProp(owner, 1), copiedFrom(source) {}
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) override {
    nx::sync::ScopedLock<CCustomProp> lock(m_part);
    return CCustomProp::Save(xml, element, prefix);
  }
  int Save(CFile* file) override {
    nx::sync::ScopedLock<CCustomProp> lock(m_part);
    return CCustomProp::Save(file);
  }
  CCustomProp* copiedFrom;

 private:
  CCustomProp m_part{nullptr, 1};
};

struct EnableCall {
  CChannel* channel;
  CDevice* device;
  bool enabled;
};

// One driver at a time: the module's hooks answer for the newest fixture.
class FixtureDriver {
 public:
  explicit FixtureDriver(DriverSpec spec);
  ~FixtureDriver();
  FixtureDriver(const FixtureDriver&) = delete;
  FixtureDriver& operator=(const FixtureDriver&) = delete;

  CDriver& Driver() { return *m_driver; }
  // Another CDriver object of the same module (for a driver table, which owns its drivers).
  std::unique_ptr<CDriver> MakeDriver();
  // Binds the module's entry points again and keeps them, as while a channel runs, so that
  // calls that need them reach the module.
  void Bind() { m_driver->LoadDriver(); }

  std::vector<EnableCall> enableCalls;
  std::vector<TestCustomProp*> customPropsMade;
  // The driver's device ID check: what it answers and the IDs it was asked about.
  bool acceptIds = true;
  std::vector<std::u16string> checkedIds;

 private:
  static int GetDriverInfo(BYTE* block);
  static int GetModelInfo(int index, CModelInfo* info);
  static CCustomProp* CreateCustomProp(CTableObj* record, CCustomProp* source);
  static void OnDeviceEnableStateChanged(CChannel* channel, CDevice* device, bool enabled);
  static int IsDeviceIdValid(CChannel* channel, const WCHAR* model, CString& id, CString* errorText);

  DriverSpec m_spec;
  HMODULE m_module = nullptr;
  RecordFixtureHooks m_hooks;
  std::unique_ptr<CDriver> m_driver;
};

struct LoggedEvent {
  int type;
  std::u16string text;
};

class EventRecorder final : public host::EventLog {
 public:
  void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) override;
  std::vector<LoggedEvent> events;
};

class TestApplication final : public host::Application {
 public:
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return mainWindow; }
  HMODULE GetResourceModule() override { return nx::test::ServerResources(); }
  CString GetHelpFileExtension() override { return CString(u".chm"); }
  CString GetProfilePath() override { return CString(); }
  CHelpwrapBinding* GetHelpwrap() override { return nullptr; }
  CDriverTable* GetDriverTable() override { return drivers; }
  CTable* GetChannelTable() override { return channelTable; }
  CHostResolver* GetHostResolver() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

  HWND mainWindow = nullptr;
  CTable* channelTable = nullptr;
  CDriverTable* drivers = nullptr;
};

class TestRecordServices final : public RecordServices {
 public:
  DWORD GetCurrentUserRights() override { return rights; }
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override;
  DWORD FindNetworkAdapter(CString& name) override;

  DWORD rights = kRightWriteSystemTags;
  // Display names and addresses, the default adapter first; none: no list.
  std::optional<std::vector<std::pair<CString, DWORD>>> adapters;
};

// The doubles, installed for the object's lifetime.
struct TestServer {
  TestApplication application;
  EventRecorder eventLog;
  TestRecordServices records;
  composition::ScopedServerHooks installed{Hooks()};

  // The doubles as the server's hooks, for a test that installs more of them.
  composition::ServerHooks Hooks() { return {.runtime = {&application, &eventLog, nullptr}, .records = &records}; }

  std::vector<std::u16string> EventTexts() const;
  void ClearEvents() { eventLog.events.clear(); }
};

// A device's channel whose device ID check answers as the test says.
class IdCheckingChannel : public CChannel {
 public:
  int IsDeviceIDValid(CDevice*, const WCHAR*, int id, bool showMessages) override {
    CString text;
    text.Format(u"%d", id);
    return IsDeviceIDValid(nullptr, nullptr, text, showMessages);
  }
  int IsDeviceIDValid(CDevice*, const WCHAR*, CString& id, bool) override {
    checkedIds.emplace_back(static_cast<const WCHAR*>(id));
    return acceptIds ? 1 : 0;
  }

  bool acceptIds = true;
  std::vector<std::u16string> checkedIds;
};

// Points the registry at a file of the object's own (removed with it), in which the server's
// registry key ("Software\<company>\<product>" from the test program's version record) can
// be given values.
class RegistrySandbox {
 public:
  RegistrySandbox();
  ~RegistrySandbox();
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

  // Creates the server's key when missing and stores the value.
  void SetServerValue(const WCHAR* name, DWORD type, const std::vector<BYTE>& data);

 private:
  std::u16string m_previousFile;
  std::string m_file;
};

// A project's channel table.
class TestChannelTable final : public CTable {
 public:
  TestChannelTable() : CTable(kRecordChannel, true, 8) {}
  CTableObj* CreateRecord() override { return new CChannel(); }
};

// Holds devices under a channel, as the channel's device table will.
class TestDeviceTable final : public CTable {
 public:
  explicit TestDeviceTable(CChannel& channel) : CTable(kRecordDevice, true, 8) { SetOwner(&channel); }
  CTableObj* CreateRecord() override { return nullptr; }
};

CString RecordTextFormat(UINT messageId);
// The server's text of the message.
std::u16string Message(UINT messageId);

// The server's text of the message formatted with text arguments.
template <typename... Texts>
std::u16string MessageText(UINT messageId, const Texts*... arguments) {
  CString text;
  text.Format(RecordTextFormat(messageId), arguments...);
  return std::u16string(static_cast<const WCHAR*>(text));
}

// The value's text, as tests compare tag values.
std::u16string TextOf(const VARIANT& value);

// A client of a tag that counts what the tag tells it.
class WatchingItem final : public CItem {
 public:
  void OnUpdate(const VARIANT& value, const WORD*, const FILETIME*) override {
    ++updates;
    last = TextOf(value);
  }
  void OnInvalidate(WORD, const FILETIME*) override {}
  void OnWriteComplete(int, DWORD) override {}

  int updates = 0;
  std::u16string last;
};

}  // namespace nx::model::records_test
