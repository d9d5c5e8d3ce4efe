// The simulated CNC library's unsolicited side, loaded as a driver loads it: parameter blocks
// kept, sessions started and stopped, notifications posted to the session's window and a
// message's data areas handed out once through the descriptor.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/contract/focas_api.h"
#include "drivers/ge/tests/sim/cnc/cnc_control.h"
#include "platform/sync/message_queue.h"

namespace nx::sim::cnc {
namespace {

// Loads the simulator library and gives each test one simulated CNC, a connected handle and a
// window for its messages. The Control pointer comes from the loaded module itself, so the test
// steers the same state that the exported functions use.
class CncUnsolicitedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = dlopen(NX_CNC_SIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    control_ = reinterpret_cast<Control* (*)()>(dlsym(module_, "CncSimulatorControl"))();
    connect_ = reinterpret_cast<focas::AllclibHndl3Function>(dlsym(module_, "cnc_allclibhndl3"));
    write_ = reinterpret_cast<focas::WrUnsolicPrmFunction>(dlsym(module_, "cnc_wrunsolicprm"));
    start_ = reinterpret_cast<focas::UnsolicStartFunction>(dlsym(module_, "cnc_unsolicstart"));
    stop_ = reinterpret_cast<focas::UnsolicStopFunction>(dlsym(module_, "cnc_unsolicstop"));
    read_ = reinterpret_cast<focas::RdUnsolicMsgFunction>(dlsym(module_, "cnc_rdunsolicmsg"));
    control_->Reset();
    // The CNC has to be there before the connect below, which uses the same address and port.
    control_->AddCnc("10.0.0.1", 8193, Model::Series16i);
    ASSERT_EQ(connect_("10.0.0.1", 8193, 3, &handle_), 0);
    // The window procedure does nothing, because Next takes posted messages straight from the
    // queue.
    window_ = sync::CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    ASSERT_NE(window_, nullptr);
  }

  // GoogleTest runs this even after a failed assertion in SetUp, hence the null checks. Control
  // belongs to the module, so it is reset before dlclose.
  void TearDown() override {
    sync::DestroyMessageWindow(window_);
    if (control_ != nullptr) control_->Reset();
    if (module_ != nullptr) dlclose(module_);
  }

  // The next message posted to the window, or WM_NULL when none waits.
  MSG Next() {
    MSG message{};
    // Does not wait, so the message must have been posted before the call; PM_REMOVE makes each
    // call take a new one.
    if (PeekMessageW(&message, window_, 0, 0, PM_REMOVE) == FALSE) message.message = WM_NULL;
    return message;
  }

  void* module_ = nullptr;
  Control* control_ = nullptr;
  focas::AllclibHndl3Function connect_ = nullptr;
  focas::WrUnsolicPrmFunction write_ = nullptr;
  focas::UnsolicStartFunction start_ = nullptr;
  focas::UnsolicStopFunction stop_ = nullptr;
  focas::RdUnsolicMsgFunction read_ = nullptr;
  USHORT handle_ = 0;
  HWND window_ = nullptr;
};

TEST_F(CncUnsolicitedTest, KeepsBlocksPostsNotificationsAndHandsOutAreasOnce) {
  std::vector<std::uint8_t> block(focas::kUnsolicitedParameterBytes, 0);
  block[0] = '1';
  block[67] = 0x5A;
  EXPECT_EQ(write_(handle_, 1, block.data()), kOk);
  EXPECT_EQ(write_(0x7777, 1, block.data()), kBadHandle);
  // Exactly one block: the write with the unknown handle left nothing behind.
  ASSERT_EQ(control_->ParameterBlocks(), std::vector<std::vector<std::uint8_t>>{block});

  SHORT number = 0;
  ASSERT_EQ(start_(handle_, 1, window_, 7, 20, &number), kOk);
  ASSERT_EQ(control_->Sessions().size(), 1u);
  EXPECT_EQ(control_->Sessions()[0].slot, 7);
  EXPECT_EQ(control_->Sessions()[0].aliveTime, 20);

  for (const std::int32_t kind : {1, -1, -2, -3}) {
    ASSERT_TRUE(control_->Notify(number, kind, 0));
    const MSG message = Next();
    EXPECT_EQ(message.message, 0x8007u);
    // WPARAM is unsigned, so the negative kinds are compared after a cast back to a signed type.
    EXPECT_EQ(static_cast<std::intptr_t>(message.wParam), kind);
  }

  ASSERT_TRUE(control_->SendMessage(number, {std::vector<std::uint8_t>(100, 0x11), {1, 2, 3}}));
  const MSG message = Next();
  EXPECT_EQ(message.message, 0x8007u);
  EXPECT_EQ(message.wParam, 0u);
  EXPECT_EQ(message.lParam, number);
  std::vector<std::uint8_t> buffers[focas::kUnsolicitedAreas];
  focas::UnsolicitedMessage descriptor{};
  for (int i = 0; i < focas::kUnsolicitedAreas; ++i) {
    // The buffers belong to the caller. Each gets its full size before its pointer is taken, since
    // a later resize could move it.
    buffers[i].assign(focas::kUnsolicitedAreaBytes, 0);
    descriptor.areas[i].buffer = buffers[i].data();
  }
  ASSERT_EQ(read_(number, &descriptor), kOk);
  EXPECT_EQ(descriptor.areaCount, 2);
  EXPECT_EQ(descriptor.areas[0].size, 100);
  EXPECT_EQ(descriptor.areas[1].size, 3);
  // The last byte of each area shows that it was copied to its full size.
  EXPECT_EQ(buffers[0][99], 0x11);
  EXPECT_EQ(buffers[1][2], 3);
  EXPECT_NE(read_(number, &descriptor), kOk);  // handed out once

  EXPECT_EQ(stop_(handle_, 1), kOk);
  EXPECT_TRUE(control_->Sessions().empty());
  // The number from the start call no longer names a session, so both calls report failure and the
  // queue stays empty.
  EXPECT_FALSE(control_->Notify(number, 1, 0));
  EXPECT_FALSE(control_->SendMessage(number, {}));
  EXPECT_EQ(Next().message, WM_NULL);
}

}  // namespace
}  // namespace nx::sim::cnc
