// Loads the probe module by bare name for one test and releases it afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/resources/library.h"

class ProbeModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = LoadLibrary(u"resource_probe.dll");
    ASSERT_NE(probe_, nullptr) << "resource_probe.dll not found beside the test program";
  }
  void TearDown() override {
    if (probe_ != nullptr) {
      EXPECT_TRUE(FreeLibrary(probe_));
    }
  }

  HMODULE probe_ = nullptr;
};
