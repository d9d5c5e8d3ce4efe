// The client sides a group's tests need besides the recording data callback: an OPC DA 1.0
// advise sink that keeps the streams it receives, and the advice of a data callback.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/data_object.h"
#include "platform/com/hglobal.h"
#include "platform/opc/opc_da.h"

namespace nx::opc::testing {

// An OPC DA 1.0 client's sink: keeps the bytes of each stream it receives.
class StreamSink final : public IAdviseSink {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IAdviseSink) return E_NOINTERFACE;
    *object = static_cast<IAdviseSink*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override { return --m_references; }
  void OnDataChange(FORMATETC* format, STGMEDIUM* medium) override {
    const auto* at = static_cast<const std::uint8_t*>(GlobalLock(medium->hGlobal));
    std::lock_guard lock(m_lock);
    formats.push_back(format->cfFormat);
    streams.emplace_back(at, at + GlobalSize(medium->hGlobal));
    GlobalUnlock(medium->hGlobal);
    m_changed.notify_all();
  }
  void OnViewChange(DWORD, LONG) override {}
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return streams.size() >= count; });
  }
  // A copy of the streams received so far (the callback may be adding one meanwhile).
  std::vector<std::vector<std::uint8_t>> Streams() {
    std::lock_guard lock(m_lock);
    return streams;
  }
  std::vector<std::vector<std::uint8_t>> streams;
  std::vector<CLIPFORMAT> formats;

 private:
  std::atomic<ULONG> m_references{1};
  std::mutex m_lock;
  std::condition_variable m_changed;
};

// Advises the callback on the group; the cookie.
inline DWORD AdviseCallback(IUnknown* group, IUnknown* sink) {
  com::ComPtr<IConnectionPointContainer> container;
  EXPECT_EQ(group->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid()), S_OK);
  com::ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(IID_IOPCDataCallback, point.Receive()), S_OK);
  DWORD cookie = 0;
  EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
  return cookie;
}

}  // namespace nx::opc::testing
