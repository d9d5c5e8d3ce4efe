#include "platform/com/apartment.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Apartment, CountsEntriesPerThreadAndRefusesAnotherModel) {
  std::thread([] {
    EXPECT_FALSE(nx::com::CanUseCom());
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    EXPECT_TRUE(nx::com::CanUseCom());
    CoUninitialize();
    EXPECT_TRUE(nx::com::CanUseCom());  // one entry left
    CoUninitialize();
    EXPECT_FALSE(nx::com::CanUseCom());
    CoUninitialize();                                                // one too many: nothing happens
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);  // a new model after leaving
    CoUninitialize();
  }).join();
}

TEST(Apartment, TheMultithreadedApartmentServesThreadsThatNeverEntered) {
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    std::thread([] { EXPECT_TRUE(nx::com::CanUseCom()); }).join();
    CoUninitialize();
    std::thread([] { EXPECT_FALSE(nx::com::CanUseCom()); }).join();
  }).join();
  // A thread that ends without leaving COM leaves the apartment all the same.
  std::thread([] { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }).join();
  EXPECT_FALSE(nx::com::CanUseCom());
}

TEST(Apartment, SecurityIsRecordedOncePerProcess) {
  // Only the first call of the process is kept; a repeated run of this test finds it made.
  const HRESULT first = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE,
                                             RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  EXPECT_TRUE(first == S_OK || first == RPC_E_TOO_LATE);
  const auto recorded = nx::com::RecordedSecurity();
  ASSERT_TRUE(recorded.has_value());
  EXPECT_FALSE(recorded->hasSecurityDescriptor);
  EXPECT_EQ(recorded->authServiceCount, -1);
  EXPECT_EQ(recorded->authnLevel, RPC_C_AUTHN_LEVEL_NONE);
  EXPECT_EQ(recorded->impLevel, RPC_C_IMP_LEVEL_IMPERSONATE);
  EXPECT_EQ(recorded->capabilities, EOAC_NONE);

  EXPECT_EQ(CoInitializeSecurity(nullptr, 0, nullptr, nullptr, RPC_C_AUTHN_LEVEL_CONNECT, RPC_C_IMP_LEVEL_IDENTIFY,
                                 nullptr, EOAC_NONE, nullptr),
            RPC_E_TOO_LATE);
  EXPECT_EQ(nx::com::RecordedSecurity()->authnLevel, RPC_C_AUTHN_LEVEL_NONE);
}

}  // namespace
