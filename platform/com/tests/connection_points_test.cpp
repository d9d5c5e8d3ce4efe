#include "platform/com/connection_points.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/tests/test_event_source.h"

namespace {

using nx::com::ComPtr;
using nx::com::testing::DeafSink;
using nx::com::testing::EventSource;
using nx::com::testing::IID_ITestEvents;
using nx::com::testing::ITestSource;
using nx::com::testing::RecordingSink;

template <typename T>
ComPtr<T> Make() {
  return ComPtr<T>::Share(new T);
}

ComPtr<IConnectionPoint> PointOf(IUnknown* object) {
  ComPtr<IConnectionPointContainer> container;
  EXPECT_EQ(object->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid()), S_OK);
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(IID_ITestEvents, point.Receive()), S_OK);
  return point;
}

TEST(ConnectionPoint, AdvisedSinksReceiveEventsUntilUnadvised) {
  auto source = Make<EventSource>();
  auto point = PointOf(source.Get());
  auto first = Make<RecordingSink>();
  auto second = Make<RecordingSink>();
  DWORD firstCookie = 0;
  DWORD secondCookie = 0;
  ASSERT_EQ(point->Advise(first.Get(), &firstCookie), S_OK);
  ASSERT_EQ(point->Advise(second.Get(), &secondCookie), S_OK);
  EXPECT_NE(firstCookie, 0u);
  EXPECT_NE(firstCookie, secondCookie);

  source->Fire(7);
  ASSERT_EQ(point->Unadvise(firstCookie), S_OK);
  source->Fire(8);
  EXPECT_EQ(first->values, std::vector<LONG>{7});
  EXPECT_EQ(second->values, (std::vector<LONG>{7, 8}));
  EXPECT_EQ(point->Unadvise(firstCookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
}

TEST(ConnectionPoint, RefusesWhatItCannotHold) {
  auto source = ComPtr<EventSource>::Share(new EventSource(nullptr, 1));
  auto point = PointOf(source.Get());
  auto sink = Make<RecordingSink>();
  DWORD cookie = 0;
  EXPECT_EQ(point->Advise(Make<DeafSink>().Get(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
  ASSERT_EQ(point->Advise(sink.Get(), &cookie), S_OK);
  DWORD second = 0;
  EXPECT_EQ(point->Advise(Make<RecordingSink>().Get(), &second), CONNECT_E_ADVISELIMIT);
  source->Fire(1);
  EXPECT_EQ(sink->values, std::vector<LONG>{1});  // the first sink stays
}

TEST(ConnectionPoint, DescribesItselfAndItsConnections) {
  auto source = Make<EventSource>();
  auto point = PointOf(source.Get());
  IID iid{};
  ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, IID_ITestEvents);
  ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(point->GetConnectionPointContainer(container.Receive()), S_OK);
  ComPtr<IConnectionPoint> none;
  EXPECT_EQ(container->FindConnectionPoint(IID_IUnknown, none.Receive()), CONNECT_E_NOCONNECTION);

  ComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(container->EnumConnectionPoints(points.Receive()), S_OK);
  IConnectionPoint* listed = nullptr;
  ASSERT_EQ(points->Next(1, &listed, nullptr), S_OK);
  EXPECT_EQ(listed, point.Get());
  listed->Release();

  auto sink = Make<RecordingSink>();
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(sink.Get(), &cookie), S_OK);
  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(connections.Receive()), S_OK);
  CONNECTDATA data[2] = {};
  ULONG fetched = 0;
  EXPECT_EQ(connections->Next(2, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(data[0].dwCookie, cookie);
  EXPECT_EQ(data[0].pUnk, static_cast<IUnknown*>(sink.Get()));
  data[0].pUnk->Release();
}

TEST(ConnectionPoint, KeepsItsOwnerAliveWhileAClientHoldsIt) {
  std::atomic<int> destroyed{0};
  ComPtr<IConnectionPoint> point;
  {
    auto source = ComPtr<ITestSource>::Share(new EventSource(&destroyed));
    point = PointOf(source.Get());
  }
  EXPECT_EQ(destroyed, 0);
  point.Reset();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
