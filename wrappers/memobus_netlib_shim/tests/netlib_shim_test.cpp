// The Modbus Plus wrapper in front of a netlib of the tests' own.
#include "common/contract/netlib_api.h"
#include "platform/win/last_error.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace wrapper_tests {
namespace {

using namespace netlib;

class NetlibShimTest : public WrapperTest {
 protected:
  template <typename Function, typename... Args>
  void Expect(const char* exportName, Target target, Args... args) {
    ExpectForwarded<Function>(exportName, kTargetNames[target], 200 + static_cast<int>(target), NX_FAKE_NETLIB,
                              args...);
  }
};

TEST_F(NetlibShimTest, ForwardsEveryExportButTheSoftwareInterrupt) {
  UseVendorLibrary(kLibraryName, NX_FAKE_NETLIB);
  ASSERT_NE(LoadWrapper(NX_NETLIB_SHIM), nullptr);
  BYTE buffer[300] = {};
  USHORT length = 0;
  const Handle path = reinterpret_cast<Handle>(0x1234);
  ExpectForwarded<OpenFunction>("NCB_OPEN", kTargetNames[kOpen], reinterpret_cast<Handle>(0x205), NX_FAKE_NETLIB,
                                "DM.1.0.0.0.0", 0);
  Expect<ResetFunction>("NCB_RESET", kReset, ULONG_PTR{1});
  Expect<Sa85OffFunction>("NCB_SA85OFF", kSa85Off, ULONG_PTR{1});
  Expect<StatusFunction>("NCB_STATUS", kStatus, ULONG_PTR{0}, static_cast<void*>(buffer));
  Expect<SendFunction>("NCB_SEND", kSend, path, USHORT{9}, static_cast<const void*>(buffer), 2);
  Expect<ReceiveWaitFunction>("NCB_RECEIVE_WAIT", kReceiveWait, path, static_cast<void*>(buffer), 3);
  Expect<ReceiveFunction>("NCB_RECEIVE", kReceive, path, static_cast<void*>(buffer));
  Expect<CloseFunction>("NCB_CLOSE", kClose, path);
  Expect<SendDatagramFunction>("NCB_SEND_DATAGRAM", kSendDatagram, path, ULONG_PTR{4}, USHORT{8},
                               static_cast<const void*>(buffer), 1);
  Expect<ReceiveDatagramFunction>("NCB_RECEIVE_DATAGRAM", kReceiveDatagram, path, ULONG_PTR{4}, &length,
                                  static_cast<void*>(buffer), 1);
  Expect<CancelFunction>("NCB_CANCEL", kCancel, path);
  Expect<SetSlaveLoginFunction>("NCB_SET_SLAVE_LOGIN", kSetSlaveLogin, path, ULONG_PTR{3});

  const std::string before = LastCall(NX_FAKE_NETLIB);
  EXPECT_EQ(Export<SetSwInterruptFunction>("NCB_SET_SW_INTERRUPT")(), 0);
  EXPECT_EQ(LastCall(NX_FAKE_NETLIB), before) << "the adapter library is not touched";
}

TEST_F(NetlibShimTest, WithoutTheLibraryTheWrapperDoesNotLoad) {
  EXPECT_EQ(LoadWrapper(NX_NETLIB_SHIM), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
}

}  // namespace
}  // namespace wrapper_tests
