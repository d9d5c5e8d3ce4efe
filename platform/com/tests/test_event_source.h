// A small event source for the tests: an object with a connection point for ITestEvents, and a
// sink that records what it receives.
#pragma once

#include <atomic>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/connection_points.h"
#include "platform/com/disconnect.h"

namespace nx::com::testing {

inline constexpr IID IID_ITestEvents{0x6A1F0001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x01}};
inline constexpr IID IID_ITestSource{0x6A1F0002, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x02}};

struct ITestEvents : IUnknown {
  virtual HRESULT OnValue(LONG value) = 0;

 protected:
  ~ITestEvents() = default;
};

inline constexpr CLSID CLSID_TestSource{0x6A1F0100, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x10}};

struct ITestSource : IUnknown {
  // Calls every advised sink with the value.
  virtual HRESULT Fire(LONG value) = 0;
  // Cuts the object off from its clients, from inside this call.
  virtual HRESULT CutOff() = 0;

 protected:
  ~ITestSource() = default;
};

class EventSource final : public ComObject<ITestSource> {
 public:
  explicit EventSource(std::atomic<int>* destroyed = nullptr, ULONG maxSinks = 0)
      : m_destroyed(destroyed), m_point(*this, m_container, IID_ITestEvents, maxSinks) {
    m_container.Add(m_point);
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITestSource) return AnswerInterface(this, object);
    if (iid == IID_IConnectionPointContainer) return AnswerInterface(&m_container, object);
    return AnswerInterface(nullptr, object);
  }

  HRESULT Fire(LONG value) override {
    for (const auto& sink : m_point.Sinks<ITestEvents>()) sink->OnValue(value);
    return S_OK;
  }
  HRESULT CutOff() override { return CoDisconnectObject(this, 0); }

 private:
  ~EventSource() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }

  std::atomic<int>* m_destroyed;
  ConnectionPointContainer m_container{*this};
  ConnectionPoint m_point;
};

class RecordingSink final : public ComObject<ITestEvents> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return AnswerInterface(iid == IID_IUnknown || iid == IID_ITestEvents ? this : nullptr, object);
  }
  HRESULT OnValue(LONG value) override {
    values.push_back(value);
    return S_OK;
  }
  std::vector<LONG> values;
};

// A sink that answers only IUnknown.
class DeafSink final : public ComObject<IUnknown> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return AnswerInterface(iid == IID_IUnknown ? this : nullptr, object);
  }
};

// Makes EventSources and remembers the last one made, as its own server code sees it.
class EventSourceFactory final : public ComObject<IClassFactory> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* created = new EventSource(&destroyed);
    created->AddRef();
    const HRESULT result = created->QueryInterface(iid, object);
    last = created;
    ++made;
    created->Release();
    return result;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  std::atomic<int> made{0};
  std::atomic<int> destroyed{0};
  IUnknown* last = nullptr;  // the identity of the last object made
};

// The proxy that carries ITestSource across the boundary.
class TestSourceProxy final : public InterfaceProxy<ITestSource> {
 public:
  using InterfaceProxy::InterfaceProxy;
  HRESULT Fire(LONG value) override { return Forward(&ITestSource::Fire, value); }
  HRESULT CutOff() override { return Forward(&ITestSource::CutOff); }
};

inline void RegisterTestProxies() { RegisterInterfaceProxy(IID_ITestSource, &MakeProxy<TestSourceProxy>); }

}  // namespace nx::com::testing
