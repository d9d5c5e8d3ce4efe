// The ICMP library bound from the system directory, a missing library and one without the echo
// functions.
#include "drivers/weather_host_tools/drv_ping/icmp_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/win/system_directory.h"

namespace nx::ping {
namespace {

// The scoped folder has to outlive every LibraryPath call here, because the path is expected to
// follow it for as long as it stands.
TEST(PingIcmpLibrary, BindsTheSystemsEchoFunctions) {
  const nx::win::ScopedSystemDirectory folder(PING_SYSTEM_DIR);
  EXPECT_EQ(CIcmpLibrary::LibraryPath(), CString(PING_SYSTEM_DIR u"\\icmp.dll"));
  CIcmpLibrary library;
  // Asserted rather than expected: a failed bind ends the test before an echo goes through
  // functions that were not bound.
  ASSERT_EQ(library.Bind(CIcmpLibrary::LibraryPath()), 0u);
  ASSERT_TRUE(library.IsBound());
  const std::uint8_t bytes[4] = {127, 0, 0, 1};
  IPAddr loopback = 0;
  std::memcpy(&loopback, bytes, sizeof(loopback));
  kit::BlockingRequest request{nullptr};
  EXPECT_TRUE(EchoHost(library.Functions(), loopback, 1, 1000, request).answered);
}

// An absent file and an empty path both give the missing-library message. The last library does
// load but lacks echo functions, so Bind gives the other message, and the object still does not
// count as bound.
TEST(PingIcmpLibrary, TellsAMissingLibraryFromAMissingFunction) {
  CIcmpLibrary missing;
  EXPECT_EQ(missing.Bind(CString(PING_TEST_MODULE_DIR u"\\absent\\icmp.dll")), kMsgLibraryMissing);
  EXPECT_FALSE(missing.IsBound());
  EXPECT_EQ(missing.Bind(CString()), kMsgLibraryMissing);
  CIcmpLibrary incomplete;
  EXPECT_EQ(incomplete.Bind(CString(PING_TEST_MODULE_DIR u"\\icmp.dll")), kMsgFunctionMissing);
  EXPECT_FALSE(incomplete.IsBound());
}

}  // namespace
}  // namespace nx::ping
