// The host resolver over a scripted resolver module (fixtures/fake_resolver.cpp) and over the
// project's own resolver module.
#include "server/model/driver_host/host_resolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/registry/profile.h"
#include "platform/win/clock.h"
#include "server/model/driver_host/server_callbacks.h"
#include "server/model/driver_host/tests/host_test_support.h"

namespace nx::model::host::test {
namespace {

constexpr DWORD kTimeoutMs = 2000;
constexpr DWORD kLoopback = 0x0100007F;  // 127.0.0.1 as it sits in a socket address

DWORD FakeAddress(int n) { return static_cast<DWORD>(10 | n << 24); }  // 10.0.0.n

// The fake module held by the test, to read what it saw after the resolver let it go.
class FakeResolverModule {
 public:
  FakeResolverModule()
      : m_module(LoadLibrary(nx::paths::FromOs((FixtureFile("fake_resolver") / "resolver.dll").string()).c_str())) {
    Export<void (*)()>("FakeResolverReset")();
  }
  ~FakeResolverModule() { FreeLibrary(m_module); }
  int Lookups(const WCHAR* host) const { return Export<int (*)(const WCHAR*)>("FakeResolverLookups")(host); }
  int OpenQueries() const { return Export<int (*)()>("FakeResolverOpenQueries")(); }
  int LiveResults() const { return Export<int (*)()>("FakeResolverLiveResults")(); }
  bool WaitForSlow(int count) const { return Export<bool (*)(int, int)>("FakeResolverWaitForSlow")(count, 5000); }
  void ReleaseSlow() const { Export<void (*)()>("FakeResolverReleaseSlow")(); }
  GUID LastId() const {
    GUID id{};
    Export<void (*)(GUID*)>("FakeResolverLastId")(&id);
    return id;
  }

 private:
  template <typename Function>
  Function Export(const char* name) const {
    return reinterpret_cast<Function>(GetProcAddress(m_module, name));
  }
  HMODULE m_module;
};

class HostResolver : public ::testing::Test {
 protected:
  HostResolver() { services.application.profilePath = (folder.Root() + u"nexhost.ini").c_str(); }

  std::unique_ptr<CHostResolver> MakeResolver() {
    nx::paths::ScopedProgramFolder programFolder(nx::paths::FromOs(FixtureFile("fake_resolver").string()));
    return std::make_unique<CHostResolver>();
  }

  void SetPoolLimit(int limit) {
    nx::registry::WriteProfileInt(u"ResolverInterface", u"QueryPoolSizeLimit", limit, services.application.profilePath);
  }

  static int Resolve(CHostResolver& resolver, const WCHAR* host, std::vector<DWORD>& addresses,
                     DWORD timeoutMs = kTimeoutMs) {
    return resolver.ResolveHostByName(0, GUID{}, host, 0, timeoutMs, &addresses);
  }

