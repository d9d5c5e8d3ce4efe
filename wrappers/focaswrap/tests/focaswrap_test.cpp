// Both Focas wrappers in front of a Fwlib32 of the tests' own.
#include "common/contract/focas_api.h"
#include "platform/win/last_error.h"
#include "wrappers/focaswrap/focas_library.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace wrapper_tests {
namespace {

using namespace focas;

class FocasWrapperTest : public WrapperTest {
 protected:
  template <typename Function, typename... Args>
  void Expect(const char* exportName, Target target, Args... args) {
    ExpectForwarded<Function>(exportName, kTargetNames[target], static_cast<SHORT>(target + 1), NX_FAKE_FWLIB32,
                              args...);
  }

  void ExpectCommonExports() {
    USHORT handle = 0;
    LONG node = 0;
    BYTE buffer[64] = {};
    Expect<AllclibHndl2Function>("CNC_ALLCLIBHNDL2", kAllclibHndl2, ULONG{3}, &handle);
    Expect<AllclibHndl3Function>("CNC_ALLCLIBHNDL3", kAllclibHndl3, "192.168.0.10", USHORT{8193}, LONG{10}, &handle);
    Expect<FreelibHndlFunction>("CNC_FREELIBHNDL", kFreelibHndl, USHORT{5});
    Expect<SetTimeoutFunction>("CNC_SETTIMEOUT", kSetTimeout, USHORT{5}, LONG{7});
    Expect<RdNodeNumFunction>("CNC_RDNODENUM", kRdNodeNum, &node);
    Expect<RdTofsFunction>("CNC_RDTOFS", kRdTofs, USHORT{5}, SHORT{1}, SHORT{2}, SHORT{8}, static_cast<void*>(buffer));
    Expect<WrTofsFunction>("CNC_WRTOFS", kWrTofs, USHORT{5}, SHORT{1}, SHORT{2}, SHORT{8}, LONG{-123456});
    Expect<RdZofsFunction>("CNC_RDZOFS", kRdZofs, USHORT{5}, SHORT{54}, SHORT{-1}, SHORT{36},
                           static_cast<void*>(buffer));
    Expect<WrZofsFunction>("CNC_WRZOFS", kWrZofs, USHORT{5}, SHORT{8}, static_cast<void*>(buffer));
    Expect<RdMacroFunction>("CNC_RDMACRO", kRdMacro, USHORT{5}, SHORT{100}, SHORT{12}, static_cast<void*>(buffer));
    Expect<WrMacroFunction>("CNC_WRMACRO", kWrMacro, USHORT{5}, SHORT{100}, SHORT{10}, LONG{31416}, SHORT{4});
    Expect<RdMacroRFunction>("CNC_RDMACROR", kRdMacroR, USHORT{5}, SHORT{100}, SHORT{102}, SHORT{32},
                             static_cast<void*>(buffer));
    Expect<WrMacroRFunction>("CNC_WRMACROR", kWrMacroR, USHORT{5}, SHORT{32}, static_cast<void*>(buffer));
    Expect<PmcRdPmcRngFunction>("PMC_RDPMCRNG", kPmcRdPmcRng, USHORT{5}, SHORT{9}, SHORT{0}, USHORT{0}, USHORT{3},
                                USHORT{12}, static_cast<void*>(buffer));
    Expect<PmcWrPmcRngFunction>("PMC_WRPMCRNG", kPmcWrPmcRng, USHORT{5}, SHORT{12}, static_cast<void*>(buffer));
  }
};

TEST_F(FocasWrapperTest, TheExtendedWrapperForwardsEveryExport) {
  UseVendorLibrary(kLibraryName, NX_FAKE_FWLIB32);
  ASSERT_NE(LoadWrapper(NX_FOCASWRAPX), nullptr);
  ExpectCommonExports();
  BYTE record[68] = {};
  SHORT message = 0;
  Expect<GetDtailErrFunction>("CNC_GETDTAILERR", kGetDtailErr, USHORT{5}, static_cast<void*>(record));
  Expect<WrUnsolicPrmFunction>("CNC_WRUNSOLICPRM", kWrUnsolicPrm, USHORT{5}, SHORT{1}, static_cast<void*>(record));
  Expect<UnsolicStartFunction>("CNC_UNSOLICSTART", kUnsolicStart, USHORT{5}, SHORT{1}, reinterpret_cast<HWND>(0x1234),
                               LONG{2}, SHORT{20}, &message);
  Expect<UnsolicStopFunction>("CNC_UNSOLICSTOP", kUnsolicStop, USHORT{5}, SHORT{1});
  Expect<RdUnsolicMsgFunction>("CNC_RDUNSOLICMSG", kRdUnsolicMsg, SHORT{7}, static_cast<void*>(record));
}

TEST_F(FocasWrapperTest, TheCommonWrapperForwardsItsExportsAndLacksTheExtendedOnes) {
  UseVendorLibrary(kLibraryName, NX_FAKE_FWLIB32);
  HMODULE wrapper = LoadWrapper(NX_FOCASWRAP);
  ASSERT_NE(wrapper, nullptr);
  ExpectCommonExports();
  for (const char* extended :
       {"CNC_GETDTAILERR", "CNC_WRUNSOLICPRM", "CNC_UNSOLICSTART", "CNC_UNSOLICSTOP", "CNC_RDUNSOLICMSG"}) {
    EXPECT_EQ(GetProcAddress(wrapper, extended), nullptr) << extended;
  }
}

TEST_F(FocasWrapperTest, WithoutTheLibraryTheWrapperDoesNotLoad) {
  EXPECT_EQ(LoadWrapper(NX_FOCASWRAPX), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  UseVendorLibrary(kLibraryName, "/nonexistent/Fwlib32.dll");
  EXPECT_EQ(LoadWrapper(NX_FOCASWRAP), nullptr);
}

}  // namespace
}  // namespace wrapper_tests
