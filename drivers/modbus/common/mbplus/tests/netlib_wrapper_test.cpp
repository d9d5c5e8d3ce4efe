// The tests' netlib library also stands behind the Memobus Plus wrapper, found through the
// "Vendor Libraries" setting as the vendor's netlib is.
#include "common/contract/netlib_api.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace wrapper_tests {
namespace {

using namespace netlib;

constexpr const char* kNetlib = NX_MBPLUS_STAND_INS "/peernetx.edl";

class MbplusNetlibBehindTheWrapperTest : public WrapperTest {};

TEST_F(MbplusNetlibBehindTheWrapperTest, TheWrappersCallsReachTheNetlibStandIn) {
  UseVendorLibrary(kLibraryName, kNetlib);
  ASSERT_NE(LoadWrapper(NX_NETLIB_SHIM), nullptr);
  BYTE frame[8] = {0, 3, 0, 0, 0, 1};
  ExpectForwarded<OpenFunction>("NCB_OPEN", "NCB_OPEN", reinterpret_cast<Handle>(0x101), kNetlib, "DM.5.0.0.0.0", 1);
  ExpectForwarded<OpenFunction>("NCB_OPEN", "NCB_OPEN", Handle{}, kNetlib, "DM.5.0.0.0.0", 4);
  const auto path = reinterpret_cast<Handle>(0x101);
  ExpectForwarded<SendFunction>("NCB_SEND", "NCB_SEND", 0, kNetlib, path, USHORT{6}, static_cast<const void*>(frame),
                                1);
  ExpectForwarded<CloseFunction>("NCB_CLOSE", "NCB_CLOSE", 0, kNetlib, path);
}

}  // namespace
}  // namespace wrapper_tests
