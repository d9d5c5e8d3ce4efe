// A box of another thread (a driver's tick holding the framework's locks) gets its default
// answer at once and is shown on the user-interface thread; the UI thread's own boxes are
// answered as before.
#include "server/runtime/app/off_thread_message_boxes.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/message_pump.h"
#include "platform/ui/ui_thread.h"

namespace nx::app {
namespace {

TEST(OffThreadMessageBoxesTest, OtherThreadsNeverWaitForAnAnswer) {
  ASSERT_TRUE(ui::RegisterUiThread());
  ui::ScriptedMessageBoxes script({IDYES, IDYES});
  {
    OffThreadMessageBoxes boxes;
    int answer = 0;
    std::thread driverTick(
        [&answer] { answer = MessageBoxW(nullptr, u"Device not responding", u"Simulator", MB_YESNO | MB_DEFBUTTON2); });
    driverTick.join();
    EXPECT_EQ(answer, IDNO) << "the default button, without waiting";
    EXPECT_TRUE(script.Boxes().empty()) << "not shown on the caller's thread";
    ui::PumpMessages();
    ASSERT_EQ(script.Boxes().size(), 1u) << "shown on the user-interface thread";
    EXPECT_EQ(script.Boxes()[0].text, u"Device not responding");

    EXPECT_EQ(MessageBoxW(nullptr, u"Save?", u"Plexaro", MB_YESNO | MB_DEFBUTTON2), IDYES)
        << "the user-interface thread's own box is answered as before";
  }
  ui::UnregisterUiThread();
}

TEST(OffThreadMessageBoxesTest, WithoutAnAnswererNothingChanges) {
  const ui::MessageBoxAnswerer before = ui::SetMessageBoxAnswerer(nullptr);
  {
    OffThreadMessageBoxes boxes;
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_FALSE(ui::SetMessageBoxAnswerer(nullptr)) << "no answerer was installed";
  }
  ui::SetMessageBoxAnswerer(before);
}

}  // namespace
}  // namespace nx::app
