// The point-access wrapper in front of a PTACC and a WWHEAP of the tests' own.
#include "common/contract/itptacc_api.h"
#include "platform/win/last_error.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace wrapper_tests {
namespace {

using namespace itptacc;

class PointAccessWrapperTest : public WrapperTest {
 protected:
  template <typename Function, typename Result, typename... Args>
  void Expect(const char* exportName, PointTarget target, Args... args) {
    ExpectForwarded<Function>(exportName, kPointTargetNames[target], static_cast<Result>(300 + target), NX_FAKE_PTACC,
                              args...);
  }
};

TEST_F(PointAccessWrapperTest, ForwardsThePointFunctions) {
  UseVendorLibrary(kPointLibraryName, NX_FAKE_PTACC);
  UseVendorLibrary(kHeapLibraryName, NX_FAKE_WWHEAP);
  ASSERT_NE(LoadWrapper(NX_ITPTACC), nullptr);
  const Accessor accessor = 0x51;
  const Point point = 0x77;
  char text[32] = {};
  Expect<InitFunction, Accessor>("EDL_PtAccInit", kInit, reinterpret_cast<HWND>(0x1000), DWORD{4});
  Expect<ShutdownFunction, int>("EDL_PtAccShutdown", kShutdown, accessor);
  Expect<HandleCreateFunction, Point>("EDL_PtAccHandleCreate", kHandleCreate, accessor, "Tank1.Level");
  Expect<HandleFunction, int>("EDL_PtAccHandleActivate", kHandleActivate, accessor, point);
  Expect<HandleFunction, int>("EDL_PtAccHandleDeactivate", kHandleDeactivate, accessor, point);
  Expect<HandleFunction, int>("EDL_PtAccHandleDelete", kHandleDelete, accessor, point);
  Expect<ReadDFunction, int>("EDL_PtAccReadD", kReadD, accessor, point);
  Expect<ReadIFunction, LONG>("EDL_PtAccReadI", kReadI, accessor, point);
  Expect<ReadRFunction, float>("EDL_PtAccReadR", kReadR, accessor, point);
  Expect<ReadAFunction, double>("EDL_PtAccReadA", kReadA, accessor, point);
  Expect<ReadMFunction, int>("EDL_PtAccReadM", kReadM, accessor, point, static_cast<char*>(text), 32);
  Expect<WriteDFunction, int>("EDL_PtAccWriteD", kWriteD, accessor, point, BYTE{1});
  Expect<WriteIFunction, int>("EDL_PtAccWriteI", kWriteI, accessor, point, LONG{-70000});
  Expect<WriteRFunction, int>("EDL_PtAccWriteR", kWriteR, accessor, point, 2.5f);
  Expect<WriteAFunction, int>("EDL_PtAccWriteA", kWriteA, accessor, point, -1.0e10);
  Expect<WriteMFunction, int>("EDL_PtAccWriteM", kWriteM, accessor, point, "open");
  Expect<HandleFunction, int>("EDL_PtAccHandleActivateAndNotify", kHandleActivateAndNotify, accessor, point);
  Expect<GetExtraIntFunction, LONG>("EDL_PtAccGetExtraInt", kGetExtraInt, accessor, point, 2);
  Expect<SetExtraIntFunction, int>("EDL_PtAccSetExtraInt", kSetExtraInt, accessor, point, 2, LONG{99});
  Expect<OkFunction, int>("EDL_PtAccOK", kOk, accessor);
}

TEST_F(PointAccessWrapperTest, HeapCallsCarryTheWrappersSourcePosition) {
  UseVendorLibrary(kPointLibraryName, NX_FAKE_PTACC);
  UseVendorLibrary(kHeapLibraryName, NX_FAKE_WWHEAP);
  ASSERT_NE(LoadWrapper(NX_ITPTACC), nullptr);
  int anchor = 0;
  EXPECT_EQ(Export<HeapRegisterFunction>("EDL_wwHeap_Register")(7, &anchor), 400u);
  EXPECT_EQ(LastCall(NX_FAKE_WWHEAP), nx::sim::stand_in::CallText("wwHeap_Register", ULONG_PTR{7},
                                                                  static_cast<void*>(&anchor), "itptacc.cpp", 35));
  EXPECT_EQ(Export<HeapUnregisterFunction>("EDL_wwHeap_Unregister")(), 401);
  EXPECT_EQ(LastCall(NX_FAKE_WWHEAP), nx::sim::stand_in::CallText("wwHeap_Unregister", "itptacc.cpp", 41));
}

TEST_F(PointAccessWrapperTest, EitherLibraryMissingStopsTheWrappersLoad) {
  UseVendorLibrary(kPointLibraryName, NX_FAKE_PTACC);
  EXPECT_EQ(LoadWrapper(NX_ITPTACC), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  UseVendorLibrary(kPointLibraryName, "/nonexistent/PTACC.dll");
  UseVendorLibrary(kHeapLibraryName, NX_FAKE_WWHEAP);
  EXPECT_EQ(LoadWrapper(NX_ITPTACC), nullptr);
}

}  // namespace
}  // namespace wrapper_tests
