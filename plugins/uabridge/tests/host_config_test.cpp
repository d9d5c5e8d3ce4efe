/*
 * Checks how the host's callback is turned into server settings and into user checks. A fake host,
 * filled by each test, answers the calls: ReadHostConfig walks endpoints, policies and modes by
 * count and index, and HostUsers passes names and passwords to CheckUser. The tests then compare
 * the resulting ServerConfig, the list of skipped combinations and the write permission with what
 * was put in. The fake reads its public vectors on each call, so a test can change them between
 * calls.
 */
#include "plugins/uabridge/bridge/host_config.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace nx::ua {
namespace {

// The host's "OPC UA" settings as the callback hands them out.
class FakeHost final : public IUaHostCallback {
 public:
  // The strings are kept as bare pointers, so they must outlive the fake; the tests use literals.
  // Vectors of pairs, not a map, keep the host's order, which the expected results depend on.
  struct Endpoint {
    const WCHAR* url;
    std::vector<std::pair<const WCHAR*, std::vector<const WCHAR*>>> policies;
  };
  std::vector<Endpoint> endpoints;

  BOOL IsValidNode(const WCHAR*) override { return FALSE; }
  BOOL GetBranches(const WCHAR*, CStringArray*) override { return FALSE; }
  BOOL GetLeaves(const WCHAR*, CStringArray*) override { return FALSE; }
  BOOL AddItem(CItem*, const WCHAR*, DATATYPE*, int*, DWORD) override { return FALSE; }
  BOOL ReleaseItem(CItem*) override { return FALSE; }
  BOOL ActivateItem(CItem*, BOOL) override { return FALSE; }
  BOOL WriteItem(CItem*, VARIANT*, DWORD) override { return FALSE; }
  void AddClient() override {}
  void RemoveClient() override {}
  void LogEvent(int, const WCHAR*) override {}
  // The limits from here to the session timeouts all differ, so a setting copied into the wrong
  // field shows up in the test.
  DWORD GetMaxAlloc() override { return 1000; }
  DWORD GetMaxStringLength() override { return 1001; }
  DWORD GetMaxByteStringLength() override { return 1002; }
  DWORD GetMaxArrayLength() override { return 1003; }
  DWORD GetMaxMessageSize() override { return 1004; }
  DWORD GetMaxSessionCount() override { return 7; }
  DWORD GetMinSessionTimeout() override { return 6000; }
  DWORD GetMaxSessionTimeout() override { return 9000; }
  DWORD GetMinPublishingInterval() override { return 0; }
  DWORD GetMaxPublishingInterval() override { return 0; }
  DWORD GetMinKeepAliveInterval() override { return 0; }
  DWORD GetMinSubscriptionLifetime() override { return 0; }
  DWORD GetMaxSubscriptionLifetime() override { return 0; }
  DWORD GetMaxRetransmitionQueueSize() override { return 0; }
  DWORD GetMaxNotificationsPerPublish() override { return 0; }
  int GetEndpointCount() override { return static_cast<int>(endpoints.size()); }
  // at() makes an index past the reported count throw and fail the test, where operator[] would
  // read beyond the vector.
  void GetEndpointUrl(int index, CString* url) override { *url = endpoints.at(static_cast<std::size_t>(index)).url; }
  int GetSecurityPolicyCount(const WCHAR* url) override { return static_cast<int>(Of(url).policies.size()); }
  void GetSecurityPolicy(const WCHAR* url, int index, CString* policy) override {
    *policy = Of(url).policies.at(static_cast<std::size_t>(index)).first;
  }
  int GetSecurityModeCount(const WCHAR* url, const WCHAR* policy) override {
    return static_cast<int>(ModesOf(url, policy).size());
  }
  void GetSecurityMode(const WCHAR* url, const WCHAR* policy, int index, CString* mode) override {
    *mode = ModesOf(url, policy).at(static_cast<std::size_t>(index));
  }
  // The user manager: name, password and rights; the template user has no name.
  struct User {
    std::u16string name;
    std::u16string password;
    DWORD rights;
  };
  std::vector<User> users;
  // A null name asks for the template user, and its password is then ignored. An empty but
  // non-null name matches nobody, since the second branch demands a stored name. A named caller
  // must pass a non-null password, because it is compared as a string. On refusal the rights are
  // left untouched.
  BOOL CheckUser(const WCHAR* name, const WCHAR* password, DWORD* rights) override {
    for (const User& user : users) {
      const bool match =
          name == nullptr ? user.name.empty() : !user.name.empty() && user.name == name && user.password == password;
      if (match) *rights = user.rights;
      if (match) return TRUE;
    }
    return FALSE;
  }

