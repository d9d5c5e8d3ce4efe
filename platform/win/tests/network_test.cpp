/*
 * Checks network enumeration through WNetOpenEnumW, WNetEnumResourceW and WNetCloseEnum, first
 * with no network and then with a tree supplied by ScopedNetwork. Listed opens one level, reads it
 * to the end and closes it; the tests walk down by passing a container that names the level above.
 * Buffer sizes vary, to show that splitting a level over several calls loses no record.
 */
#include "platform/win/network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::win {
namespace {

// The remote names of every record of the enumeration, read with a buffer of `size` bytes.
std::vector<std::u16string> Listed(const NETRESOURCEW* container, DWORD size, DWORD* status = nullptr) {
  HANDLE enumeration = nullptr;
  std::vector<std::u16string> names;
  const DWORD opened = WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, container, &enumeration);
  // The status goes out separately because a failed open and an empty level both give an empty
  // list.
  if (status != nullptr) *status = opened;
  if (opened != NO_ERROR) return names;
  std::vector<unsigned char> buffer(size);
  for (;;) {
    // Count and size are both in and out, so they are set again before each call; 0xFFFFFFFF asks
    // for as many records as fit.
    DWORD count = 0xFFFFFFFF;
    DWORD bytes = size;
    const DWORD result = WNetEnumResourceW(enumeration, &count, buffer.data(), &bytes);
    if (result != NO_ERROR) {
      EXPECT_EQ(result, static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
      break;
    }
    // The records lie as an array at the start of the buffer. Their names are copied into strings
    // here, before the next call reuses the buffer.
    const auto* records = reinterpret_cast<const NETRESOURCEW*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      names.push_back(records[i].lpRemoteName != nullptr ? records[i].lpRemoteName : u"");
    }
  }
  EXPECT_EQ(WNetCloseEnum(enumeration), static_cast<DWORD>(NO_ERROR));
  return names;
}

TEST(WinNetwork, WithoutANetworkNothingIsThere) {
  EXPECT_EQ(GetSystemMetrics(SM_NETWORK) & 1, 0);
  DWORD status = 0;
  EXPECT_TRUE(Listed(nullptr, 16384, &status).empty());
  EXPECT_EQ(status, ERROR_NO_NETWORK);
}

TEST(WinNetwork, ASuppliedTreeIsListedLevelByLevelInBuffersOfAnySize) {
  std::vector<NetworkResource> computers;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "\\\\PC" + std::to_string(i);
    computers.push_back(
        {RESOURCEDISPLAYTYPE_SERVER, RESOURCEUSAGE_CONTAINER, std::u16string(name.begin(), name.end()), u"", u"", {}});
  }
  // Three levels: a provider without a remote name, the domain PLANT inside it, and the 40
  // computers inside that. The network stays installed to the end of the test.
  const ScopedNetwork network(
      {{RESOURCEDISPLAYTYPE_NETWORK,
        RESOURCEUSAGE_CONTAINER,
        u"",
        u"Windows Network",
        u"Microsoft Windows Network",
        {{RESOURCEDISPLAYTYPE_DOMAIN, RESOURCEUSAGE_CONTAINER, u"PLANT", u"", u"", computers}}}});
  EXPECT_EQ(GetSystemMetrics(SM_NETWORK) & 1, 1);
  EXPECT_EQ(GetSystemMetrics(0), 0);
  // A null container opens the top level, whose one record has no remote name and is listed as an
  // empty string.
  EXPECT_EQ(Listed(nullptr, 16384), std::vector<std::u16string>{u""});
  // With no remote name to go by, this container is identified by its provider name.
  NETRESOURCEW provider{RESOURCE_GLOBALNET,
                        0,
                        RESOURCEDISPLAYTYPE_NETWORK,
                        RESOURCEUSAGE_CONTAINER,
                        nullptr,
                        nullptr,
                        nullptr,
                        const_cast<LPWSTR>(u"Microsoft Windows Network")};
  EXPECT_EQ(Listed(&provider, 16384), std::vector<std::u16string>{u"PLANT"});
  // The domain is identified by its remote name alone; the provider is left null.
  NETRESOURCEW domain{RESOURCE_GLOBALNET,
                      0,
                      RESOURCEDISPLAYTYPE_DOMAIN,
                      RESOURCEUSAGE_CONTAINER,
                      nullptr,
                      const_cast<LPWSTR>(u"PLANT"),
                      nullptr,
                      nullptr};
  // One buffer for all, and one so small that every call gives a record or two.
  for (const DWORD size : {16384u, 80u}) {
    const std::vector<std::u16string> names = Listed(&domain, size);
    ASSERT_EQ(names.size(), computers.size()) << size;
    EXPECT_EQ(names.front(), u"\\\\PC0");
    EXPECT_EQ(names.back(), u"\\\\PC39");
  }
  // Too small for one record: the size needed.
  HANDLE enumeration = nullptr;
  ASSERT_EQ(WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, &domain, &enumeration), NO_ERROR);
  unsigned char tiny[8];
  DWORD count = 0xFFFFFFFF;
  DWORD bytes = sizeof tiny;
  EXPECT_EQ(WNetEnumResourceW(enumeration, &count, tiny, &bytes), ERROR_MORE_DATA);
  // The size reported exceeds the bare structure because the record's strings need room as well.
  EXPECT_GT(bytes, sizeof(NETRESOURCEW));
  EXPECT_EQ(WNetCloseEnum(enumeration), NO_ERROR);
  // The first close ended the handle, so a second one is refused.
  EXPECT_EQ(WNetCloseEnum(enumeration), ERROR_INVALID_HANDLE);
  // An unknown name is no container of the network.
  NETRESOURCEW missing = domain;
  missing.lpRemoteName = const_cast<LPWSTR>(u"ELSEWHERE");
  EXPECT_EQ(WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, &missing, &enumeration), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace nx::win
