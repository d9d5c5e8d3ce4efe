/*
 * Loads the fixture driver module and answers its hooks with lambdas that record each call and
 * return what the test chose. The constructor fills the hook table and hands its address to the
 * module; the destructor hands over null before unloading. The lambdas capture nothing, so they
 * find the live object through g_current, which is why only one may exist at a time.
 */
#include "server/model/channel_runtime/tests/channel_runtime_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "common/contract/driver_info.h"
#include "platform/bytes/byte_reader.h"
#include "platform/resources/library.h"
#include "server/model/tags/value.h"

namespace nx::model::records_test {
namespace {

RuntimeDriverCalls* g_current = nullptr;

const char16_t kModulePath[] = u"" NX_RECORD_FIXTURE_MODULE;

}  // namespace

RuntimeDriverCalls::RuntimeDriverCalls(DWORD maxChannels) : maxChannels(maxChannels) {
  m_module = LoadLibrary(kModulePath);
  EXPECT_NE(m_module, nullptr) << "the runtime's stand-in driver module is missing";
  // The block is raw bytes, so it is decoded, changed and encoded again. A block that does not
  // decode stays as it was.
  m_hooks.adjustDriverInfo = [](BYTE* block) {
    _tagDRIVERINFO info;
    bytes::ByteReader reader{std::span<const std::uint8_t>(block, kDriverInfoSize)};
    if (!ReadDriverInfo(reader, info)) return;
    info.dwMaxChannels = g_current->maxChannels;
    std::vector<std::uint8_t> bytes;
    WriteDriverInfo(bytes, info);
    std::copy(bytes.begin(), bytes.end(), block);
  };
  m_hooks.start = [] {
    g_current->calls.push_back("start");
    return g_current->startResult;
  };
  m_hooks.createContext = [](CChannel*) { g_current->calls.push_back("create"); };
  m_hooks.deleteContext = [](CChannel*) { g_current->calls.push_back("delete"); };
  m_hooks.stop = [] {
    g_current->calls.push_back("stop");
    return 1;
  };
  m_hooks.writeTag = [](CTag* tag, VARIANT* value, DWORD handle) {
    const CValue copy(*value);
    // The type is the one the driver was given; the number is the same value converted to double.
    g_current->writes.push_back(WrittenValue{tag, value->vt, copy.GetDouble(), handle});
    return g_current->writeResult;
  };
  m_hooks.isDeviceIDValid = [](CChannel*, CDevice*, const WCHAR*, CString& id, CString* error) {
    g_current->checkedIds.emplace_back(static_cast<const WCHAR*>(id));
    if (error != nullptr) *error = g_current->idError.c_str();
    return g_current->acceptIds ? 1 : 0;
  };
  m_hooks.autoGenerateTagDatabase = [](CChannel*, CDevice* device) { g_current->generationRequests.push_back(device); };
  auto set = reinterpret_cast<SetChannelRuntimeFixtureHooksEntry>(
      GetProcAddress(m_module, kSetChannelRuntimeFixtureHooksName));
  set(&m_hooks);
  // Every hook reads this pointer, so the driver may be called only from here on.
  g_current = this;
}

RuntimeDriverCalls::~RuntimeDriverCalls() {
  auto set = reinterpret_cast<SetChannelRuntimeFixtureHooksEntry>(
      GetProcAddress(m_module, kSetChannelRuntimeFixtureHooksName));
  set(nullptr);
  // Cleared after the hooks are withdrawn, since a hook called in between would follow a null
  // pointer.
  g_current = nullptr;
  FreeLibrary(m_module);
}

CDevice* NewDevice(CDriver& driver, const WCHAR* name, const WCHAR* model) {
  auto* device = new CDevice(&driver);
  device->SetName(name);
  device->SetModel(model);
  return device;
}

}  // namespace nx::model::records_test