 private:
  const Endpoint& Of(const WCHAR* url) {
    for (const Endpoint& endpoint : endpoints) {
      // Both sides become CString so that the text is compared; comparing the WCHAR pointers would
      // compare addresses.
      if (CString(endpoint.url) == CString(url)) return endpoint;
    }
    throw std::out_of_range("no such endpoint");
  }
  // Should an endpoint list the same policy twice, the first entry answers for both. The reference
  // points into the endpoints vector and holds until that changes.
  const std::vector<const WCHAR*>& ModesOf(const WCHAR* url, const WCHAR* policy) {
    for (const auto& [name, modes] : Of(url).policies) {
      if (CString(name) == CString(policy)) return modes;
    }
    throw std::out_of_range("no such policy");
  }
};

TEST(UaHostConfig, TheSettingsBecomeWhatTheServerOffers) {
  FakeHost host;
  // The first endpoint holds valid pairs alone. The second mixes five pairs, of which two are kept
  // and three skipped.
  host.endpoints = {
      {u"opc.tcp://127.0.0.1:4840", {{u"None", {u"None"}}, {u"Basic256Sha256", {u"Sign", u"SignAndEncrypt"}}}},
      {u"opc.tcp://plant:4841",
       {{u"Aes128_Sha256_RsaOaep", {u"SignAndEncrypt", u"None"}},
        {u"Aes256_Sha256_RsaPss", {u"Sign"}},
        {u"None", {u"Sign"}},
        {u"Basic128Rsa15", {u"Sign"}}}},
  };
  std::vector<std::string> skipped;
  const ServerConfig config = ReadHostConfig(host, skipped);
  EXPECT_EQ(config.connection.decode.maxAlloc, 1000u);
  EXPECT_EQ(config.connection.decode.maxStringLength, 1001u);
  EXPECT_EQ(config.connection.decode.maxByteStringLength, 1002u);
  EXPECT_EQ(config.connection.decode.maxArrayLength, 1003u);
  EXPECT_EQ(config.connection.maxMessageSize, 1004u);
  EXPECT_EQ(config.maxSessionCount, 7u);
  EXPECT_EQ(config.minSessionTimeoutMs, 6000u);
  EXPECT_EQ(config.maxSessionTimeoutMs, 9000u);
  ASSERT_EQ(config.endpoints.size(), 2u);
  EXPECT_EQ(config.endpoints[0].url, "opc.tcp://127.0.0.1:4840");
  const std::string policies = "http://opcfoundation.org/UA/SecurityPolicy#";
  // Each policy and mode pair becomes its own entry, so Basic256Sha256 with two modes gives two,
  // in the host's order and with the short name extended to the full URI.
  EXPECT_EQ(config.endpoints[0].security,
            (std::vector<EndpointSecurity>{{policies + "None", MessageSecurityMode::None},
                                           {policies + "Basic256Sha256", MessageSecurityMode::Sign},
                                           {policies + "Basic256Sha256", MessageSecurityMode::SignAndEncrypt}}));
  EXPECT_EQ(config.endpoints[1].security,
            (std::vector<EndpointSecurity>{{policies + "Aes128_Sha256_RsaOaep", MessageSecurityMode::SignAndEncrypt},
                                           {policies + "Aes256_Sha256_RsaPss", MessageSecurityMode::Sign}}));
  // A secured policy without a mode, None with one, and a policy this server does not have
  // are named to be logged, and left out.
  EXPECT_EQ(skipped,
            (std::vector<std::string>{"opc.tcp://plant:4841 Aes128_Sha256_RsaOaep None",
                                      "opc.tcp://plant:4841 None Sign", "opc.tcp://plant:4841 Basic128Rsa15 Sign"}));
}

TEST(UaHostConfig, UsersAreTheHostsAndMayWriteWithTheProjectRight) {
  FakeHost host;
  // The rights are bit masks: the template user has 2 + 4 = 6, anna 4 and bob 16. Writing follows
  // the bit of value 4, so bob is accepted but may not write.
  host.users = {{u"", u"", 1u << 1 | 1u << 2}, {u"anna", u"geheim", 1u << 2}, {u"bob", u"pw", 1u << 4}};
  HostUsers users(host);
  struct Case {
    const char* name;
    const char* password;
    bool accepted;
    bool mayWrite;
  };
  for (const Case& c : {Case{"anna", "geheim", true, true}, Case{"bob", "pw", true, false},
                        Case{"anna", "pw", false, false}, Case{"carl", "", false, false}}) {
    // Starting from the opposite of the expected value proves that Check sets the flag itself,
    // also on refusal: for anna with the wrong password it starts true and must come back false.
    bool mayWrite = !c.mayWrite;
    EXPECT_EQ(users.Check(c.name, c.password, mayWrite), c.accepted) << c.name;
    EXPECT_EQ(mayWrite, c.mayWrite) << c.name;
  }
  EXPECT_TRUE(users.AnonymousMayWrite());
  // The rights drop from 6 to 2 behind the same HostUsers object, so the second answer is right
  // only if the host is asked again and nothing is remembered.
  host.users[0].rights = 1u << 1;
  EXPECT_FALSE(users.AnonymousMayWrite());
}

}  // namespace
}  // namespace nx::ua
