// Test fixture: the local time zone is one hour east of UTC (central European time, with its
// summer time) for each case; the previous zone comes back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace nx::dxclient {

class OneHourEastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) m_saved = zone;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  }
  void TearDown() override {
    if (m_saved.has_value()) {
      setenv("TZ", m_saved->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }

 private:
  std::optional<std::string> m_saved;
};

}  // namespace nx::dxclient
