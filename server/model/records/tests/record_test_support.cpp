#include "server/model/records/tests/record_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "platform/resources/host_registry_key.h"
#include "platform/resources/version.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/value.h"

namespace nx::model::records_test {
namespace {

FixtureDriver* g_current = nullptr;

const char16_t kModulePath[] = u"" NX_RECORD_FIXTURE_MODULE;

// The registry names of the server, as the test programs give them.
constexpr resources::ModuleVersionRecord kVersion{.companyName = u"Valdora", .productName = u"Nexhost Records Test"};
const resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

}  // namespace

CModelInfo Model(const WCHAR* name, int maxDevices, CModelInfo::E_IDTYPE idType) {
  CModelInfo model;
  model.SetName(name);
  model.SetMaxDevices(maxDevices);
  model.SetIDType(idType);
  return model;
}

FixtureDriver::FixtureDriver(DriverSpec spec) : m_spec(std::move(spec)) {
  m_module = LoadLibrary(kModulePath);
  EXPECT_NE(m_module, nullptr) << "the records' stand-in driver module is missing";
  m_hooks.getDriverInfo = &FixtureDriver::GetDriverInfo;
  m_hooks.getModelInfo = &FixtureDriver::GetModelInfo;
  m_hooks.createCustomProp = &FixtureDriver::CreateCustomProp;
  m_hooks.onDeviceEnableStateChanged = &FixtureDriver::OnDeviceEnableStateChanged;
  m_hooks.isDeviceIdValid = &FixtureDriver::IsDeviceIdValid;
  auto setHooks = reinterpret_cast<SetRecordFixtureHooksEntry>(GetProcAddress(m_module, kSetRecordFixtureHooksName));
  setHooks(&m_hooks);
  g_current = this;
  m_driver = MakeDriver();
}

FixtureDriver::~FixtureDriver() {
  m_driver.reset();
  auto setHooks = reinterpret_cast<SetRecordFixtureHooksEntry>(GetProcAddress(m_module, kSetRecordFixtureHooksName));
  setHooks(nullptr);
  g_current = nullptr;
  FreeLibrary(m_module);
}

std::unique_ptr<CDriver> FixtureDriver::MakeDriver() {
  auto driver = std::make_unique<CDriver>(kModulePath);
  driver->LoadDriver();
  return driver;
}

int FixtureDriver::GetDriverInfo(BYTE* block) {
  const DriverSpec& spec = g_current->m_spec;
  _tagDRIVERINFO info;
  const char16_t name[] = u"Record Fixture";
  std::copy(std::begin(name), std::end(name), info.szName);
  info.dwInterfaceType = spec.interfaceType;
  info.dwFlags = spec.flags;
  info.dwNumModels = static_cast<DWORD>(spec.models.size());
  info.DefaultComParams = spec.defaultComParams;
  info.DefaultAutoDBAction = spec.duplicateAction;
  std::vector<std::uint8_t> bytes;
  WriteDriverInfo(bytes, info);
  std::copy(bytes.begin(), bytes.end(), block);
  return 1;
}

int FixtureDriver::GetModelInfo(int index, CModelInfo* info) {
  *info = g_current->m_spec.models.at(static_cast<std::size_t>(index));
  return 1;
}

CCustomProp* FixtureDriver::CreateCustomProp(CTableObj* record, CCustomProp* source) {
  if (!g_current->m_spec.makesCustomProps) return nullptr;
  auto* prop = new TestCustomProp(record, source);
  g_current->customPropsMade.push_back(prop);
  return prop;
}

void FixtureDriver::OnDeviceEnableStateChanged(CChannel* channel, CDevice* device, bool enabled) {
  g_current->enableCalls.push_back(EnableCall{channel, device, enabled});
}

int FixtureDriver::IsDeviceIdValid(CChannel*, const WCHAR*, CString& id, CString*) {
  g_current->checkedIds.emplace_back(static_cast<const WCHAR*>(id));
  return g_current->acceptIds ? 1 : 0;
}

void EventRecorder::AddEvent(int eventType, const WCHAR* text, const WCHAR*) {
  events.push_back(LoggedEvent{eventType, text});
}

std::optional<std::vector<CString>> TestRecordServices::GetNetworkAdapterNames() {
  if (!adapters) return std::nullopt;
  std::vector<CString> names;
  for (const auto& [name, address] : *adapters) names.push_back(name);
  return names;
}

DWORD TestRecordServices::FindNetworkAdapter(CString& name) {
  if (adapters) {
    for (const auto& [entry, address] : *adapters) {
      if (entry.CompareNoCase(name) == 0) {
        name = entry;
        return address;
      }
    }
  }
  return 0xFFFFFFFFu;
}

std::vector<std::u16string> TestServer::EventTexts() const {
  std::vector<std::u16string> texts;
  for (const LoggedEvent& event : eventLog.events) texts.push_back(event.text);
  return texts;
}

RegistrySandbox::RegistrySandbox()
    : m_previousFile(registry::StoreFile()),
      m_file(::testing::TempDir() + "records_registry_" + std::to_string(::getpid()) + ".reg") {
  std::remove(m_file.c_str());
  registry::UseStoreFile(paths::FromOs(m_file));
}

RegistrySandbox::~RegistrySandbox() {
  registry::UseStoreFile(m_previousFile);
  std::remove(m_file.c_str());
}

void RegistrySandbox::SetServerValue(const WCHAR* name, DWORD type, const std::vector<BYTE>& data) {
  const std::optional<std::u16string> path = resources::HostApplicationKeyPath();
  ASSERT_TRUE(path.has_value());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
  RegCloseKey(key);
}

CString RecordTextFormat(UINT messageId) { return RecordText(messageId); }

std::u16string Message(UINT messageId) { return std::u16string(static_cast<const WCHAR*>(RecordText(messageId))); }

std::u16string TextOf(const VARIANT& value) {
  CString text;
  CValue::ValueToText(value, text);
  return std::u16string(static_cast<const WCHAR*>(text));
}

}  // namespace nx::model::records_test
