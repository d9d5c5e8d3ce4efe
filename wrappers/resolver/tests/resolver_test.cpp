// The resolver module loaded as the server loads it, through its three exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/contract/resolver_api.h"
#include "platform/net/socket_errors.h"
#include "platform/resources/library.h"

namespace {

constexpr DWORD kLoopback = 0x0100007F;  // 127.0.0.1 in network order, read as it sits in memory

class ResolverModule : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibrary(u"" NX_RESOLVER_MODULE);
    ASSERT_NE(module, nullptr);
    create = reinterpret_cast<CreateHostQueryEntry>(GetProcAddress(module, kCreateHostQueryExport));
    resolve = reinterpret_cast<ResolveHostByNameEntry>(GetProcAddress(module, kResolveHostByNameExport));
    close = reinterpret_cast<CloseHostQueryEntry>(GetProcAddress(module, kCloseHostQueryExport));
    ASSERT_TRUE(create && resolve && close);
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
  }

  // Every address of the answer, as the server collects them.
  static std::vector<DWORD> Addresses(IHostQueryResult& result) {
    std::vector<DWORD> addresses;
    for (int record = 0; record < result.GetRecordCount(); ++record) {
      for (int index = 0; index < result.GetAddressCount(record); ++index) {
        const ResolverAddressItem* item = result.GetAddressItem(record, index);
        if (item != nullptr && item->address != nullptr) addresses.push_back(item->address->address);
      }
    }
    return addresses;
  }

  HMODULE module = nullptr;
  CreateHostQueryEntry create = nullptr;
  ResolveHostByNameEntry resolve = nullptr;
  CloseHostQueryEntry close = nullptr;
};

TEST_F(ResolverModule, ResolvesLocalhostFromTheHostsFileAndDottedAddresses) {
  const ULONG_PTR query = create();
  ASSERT_NE(query, 0u);
  for (const char16_t* host : {u"localhost", u"127.0.0.1"}) {
    IHostQueryResult* result = nullptr;
    ASSERT_EQ(resolve(query, 0, GUID{}, host, 0, 1000, &result), 0);
    ASSERT_NE(result, nullptr);
    const std::vector<DWORD> addresses = Addresses(*result);
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), kLoopback), addresses.end());
    // Items past the answer do not exist.
    EXPECT_EQ(result->GetAddressItem(0, static_cast<int>(addresses.size())), nullptr);
    EXPECT_EQ(result->GetAddressCount(1), 0);
    result->Destroy(1);
  }
  close(1, &query, -1);
}

TEST_F(ResolverModule, UnknownHostGivesAnErrorAndNoAnswer) {
  const ULONG_PTR query = create();
  ULONG_PTR placeholder = 0;
  IHostQueryResult* result = reinterpret_cast<IHostQueryResult*>(&placeholder);  // must be overwritten
  EXPECT_NE(resolve(query, 0, GUID{}, u"no-such-host.invalid", 0, 1000, &result), 0);
  EXPECT_EQ(result, nullptr);
  close(1, &query, -1);
}

TEST_F(ResolverModule, ClosedAndMadeUpQueriesAreRefused) {
  ULONG_PTR queries[2] = {create(), create()};
  EXPECT_NE(queries[0], queries[1]);
  close(2, queries, -1);
  IHostQueryResult* result = nullptr;
  EXPECT_EQ(resolve(queries[0], 0, GUID{}, u"localhost", 0, 1000, &result), WSAEINVAL);
  EXPECT_EQ(resolve(0xDEAD, 0, GUID{}, u"localhost", 0, 1000, &result), WSAEINVAL);
  EXPECT_EQ(result, nullptr);
}

}  // namespace
