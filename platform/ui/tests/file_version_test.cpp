// The version of a module file and its display form.
#include "platform/ui/file_version.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/resources/library.h"
#include "platform/resources/version.h"

namespace nx::ui {
namespace {

constexpr nx::resources::ModuleVersionRecord kProgramVersion{
    .fileVersion = {4, 8, 12, 15}, .fileFlags = nx::resources::VS_FF_DEBUG, .companyName = u"Company"};
const nx::resources::ModuleVersionRegistrar kProgramVersionRegistrar{kProgramVersion};

std::u16string Text(const CFileVersion& version) {
  CString text;
  version.Format(text);
  return std::u16string(std::u16string_view(text));
}

TEST(FileVersionTest, TheVersionTextInEachCase) {
  struct Case {
    const char* name;
    CFileVersion version;
    std::u16string text;
  };
  const Case cases[] = {
      {"a debug build", CFileVersion(static_cast<HMODULE>(nullptr)), u"V4.8.12.15 - U (Debug)"},
      {"a file by path, not loaded", CFileVersion(u"" NX_VERSIONED_MODULE), u"V4.1.0.7 - U"},
      {"a module without record", CFileVersion(GetModuleHandle(u"libnx_platform_win.so")), u"V0.0.0.0 - U"},
      {"a missing file", CFileVersion(u"/no/such/module_u.dll"), u"V0.0.0.0 - U"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.version), c.text) << c.name;
  EXPECT_EQ(GetModuleHandle(u"" NX_VERSIONED_MODULE), nullptr) << "let go after the read";
}

TEST(FileVersionTest, TheFieldsOfTheRecord) {
  const CFileVersion program(static_cast<HMODULE>(nullptr));
  EXPECT_EQ(program.GetFileVersionMS(), 0x00040008u);
  EXPECT_EQ(program.GetFileVersionLS(), 0x000C000Fu);
  EXPECT_EQ(program.GetFixedInfo().dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(std::u16string_view(program.GetCompanyName()), u"Company");
  const CFileVersion module(u"" NX_VERSIONED_MODULE);
  EXPECT_EQ(std::u16string_view(module.GetFileDescription()), u"Versioned Module");
  EXPECT_EQ(module.GetFixedInfo().dwProductVersionMS, 0x00040001u);
  const CFileVersion none(u"/no/such/module_u.dll");
  EXPECT_EQ(none.GetFixedInfo().dwSignature, 0u);
  EXPECT_TRUE(none.GetProductName().IsEmpty());
}

}  // namespace
}  // namespace nx::ui
