// A client's whole round trip: a class registered as a local server is found by its ProgID,
// created with several interfaces at once, advised through a connection point and called,
// while task memory shows that nothing leaks, even when an allocation fails on the way.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/disconnect.h"
#include "platform/com/task_memory.h"
#include "platform/com/tests/test_event_source.h"
#include "platform/registry/registry.h"
#include "tests/support/com_test_support.h"

namespace {

using nx::com::AnswerInterface;
using nx::com::ComObject;
using nx::com::ComPtr;
using nx::com::ConnectionPoint;
using nx::com::ConnectionPointContainer;
using nx::com::TaskMemory;
using nx::com::testing::ComScope;
using nx::com::testing::IID_ITestEvents;
using nx::com::testing::ITestEvents;
using nx::com::testing::RecordingSink;
using nx::com::testing::TemporaryRegistry;

constexpr CLSID kNameServer{0x6A1F0200, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x20}};
constexpr IID IID_ITestNames{0x6A1F0003, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x03}};

struct ITestNames : IUnknown {
  // The server's names in task memory: an array of strings the caller frees, all of them.
  virtual HRESULT GetNames(DWORD* count, LPWSTR** names) = 0;
  // Tells every advised sink the value.
  virtual HRESULT Announce(LONG value) = 0;

 protected:
  ~ITestNames() = default;
};

class NameServer final : public ComObject<ITestNames> {
 public:
  explicit NameServer(std::atomic<int>& destroyed) : m_destroyed(destroyed) { m_container.Add(m_point); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITestNames) return AnswerInterface(this, object);
    if (iid == IID_IConnectionPointContainer) return AnswerInterface(&m_container, object);
    return AnswerInterface(nullptr, object);
  }

  HRESULT GetNames(DWORD* count, LPWSTR** names) override {
    if (count == nullptr || names == nullptr) return E_POINTER;
    *count = 0;
    *names = nullptr;
    static const std::u16string kNames[] = {u"Line1", u"Line2", u"Boiler"};
    auto* array = static_cast<LPWSTR*>(CoTaskMemAlloc(sizeof(LPWSTR) * std::size(kNames)));
    if (array == nullptr) return E_OUTOFMEMORY;
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      const std::size_t bytes = (kNames[i].size() + 1) * sizeof(char16_t);
      array[i] = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
      if (array[i] == nullptr) {
        while (i > 0) CoTaskMemFree(array[--i]);
        CoTaskMemFree(array);
        return E_OUTOFMEMORY;
      }
      std::memcpy(array[i], kNames[i].c_str(), bytes);
    }
    *count = static_cast<DWORD>(std::size(kNames));
    *names = array;
    return S_OK;
  }

  HRESULT Announce(LONG value) override {
    for (const auto& sink : m_point.Sinks<ITestEvents>()) sink->OnValue(value);
    return S_OK;
  }

 private:
  ~NameServer() override { ++m_destroyed; }

  std::atomic<int>& m_destroyed;
  ConnectionPointContainer m_container{*this};
  ConnectionPoint m_point{*this, m_container, IID_ITestEvents};
};

class NameServerFactory final : public ComObject<IClassFactory> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* created = new NameServer(destroyed);
    created->AddRef();
    const HRESULT result = created->QueryInterface(iid, object);
    created->Release();
    return result;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  std::atomic<int> destroyed{0};
};

class NamesProxy final : public nx::com::InterfaceProxy<ITestNames> {
 public:
  using InterfaceProxy::InterfaceProxy;
  HRESULT GetNames(DWORD* count, LPWSTR** names) override { return Forward(&ITestNames::GetNames, count, names); }
  HRESULT Announce(LONG value) override { return Forward(&ITestNames::Announce, value); }
};

void WriteDefault(const std::u16string& path, const std::u16string& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void FreeNames(DWORD count, LPWSTR* names) {
  for (DWORD i = 0; i < count; ++i) CoTaskMemFree(names[i]);
  CoTaskMemFree(names);
}

TEST(ComClient, CreatesByProgIdAdvisesAndLeavesNoMemoryBehind) {
  ComScope com;
  TemporaryRegistry registry;
  nx::com::RegisterInterfaceProxy(IID_ITestNames, &nx::com::MakeProxy<NamesProxy>);
  OLECHAR clsidText[kGuidStringLength];
  StringFromGUID2(kNameServer, clsidText, kGuidStringLength);
  WriteDefault(u"NxTest.NameServer\\CLSID", clsidText);

  auto factory = ComPtr<NameServerFactory>::Share(new NameServerFactory);
  DWORD registration = 0;
  ASSERT_EQ(CoRegisterClassObject(kNameServer, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &registration),
            S_OK);
  ASSERT_EQ(TaskMemory().BlocksInUse(), 0u);
  {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"NxTest.NameServer", &clsid), S_OK);
    MULTI_QI asked[3] = {
        {&IID_ITestNames, nullptr, 0}, {&IID_IConnectionPointContainer, nullptr, 0}, {&IID_IUnknown, nullptr, 0}};
    ASSERT_EQ(CoCreateInstanceEx(clsid, nullptr, CLSCTX_SERVER, nullptr, 3, asked), S_OK);
    auto names = ComPtr<ITestNames>::Adopt(static_cast<ITestNames*>(asked[0].pItf));
    auto container = ComPtr<IConnectionPointContainer>::Adopt(static_cast<IConnectionPointContainer*>(asked[1].pItf));
    auto identity = ComPtr<IUnknown>::Adopt(asked[2].pItf);

    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_ITestEvents, point.Receive()), S_OK);
    auto sink = ComPtr<RecordingSink>::Share(new RecordingSink);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink.Get(), &cookie), S_OK);
    ASSERT_EQ(names->Announce(42), S_OK);
    ASSERT_EQ(names->Announce(43), S_OK);
    EXPECT_EQ(sink->values, (std::vector<LONG>{42, 43}));

    DWORD count = 0;
    LPWSTR* list = nullptr;
    ASSERT_EQ(names->GetNames(&count, &list), S_OK);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(std::u16string(list[2]), u"Boiler");
    EXPECT_EQ(TaskMemory().BlocksInUse(), 4u);
    FreeNames(count, list);

    // Every allocation the call makes fails once in turn; none of them may leave a block.
    for (std::size_t n = 1;; ++n) {
      nx::com::ScopedAllocationFailure failure(TaskMemory(), n);
      const HRESULT result = names->GetNames(&count, &list);
      if (!failure.Happened()) {
        ASSERT_EQ(result, S_OK);
        FreeNames(count, list);
        EXPECT_EQ(n, 5u);  // four allocations, then one that succeeded
        break;
      }
      EXPECT_EQ(result, E_OUTOFMEMORY) << "allocation " << n;
      EXPECT_EQ(list, nullptr);
      EXPECT_EQ(TaskMemory().BlocksInUse(), 0u) << "allocation " << n;
    }

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(names->Announce(44), S_OK);
    EXPECT_EQ(sink->values.size(), 2u);
  }
  EXPECT_EQ(factory->destroyed, 1);
  EXPECT_EQ(TaskMemory().BlocksInUse(), 0u);
  EXPECT_EQ(CoRevokeClassObject(registration), S_OK);
}

}  // namespace
