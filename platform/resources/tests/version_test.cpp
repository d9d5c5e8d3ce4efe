/*
 * Reads the version record that the probe library registers and compares it field by field, then
 * covers the opposite case of a program with no record, where the registry key paths have to do
 * without one.
 */
#include "platform/resources/version.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/resources/host_registry_key.h"
#include "platform/resources/tests/probe_module.h"

namespace {

using nx::resources::GetModuleVersion;

using VersionTest = ProbeModuleTest;

TEST_F(VersionTest, ReadsTheModulesRecord) {
  const auto version = GetModuleVersion(probe_);
  // The assertion ends the test when there is no record, because the lines below dereference the
  // optional.
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(version->fileVersion, (std::array<WORD, 4>{4, 8, 12, 15}));
  EXPECT_EQ(version->productVersion, (std::array<WORD, 4>{4, 8, 0, 0}));
  // Only the debug bit is compared, so further flags in the record would not break the test.
  EXPECT_EQ(version->fileFlags & nx::resources::VS_FF_DEBUG, nx::resources::VS_FF_DEBUG);
  EXPECT_EQ(version->companyName, u"Probe Company");
  EXPECT_EQ(version->productName, u"Probe Product");
  EXPECT_EQ(version->fileDescription, u"Probe Module");
  EXPECT_EQ(version->internalName, u"resource_probe");
  EXPECT_EQ(version->legalCopyright, u"Copyright (C) Probe");
  EXPECT_EQ(version->fileVersionText, u"4.8.12.15");
  EXPECT_EQ(version->comments, u"");
  EXPECT_EQ(version->productVersionText, u"");
}

// This test program carries no record, like a process without the host's application.
TEST(HostWithoutRecordTest, DriverKeyFallsBackToTheDefaultNames) {
  // A null module means the test program. The two checks below depend on this one: registering a
  // version record in this program would change what they see.
  EXPECT_EQ(GetModuleVersion(nullptr), std::nullopt);
  EXPECT_EQ(nx::resources::HostApplicationKeyPath(), std::nullopt);
  EXPECT_EQ(nx::resources::DriverKeyPath(u"Modbus Serial"), u"Software\\Valdora\\Fieldset\\Drivers\\Modbus Serial");
}

}  // namespace
