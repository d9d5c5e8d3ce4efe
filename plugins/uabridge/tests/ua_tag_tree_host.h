// A host of a few tags for the tests of the services over the address space, and a fixture
// that serves one activated session over it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "plugins/uabridge/server/ua_services.h"
#include "plugins/uabridge/tests/ua_test_support.h"

namespace nx::ua::test {

// The server's side of the callback over a fixed tree: "Line" holds "Pump" with three tags
// and a hint leaf that names no item; "_System" holds one tag. It counts what the interface
// asks of it and keeps the items it was given, so that a test can notify them as a driver does.
class TagTreeHost final : public IUaHostCallback {
 public:
  struct Tag {
    DATATYPE type;
    bool writable;
  };
  std::map<std::u16string, std::vector<std::u16string>> branches{
      {u"", {u"Line", u"_System"}}, {u"Line", {u"Pump"}}, {u"Line.Pump", {}}, {u"_System", {}}};
  std::map<std::u16string, std::vector<std::u16string>> leaves{
      {u"Line.Pump", {u"Speed", u"Running", u"Hours", u"H0-H99 Word"}}, {u"_System", {u"_Time"}}};
  std::map<std::u16string, Tag> tags{{u"Line.Pump.Speed", {DATATYPE_FLOAT, true}},
                                     {u"Line.Pump.Running", {DATATYPE_BOOLEAN, false}},
                                     {u"Line.Pump.Hours", {DATATYPE_LBCD, true}},
                                     {u"_System._Time", {DATATYPE_STRING, false}}};
  std::map<std::u16string, CItem*> items;
  int added = 0;
  int released = 0;
  int activated = 0;
  std::vector<VARIANT> writes;
  // Called when an item has been added, as a driver's thread may notify meanwhile.
  std::function<void()> onAdded;

  ~TagTreeHost() {
    for (VARIANT& value : writes) VariantClear(&value);
  }

  BOOL IsValidNode(const WCHAR* path) override { return branches.count(path) != 0 || tags.count(path) != 0; }
  BOOL GetBranches(const WCHAR* path, CStringArray* names) override {
    names->RemoveAll();
    if (const auto found = branches.find(path); found != branches.end()) {
      for (const std::u16string& name : found->second) names->Add(CString(name.c_str()));
    }
    return TRUE;
  }
  BOOL GetLeaves(const WCHAR* path, CStringArray* names) override {
    names->RemoveAll();
    const auto found = leaves.find(path);
    if (found == leaves.end()) return FALSE;
    for (const std::u16string& name : found->second) names->Add(CString(name.c_str()));
    return TRUE;
  }
  BOOL AddItem(CItem* item, const WCHAR* itemId, DATATYPE* type, int* writable, DWORD) override {
    const auto found = tags.find(itemId);
    if (found == tags.end()) return FALSE;
    *type = found->second.type;
    *writable = found->second.writable ? 1 : 0;
    items[itemId] = item;
    ++added;
    if (onAdded) onAdded();
    return TRUE;
  }
  BOOL ReleaseItem(CItem* item) override {
    std::erase_if(items, [item](const auto& entry) { return entry.second == item; });
    ++released;
    return TRUE;
  }
  BOOL ActivateItem(CItem*, BOOL active) override {
    activated += active ? 1 : -1;
    return TRUE;
  }
  BOOL WriteItem(CItem*, VARIANT* value, DWORD) override {
    VARIANT copy;
    VariantInit(&copy);
    VariantCopy(&copy, value);
    writes.push_back(copy);
    return TRUE;
  }
  void AddClient() override {}
  void RemoveClient() override {}
  void LogEvent(int, const WCHAR*) override {}
  DWORD GetMaxAlloc() override { return 0; }
  DWORD GetMaxStringLength() override { return 0; }
  DWORD GetMaxByteStringLength() override { return 0; }
  DWORD GetMaxArrayLength() override { return 0; }
  DWORD GetMaxMessageSize() override { return 0; }
  DWORD GetMaxSessionCount() override { return 0; }
  DWORD GetMinSessionTimeout() override { return 0; }
  DWORD GetMaxSessionTimeout() override { return 0; }
  DWORD GetMinPublishingInterval() override { return 0; }
  DWORD GetMaxPublishingInterval() override { return 0; }
  DWORD GetMinKeepAliveInterval() override { return 0; }
  DWORD GetMinSubscriptionLifetime() override { return 0; }
  DWORD GetMaxSubscriptionLifetime() override { return 0; }
  DWORD GetMaxRetransmitionQueueSize() override { return 0; }
  DWORD GetMaxNotificationsPerPublish() override { return 0; }
  int GetEndpointCount() override { return 0; }
  void GetEndpointUrl(int, CString*) override {}
  int GetSecurityPolicyCount(const WCHAR*) override { return 0; }
  void GetSecurityPolicy(const WCHAR*, int, CString*) override {}
  int GetSecurityModeCount(const WCHAR*, const WCHAR*) override { return 0; }
  void GetSecurityMode(const WCHAR*, const WCHAR*, int, CString*) override {}
  BOOL CheckUser(const WCHAR*, const WCHAR*, DWORD*) override { return FALSE; }

  // A driver's notification of a new value of the tag.
  void Update(const std::u16string& itemId, VARIANT value, WORD quality = 0xC0) {
    items.at(itemId)->OnUpdate(value, &quality, nullptr);
  }
  void UpdateFloat(const std::u16string& itemId, float number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = number;
    Update(itemId, value);
  }
};

class TagTreeFixture : public ::testing::Test {
 public:
  TagTreeFixture() {
    services = std::make_unique<UaServices>(config, clock, SessionHooks{}, UaServices::Random{}, &host);
    token = Session();
  }

  NodeId Session() {
    CreateSessionResponse created;
    EXPECT_TRUE(
        ResponseOf(Call(ids::kCreateSessionRequest, CreateSessionRequest{}), ids::kCreateSessionResponse, created));
    ActivateSessionRequest activate;
    activate.requestHeader.authenticationToken = created.authenticationToken;
    Call(ids::kActivateSessionRequest, activate);
    return created.authenticationToken;
  }

  // The answer now; empty when the services answer later.
  template <typename T>
  std::vector<std::uint8_t> Call(std::uint32_t encodingId, const T& request, UaStatus expected = status::kGood) {
    std::vector<std::uint8_t> body = RequestBody(encodingId, request);
    Decoder d(body, limits);
    NodeId type;
    Read(d, type);
    std::vector<std::uint8_t> out;
    Encoder e(out);
    EXPECT_EQ(services->Dispatch(1, ++requestId, type, d, e), expected);
    return out;
  }

  ServerConfig config;
  DecodeLimits limits;  // what the connection lets a request decode to
  ManualClock clock;
  TagTreeHost host;
  std::unique_ptr<UaServices> services;
  NodeId token;
  std::uint32_t requestId = 0;
};

}  // namespace nx::ua::test