  TestServices services;
  ProgramFolder folder;
  FakeResolverModule fake;
  nx::win::SimulatedWallClock clock{130'000'000'000'000'000ULL};
  nx::win::ScopedWallClock clockScope{clock};
};

TEST_F(HostResolver, AnswersAreCachedForTheirLifetime) {
  auto resolver = MakeResolver();
  EXPECT_EQ(resolver->GetQueryPoolSizeLimit(), CHostResolver::kDefaultQueryPoolSizeLimit);
  std::vector<DWORD> first;
  std::vector<DWORD> second;
  ASSERT_EQ(Resolve(*resolver, u"plc.test", first), 0);
  clock.AdvanceMs(10'000);
  ASSERT_EQ(Resolve(*resolver, u"plc.test", second), 0);
  EXPECT_EQ(fake.Lookups(u"plc.test"), 1);
  EXPECT_EQ(first, std::vector<DWORD>{FakeAddress(1)});
  EXPECT_EQ(second, first);

  clock.AdvanceMs(20'000);  // 30 s after the answer: expired
  std::vector<DWORD> third;
  ASSERT_EQ(Resolve(*resolver, u"plc.test", third), 0);
  EXPECT_EQ(fake.Lookups(u"plc.test"), 2);
  EXPECT_EQ(third, std::vector<DWORD>{FakeAddress(2)});
  EXPECT_EQ(fake.LiveResults(), 1);  // the replaced answer was destroyed
}

TEST_F(HostResolver, ALifetimeOfZeroAsksTheModuleEveryTime) {
  services.settings.cacheSeconds = 0;
  auto resolver = MakeResolver();
  std::vector<DWORD> addresses;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Resolve(*resolver, u"plc.test", addresses), 0);
  EXPECT_EQ(fake.Lookups(u"plc.test"), 3);
  EXPECT_EQ(addresses, (std::vector<DWORD>{FakeAddress(1), FakeAddress(2), FakeAddress(3)}));
}

TEST_F(HostResolver, AFailedLookupIsCachedAsAnEmptyAnswer) {
  auto resolver = MakeResolver();
  std::vector<DWORD> addresses{7};
  EXPECT_EQ(Resolve(*resolver, u"fail.test", addresses), 11001);
  EXPECT_EQ(Resolve(*resolver, u"fail.test", addresses), 0);
  EXPECT_EQ(addresses, std::vector<DWORD>{7});
  EXPECT_EQ(fake.Lookups(u"fail.test"), 1);
}

TEST_F(HostResolver, HostNamesCompareExactly) {
  auto resolver = MakeResolver();
  std::vector<DWORD> addresses;
  Resolve(*resolver, u"PLC.test", addresses);
  Resolve(*resolver, u"plc.test", addresses);
  EXPECT_EQ(fake.Lookups(u"PLC.test"), 1);
  EXPECT_EQ(fake.Lookups(u"plc.test"), 1);
  EXPECT_EQ(Resolve(*resolver, nullptr, addresses), -1);
}

TEST_F(HostResolver, ASlowLookupDoesNotStallLookupsOfOtherHosts) {
  auto resolver = MakeResolver();
  EXPECT_EQ(resolver->GetQueryCount(), 1);
  std::vector<DWORD> slowAddresses;
  auto slow = std::async(std::launch::async, [&] { return Resolve(*resolver, u"slow.test", slowAddresses); });
  ASSERT_TRUE(fake.WaitForSlow(1));

  std::vector<DWORD> fastAddresses;
  EXPECT_EQ(Resolve(*resolver, u"fast.test", fastAddresses), 0);
  EXPECT_EQ(fastAddresses, std::vector<DWORD>{FakeAddress(1)});
  EXPECT_EQ(resolver->GetQueryCount(), 2);
  EXPECT_EQ(fake.Lookups(u"slow.test"), 1);

  fake.ReleaseSlow();
  EXPECT_EQ(slow.get(), 0);
  EXPECT_EQ(slowAddresses, std::vector<DWORD>{FakeAddress(1)});
}

TEST_F(HostResolver, WithEveryQueryBusyALookupTimesOutWithoutCaching) {
  SetPoolLimit(1);
  auto resolver = MakeResolver();
  EXPECT_EQ(resolver->GetQueryPoolSizeLimit(), 1);
  std::vector<DWORD> slowAddresses;
  auto slow = std::async(std::launch::async, [&] { return Resolve(*resolver, u"slow.test", slowAddresses); });
  ASSERT_TRUE(fake.WaitForSlow(1));

  std::vector<DWORD> addresses;
  EXPECT_EQ(Resolve(*resolver, u"other.test", addresses, 50), -1);
  EXPECT_EQ(resolver->GetQueryCount(), 1);
  fake.ReleaseSlow();
  EXPECT_EQ(slow.get(), 0);

  EXPECT_EQ(fake.Lookups(u"other.test"), 0);
  EXPECT_EQ(Resolve(*resolver, u"other.test", addresses), 0);
  EXPECT_EQ(fake.Lookups(u"other.test"), 1);
}

TEST_F(HostResolver, DestructionClosesEveryQueryAndDestroysEveryAnswer) {
  auto resolver = MakeResolver();
  std::vector<DWORD> addresses;
  Resolve(*resolver, u"a.test", addresses);
  Resolve(*resolver, u"b.test", addresses);
  EXPECT_EQ(fake.OpenQueries(), 1);
  EXPECT_EQ(fake.LiveResults(), 2);
  resolver.reset();
  EXPECT_EQ(fake.OpenQueries(), 0);
  EXPECT_EQ(fake.LiveResults(), 0);
}

TEST_F(HostResolver, DestructionWaitsForALookupInProgress) {
  auto resolver = MakeResolver();
  std::vector<DWORD> addresses;
  auto slow = std::async(std::launch::async, [&] { return Resolve(*resolver, u"slow.test", addresses); });
  ASSERT_TRUE(fake.WaitForSlow(1));
  auto destroyed = std::async(std::launch::async, [&] { resolver.reset(); });
  EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  fake.ReleaseSlow();
  EXPECT_EQ(slow.get(), 0);
  destroyed.get();
  EXPECT_EQ(addresses, std::vector<DWORD>{FakeAddress(1)});
  EXPECT_EQ(fake.OpenQueries(), 0);
  EXPECT_EQ(fake.LiveResults(), 0);
}

TEST_F(HostResolver, ManyThreadsShareThePoolWithinItsLimit) {
  SetPoolLimit(3);
  services.settings.cacheSeconds = 0;
  auto resolver = MakeResolver();
  constexpr int kThreads = 8;
  constexpr int kLookups = 50;
  std::vector<std::future<int>> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.push_back(std::async(std::launch::async, [&resolver, t] {
      const std::u16string host = u"host" + std::u16string(1, static_cast<char16_t>(u'a' + t)) + u".test";
      int failures = 0;
      for (int i = 0; i < kLookups; ++i) {
        std::vector<DWORD> addresses;
        failures += Resolve(*resolver, host.c_str(), addresses, 5000) != 0 || addresses.size() != 1;
      }
      return failures;
    }));
  }
  for (auto& worker : workers) EXPECT_EQ(worker.get(), 0);
  EXPECT_LE(resolver->GetQueryCount(), 3);
  EXPECT_EQ(fake.Lookups(u"hosta.test"), kLookups);
}

TEST_F(HostResolver, ConstructionFailsWithoutAModuleOrWithAPoolOfNone) {
  {
    ProgramFolder empty;
    nx::paths::ScopedProgramFolder programFolder(empty.Root());
    EXPECT_THROW(CHostResolver(), int);
  }
  SetPoolLimit(0);
  EXPECT_THROW(MakeResolver(), int);
}

TEST_F(HostResolver, TheCallbackForwardsTheIdentifierAndAppendsTheAddresses) {
  auto resolver = MakeResolver();
  services.application.hostResolver = resolver.get();
  std::vector<DWORD> addresses{5};
  const std::u16string host = u"plc.test";
  EXPECT_EQ(fnResolveHostByName(0, 174080, 0, 192, 1174405120, reinterpret_cast<ULONG_PTR>(host.c_str()), 0, kTimeoutMs,
                                reinterpret_cast<ULONG_PTR>(&addresses)),
            0);
  EXPECT_EQ(addresses, (std::vector<DWORD>{5, FakeAddress(1)}));
  GUID expected{};
  CLSIDFromString(u"{0002A800-0000-0000-C000-000000000046}", &expected);
  EXPECT_TRUE(IsEqualGUID(fake.LastId(), expected));
}

TEST(ProjectResolver, ResolvesLocalhostThroughTheProjectsModule) {
  TestServices services;
  nx::paths::ScopedProgramFolder programFolder(nx::paths::FromOs(NX_PROGRAM_DIR));
  CHostResolver resolver;
  for (int i = 0; i < 2; ++i) {
    std::vector<DWORD> addresses;
    ASSERT_EQ(resolver.ResolveHostByName(0, GUID{}, u"localhost", 0, kTimeoutMs, &addresses), 0);
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), kLoopback), addresses.end());
  }
  std::vector<DWORD> none;
  EXPECT_NE(resolver.ResolveHostByName(0, GUID{}, u"no-such-host.invalid", 0, kTimeoutMs, &none), 0);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace nx::model::host::test
