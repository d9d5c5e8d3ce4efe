#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "dde_peers.h"
#include "platform/dde/ddeml.h"
#include "platform/dde/initialize_failure.h"

namespace {

using nx::dde::testing::CallbackSlot;
using nx::dde::testing::Client;
using nx::dde::testing::Seen;
using nx::dde::testing::TextServer;
using nx::dde::testing::Transaction;

HDDEDATA Ignore(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

TEST(InstanceTest, InitializeRefusesWhatItCannotServe) {
  struct Case {
    const char* name;
    DWORD start;
    PFNCALLBACK callback;
    DWORD commands;
  };
  const Case cases[] = {{"no callback", 0, nullptr, APPCLASS_STANDARD},
                        {"identifier not 0", 7, &Ignore, APPCLASS_STANDARD},
                        {"monitor", 0, &Ignore, APPCLASS_MONITOR}};
  for (const Case& c : cases) {
    DWORD id = c.start;
    EXPECT_EQ(DdeInitializeW(&id, c.callback, c.commands, 0), DMLERR_INVALIDPARAMETER) << c.name;
    EXPECT_EQ(id, c.start) << c.name;
  }
  EXPECT_EQ(DdeInitializeW(nullptr, &Ignore, APPCLASS_STANDARD, 0), DMLERR_INVALIDPARAMETER);
}

TEST(InstanceTest, InitializeCanBeMadeToFail) {
  DWORD id = 0;
  {
    nx::dde::ScopedInitializeFailure failure(DMLERR_SYS_ERROR);
    EXPECT_EQ(DdeInitializeW(&id, &Ignore, APPCLASS_STANDARD, 0), DMLERR_SYS_ERROR);
    EXPECT_EQ(id, 0u);
  }
  ASSERT_EQ(DdeInitializeW(&id, &Ignore, APPCLASS_STANDARD, 0), DMLERR_NO_ERROR);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(DdeUninitialize(id));
  EXPECT_FALSE(DdeUninitialize(id));
  EXPECT_EQ(DdeGetLastError(id), DMLERR_DLL_NOT_INITIALIZED);
}

TEST(InstanceTest, LastErrorIsResetByReadingIt) {
  Client a;
  EXPECT_EQ(DdeGetLastError(a.Id()), DMLERR_NO_ERROR);
  EXPECT_EQ(DdeCreateStringHandleW(a.Id(), u"x", CP_WINANSI), nullptr);
  EXPECT_EQ(DdeGetLastError(a.Id()), DMLERR_INVALIDPARAMETER);
  EXPECT_EQ(DdeGetLastError(a.Id()), DMLERR_NO_ERROR);
}

TEST(InstanceTest, OnlyTheInitialisingThreadMayUseTheInstance) {
  Client a;
  const HSZ service = a.Name(u"Service");
  std::thread([&] {
    EXPECT_FALSE(DdeUninitialize(a.Id()));
    EXPECT_EQ(DdeConnect(a.Id(), service, service, nullptr), nullptr);
    EXPECT_FALSE(DdePostAdvise(a.Id(), nullptr, nullptr));
    EXPECT_FALSE(DdeEnableCallback(a.Id(), nullptr, EC_DISABLE));
  }).join();
  EXPECT_EQ(DdeGetLastError(a.Id()), DMLERR_INVALIDPARAMETER);
}

TEST(InstanceTest, NameServiceCommands) {
  Client clientOnly;
  EXPECT_EQ(DdeNameService(clientOnly.Id(), clientOnly.Name(u"S"), nullptr, DNS_REGISTER), nullptr);
  EXPECT_EQ(DdeGetLastError(clientOnly.Id()), DMLERR_DLL_USAGE);

  Client server(APPCLASS_STANDARD);
  const HSZ name = server.Name(u"S");
  const UINT refused[] = {0, DNS_REGISTER | DNS_UNREGISTER, DNS_FILTERON | DNS_FILTEROFF, DNS_REGISTER | 0x40};
  for (const UINT command : refused) {
    EXPECT_EQ(DdeNameService(server.Id(), name, nullptr, command), nullptr) << command;
    EXPECT_EQ(DdeGetLastError(server.Id()), DMLERR_INVALIDPARAMETER) << command;
  }
  EXPECT_EQ(DdeNameService(server.Id(), nullptr, nullptr, DNS_REGISTER), nullptr);
  EXPECT_EQ(DdeNameService(server.Id(), name, nullptr, DNS_UNREGISTER), nullptr);  // not registered
  EXPECT_NE(DdeNameService(server.Id(), name, nullptr, DNS_REGISTER), nullptr);
  EXPECT_NE(DdeNameService(server.Id(), name, nullptr, DNS_REGISTER | DNS_FILTEROFF), nullptr);
  EXPECT_NE(DdeNameService(server.Id(), name, nullptr, DNS_UNREGISTER), nullptr);
  EXPECT_NE(DdeNameService(server.Id(), nullptr, nullptr, DNS_UNREGISTER), nullptr);
  // The longest name registers, without a form of its own for the instance.
  const std::u16string longest(255, u'n');
  EXPECT_NE(DdeNameService(server.Id(), server.Name(longest.c_str()), nullptr, DNS_REGISTER), nullptr);
}

TEST(InstanceTest, RegisteredNamesKeepTheirHandleAlive) {
  TextServer server;
  Client client;
  // The server freed nothing, but a name registered and then freed by its creator still
  // answers: the registration holds its own reference.
  server.Run([&] {
    const HSZ extra = DdeCreateStringHandleW(server.Id(), u"Extra", CP_WINUNICODE);
    EXPECT_NE(DdeNameService(server.Id(), extra, nullptr, DNS_REGISTER), nullptr);
    EXPECT_TRUE(DdeFreeStringHandle(server.Id(), extra));
  });
  EXPECT_NE(client.Connect(u"EXTRA", u"topic"), nullptr);
}

TEST(InstanceTest, WithTheFilterOffEveryServiceReachesTheCallback) {
  TextServer server;
  Client client;
  EXPECT_EQ(client.Connect(u"Unknown", u"Topic"), nullptr);
  EXPECT_EQ(DdeGetLastError(client.Id()), DMLERR_NO_CONV_ESTABLISHED);
  EXPECT_EQ(server.Seen().Count(XTYP_CONNECT), 0u);
  server.Run([&] { EXPECT_NE(DdeNameService(server.Id(), nullptr, nullptr, DNS_FILTEROFF), nullptr); });
  EXPECT_NE(client.Connect(u"Unknown", u"Topic"), nullptr);
  EXPECT_EQ(server.Seen().Of(XTYP_CONNECT).at(0).hsz2, u"Unknown");
}

TEST(InstanceTest, SelfConnectionsFollowTheFlag) {
  for (const bool refuse : {false, true}) {
    CallbackSlot slot([](const Transaction& t) {
      return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(t.type == XTYP_CONNECT));
    });
    DWORD id = 0;
    ASSERT_EQ(DdeInitializeW(&id, slot.Function(), refuse ? CBF_FAIL_SELFCONNECTIONS : 0, 0), DMLERR_NO_ERROR);
    const HSZ name = DdeCreateStringHandleW(id, u"Self", CP_WINUNICODE);
    DdeNameService(id, name, nullptr, DNS_REGISTER);
    EXPECT_EQ(DdeConnect(id, name, name, nullptr) != nullptr, !refuse);
    DdeUninitialize(id);
  }
}

// Registrations are told to the other instances, with a name that reaches the registering
// instance alone.
TEST(InstanceTest, NameServiceTellsTheOtherInstances) {
  Client client;
  Client skipping(APPCMD_CLIENTONLY | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS);
  std::u16string instanceName;
  {
    TextServer server;
    ASSERT_TRUE(client.Seen().PumpForCount(XTYP_REGISTER, 1));
    const Seen registered = client.Seen().Of(XTYP_REGISTER).at(0);
    EXPECT_EQ(registered.hsz1, u"Server");
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(server.Id()));
    const std::string digits = hex;
    EXPECT_EQ(registered.hsz2, u"Server(0x" + std::u16string(digits.begin(), digits.end()) + u")");
    instanceName = registered.hsz2;
    EXPECT_NE(client.Connect(instanceName.c_str(), u"Topic"), nullptr);
    EXPECT_EQ(server.Seen().Of(XTYP_CONNECT).at(0).hsz2, instanceName);
  }
  ASSERT_TRUE(client.Seen().PumpForCount(XTYP_UNREGISTER, 1));
  EXPECT_EQ(client.Seen().Of(XTYP_UNREGISTER).at(0).hsz1, u"Server");
  EXPECT_EQ(client.Seen().Of(XTYP_UNREGISTER).at(0).hsz2, instanceName);
  nx::dde::testing::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(skipping.Seen().Count(XTYP_REGISTER) + skipping.Seen().Count(XTYP_UNREGISTER), 0u);
}

// The service-name filter leaves an instance without names alone, unless it asked for that
// with APPCMD_FILTERINITS.
TEST(InstanceTest, AnInstanceWithoutNamesIsAskedUnlessItFiltersInitiations) {
  for (const bool filterInits : {false, true}) {
    SCOPED_TRACE(filterInits);
    TextServer server(nx::dde::testing::kServerCommands | (filterInits ? APPCMD_FILTERINITS : 0), false);
    Client client;
    EXPECT_EQ(client.Connect(u"Anything", u"Topic") != nullptr, !filterInits);
    EXPECT_EQ(server.Seen().Count(XTYP_CONNECT), filterInits ? 0u : 1u);
  }
}

}  // namespace
