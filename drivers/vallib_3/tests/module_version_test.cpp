// The version record of a module and its version string.
#include "drivers/vallib_3/module_version.h"

#include <gtest/gtest.h>

#include "drivers/vallib_3/tests/test_driver/test_driver_info.h"
#include "platform/resources/library.h"
#include "platform/resources/version.h"

namespace {

// This test program's own record: a debug build.
constexpr nx::resources::ModuleVersionRecord kProgramVersion{
    .fileVersion = {4, 8, 12, 15},
    .fileFlags = nx::resources::VS_FF_DEBUG,
    .fileDescription = u"Version Test",
    .comments = u"Comments",
    .internalName = u"module_version_test",
    .legalCopyright = u"Notice",
};
// Constructed during static initialization, before the tests run; CModuleVersion(nullptr) then
// finds kProgramVersion.
const nx::resources::ModuleVersionRegistrar kProgramVersionRegistrar{kProgramVersion};

CString VersionString(const CModuleVersion& version) {
  CString text;
  version.GetVersionString(text);
  return text;
}

TEST(ModuleVersionTest, DebugBuildSaysSo) {
  const CModuleVersion version(nullptr);
  // The suffix follows VS_FF_DEBUG in fileFlags; the test driver's string below has none.
  EXPECT_EQ(std::u16string(VersionString(version)), u"V4.8.12.15 - U (Debug)");
  EXPECT_EQ(std::u16string(version.GetFileDescription()), u"Version Test");
  EXPECT_EQ(std::u16string(version.GetComments()), u"Comments");
  EXPECT_EQ(std::u16string(version.GetInternalName()), u"module_version_test");
  EXPECT_EQ(std::u16string(version.GetLegalCopyright()), u"Notice");
  EXPECT_EQ(version.GetFixedInfo().dwSignature, kFixedFileInfoSignature);
  // Each half packs two parts, the earlier one in the high word: 4 and 8 give 0x00040008, 12 and
  // 15 give 0x000C000F.
  EXPECT_EQ(version.GetFixedInfo().dwFileVersionMS, 0x00040008u);
  EXPECT_EQ(version.GetFixedInfo().dwFileVersionLS, 0x000C000Fu);
}

TEST(ModuleVersionTest, ReadsALoadedModulesRecord) {
  const HMODULE module = LoadLibrary(test_driver::kModuleFileName);
  // A null handle would select this program's own record, so a failed load has to stop the test
  // here.
  ASSERT_NE(module, nullptr);
  const CModuleVersion version(module);
  EXPECT_EQ(std::u16string(VersionString(version)), u"V1.2.3.4 - U");
  EXPECT_EQ(std::u16string(version.GetFileDescription()), u"Test Driver");
  // The module stays loaded until the last expectation on its record is done.
  FreeLibrary(module);
}

TEST(ModuleVersionTest, ModuleWithoutRecordGivesZerosAndEmptyTexts) {
  // A platform library of this process carries no record.
  const HMODULE platformLibrary = GetModuleHandle(u"libnx_platform_win.so");
  ASSERT_NE(platformLibrary, nullptr);
  const CModuleVersion version(platformLibrary);
  EXPECT_EQ(std::u16string(VersionString(version)), u"V0.0.0.0 - U");
  EXPECT_EQ(std::u16string(version.GetFileDescription()), u"");
  // The zero signature tells a missing record from a real one whose version is 0.0.0.0.
  EXPECT_EQ(version.GetFixedInfo().dwSignature, 0u);
  CModuleVersion reread(nullptr);
  EXPECT_FALSE(reread.Read(u"no_such_module.dll"));
  EXPECT_EQ(std::u16string(VersionString(reread)), u"V0.0.0.0 - U");
  EXPECT_EQ(std::u16string(reread.GetComments()), u"");
}

}  // namespace
