// The IP helper wrapper as the server loads it, read against the loopback interface every
// system has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "wrappers/iphelper_shim/ip_helper_api.h"

namespace {

using namespace iphelper;

constexpr DWORD kLoopback = 0x0100007F;  // 127.0.0.1 as its bytes sit in memory
constexpr DWORD kLoopbackMask = 0x000000FF;

class IpHelperWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibrary(nx::paths::FromOs(NX_IPHELPER_SHIM).c_str());
    ASSERT_NE(module, nullptr);
    addressTable = reinterpret_cast<GetIpAddrTableFunction>(GetProcAddress(module, "GETIPADDRTABLE"));
    interfaceRow = reinterpret_cast<GetIfEntryFunction>(GetProcAddress(module, "GETIFENTRY"));
    ASSERT_TRUE(addressTable && interfaceRow);
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
  }

  // The rows of the table, read as a caller does: ask for the size, then fill.
  std::vector<MIB_IPADDRROW> Rows(bool sorted) {
    ULONG size = 0;
    EXPECT_EQ(addressTable(nullptr, &size, sorted), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_GE(size, sizeof(DWORD) + sizeof(MIB_IPADDRROW));
    std::vector<BYTE> buffer(size);
    auto* table = reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data());
    EXPECT_EQ(addressTable(table, &size, sorted), ERROR_SUCCESS);
    std::vector<MIB_IPADDRROW> rows(table->dwNumEntries);
    std::memcpy(rows.data(), table->table, rows.size() * sizeof(MIB_IPADDRROW));
    return rows;
  }

  HMODULE module = nullptr;
  GetIpAddrTableFunction addressTable = nullptr;
  GetIfEntryFunction interfaceRow = nullptr;
};

TEST_F(IpHelperWrapper, ListsTheLoopbackAddressWithItsMaskAndInterface) {
  const std::vector<MIB_IPADDRROW> rows = Rows(true);
  const auto loopback =
      std::find_if(rows.begin(), rows.end(), [](const MIB_IPADDRROW& row) { return row.dwAddr == kLoopback; });
  ASSERT_NE(loopback, rows.end());
  EXPECT_EQ(loopback->dwMask, kLoopbackMask);
  EXPECT_NE(loopback->dwIndex, 0u);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const MIB_IPADDRROW& a, const MIB_IPADDRROW& b) {
    return __builtin_bswap32(a.dwAddr) < __builtin_bswap32(b.dwAddr);
  }));

  MIB_IFROW row{};
  row.dwIndex = loopback->dwIndex;
  ASSERT_EQ(interfaceRow(&row), ERROR_SUCCESS);
  EXPECT_EQ(row.dwIndex, loopback->dwIndex);
  EXPECT_EQ(row.dwType, kTypeLoopback);
  EXPECT_EQ(row.dwAdminStatus, kAdminStatusUp);
  ASSERT_GT(row.dwDescrLen, 1u);
  EXPECT_EQ(row.bDescr[row.dwDescrLen - 1], 0);
  EXPECT_EQ(std::u16string(row.wszName), std::u16string(row.bDescr, row.bDescr + row.dwDescrLen - 1));
}

TEST_F(IpHelperWrapper, RefusesWhatItCannotAnswer) {
  ULONG size = 0;
  EXPECT_EQ(addressTable(nullptr, nullptr, FALSE), ERROR_INVALID_PARAMETER);
  ASSERT_EQ(addressTable(nullptr, &size, FALSE), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> small(size - 1);
  ULONG tooSmall = size - 1;
  EXPECT_EQ(addressTable(reinterpret_cast<MIB_IPADDRTABLE*>(small.data()), &tooSmall, FALSE),
            ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(tooSmall, size);

  MIB_IFROW row{};
  row.dwIndex = 0x7FFFFFF0;
  EXPECT_EQ(interfaceRow(&row), ERROR_INVALID_DATA);
  EXPECT_EQ(interfaceRow(nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
