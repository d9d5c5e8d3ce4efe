// The driver's server moves to the port and protocol a user gives on the channel page: the
// next tick stops it and starts it again with the new settings.
#include <unistd.h>

#include <memory>
#include <vector>

#include "drivers/modbus/drv_modbus_tcp/slave/tests/driver_slave_fixture.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::modbus_tcp::test {
namespace {

// The server's port on the channel page.
constexpr int kGlobalPortControl = 1026;

class ServerRestartDriverTest : public DriverSlaveTest {
 protected:
  void SetUp() override { Open(u"Modbus", u"<127.0.0.1>.1"); }

  // The channel property page with the server's port changed to `port` and applied.
  void ChangeServerPort(const char16_t* port) {
    const driver_test::PageRequest request{channel_, nullptr, channel_->CustomProp(), false};
    driver_test::DriverPages pages(request, [this](CDriverPageEntry* entry) {
      host_->Entry().AssignChannelPropSheet(entry);
      return entry->page != nullptr;
    });
    const std::vector<CPropertyPage*> shown = pages.Pages();
    ASSERT_EQ(shown.size(), 1u);
    const INT_PTR result = driver_test::RunPropertySheet(shown, [&](CPropertySheet& sheet) {
      ASSERT_TRUE(ui::user::ReplaceText(*shown[0], kGlobalPortControl, port));
      ASSERT_TRUE(ui::user::Click(sheet, IDOK));
    });
    ASSERT_EQ(result, IDOK);
  }
};

TEST_F(ServerRestartDriverTest, ANewPortOnTheChannelPageMovesTheServer) {
  ASSERT_TRUE(ConnectMaster(1));
  ChangeServerPort(u"1502");
  const std::u16string starting = u"Starting Unsolicited Communication using TCP protocol through Port 1502.";
  ASSERT_TRUE(RunUntil([&](auto wait) {
    return host_->Log().WaitFor([&](const driver_test::LogLine& line) { return line.text == starting; }, wait);
  }));
  EXPECT_TRUE(Logged(u"Stopping Current Unsolicited Communication."));
  EXPECT_TRUE(ConnectMaster(1, 1502));
  EXPECT_FALSE(ConnectMaster(1, 502));
}

TEST_F(ServerRestartDriverTest, APortTheServerCannotTakeIsLogged) {
  modbus_t* other = modbus_new_tcp("127.0.0.1", 1503);
  ASSERT_NE(other, nullptr);
  const int listening = modbus_tcp_listen(other, 1);
  ASSERT_GE(listening, 0);
  ChangeServerPort(u"1503");
  EXPECT_TRUE(RunUntil([&](auto wait) {
    return host_->Log().WaitFor(
        [](const driver_test::LogLine& line) { return line.text == u"Failure to start unsolicited communications"; },
        wait);
  }));
  EXPECT_FALSE(ConnectMaster(1, 502)) << "the old port is closed";
  close(listening);
  modbus_free(other);
}

}  // namespace
}  // namespace nx::modbus_tcp::test
