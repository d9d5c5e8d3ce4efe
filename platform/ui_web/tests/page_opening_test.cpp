// A page display carries requests to open another program's page to its page, for web
// addresses only, and gives the opener back when it ends.
#include "platform/ui/page_opening.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/ui_thread.h"
#include "platform/ui_web/page_display.h"

namespace nx::ui::web {
namespace {

// An address must begin as a web address and also hold no quote or angle bracket like those in the
// fifth case, which would end the JSON string early.
TEST(PageOpeningTest, OnlyWebAddressesBecomeAMessageToThePage) {
  struct Case {
    const char* address;
    bool opened;
  };
  for (const Case& c : {Case{"http://127.0.0.1:40123/", true}, Case{"https://127.0.0.1:8443/", true},
                        Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                        Case{"http://127.0.0.1/\"><script>", false}, Case{"", false}}) {
    SCOPED_TRACE(c.address);
    const std::optional<std::string> message = PageOpeningMessage(c.address);
    EXPECT_EQ(message.has_value(), c.opened);
    if (message) {
      // The address appears in the message unchanged, without escapes.
      EXPECT_EQ(*message, std::string(R"({"type":"open","address":")") + c.address + "\"}");
    }
  }
}

TEST(PageOpeningTest, ADisplayTakesTheRequestsWhileItLives) {
  ASSERT_TRUE(RegisterUiThread());
  // The recorder is made before the display, so it is the opener that the display replaces and
  // later gives back.
  PageOpeningRecorder recorder;
  {
    WebSettings settings;
    // Port 0 lets the system choose a free port, so the test cannot collide with another server.
    settings.port = 0;
    settings.pageFolder = std::filesystem::temp_directory_path();
    PageDisplay display(settings, nullptr, [](std::string_view) {});
    // Start returns an empty string on success and the problem otherwise.
    ASSERT_EQ(display.Start(), "");
    EXPECT_TRUE(OpenPageInNewTab("http://127.0.0.1:40123/"));
    EXPECT_FALSE(OpenPageInNewTab("javascript:alert(1)"));
  }
  EXPECT_TRUE(OpenPageInNewTab("http://127.0.0.1:40124/"));
  // The first address went to the display and the script address was refused, so the recorder
  // holds just the request made after the inner block ended.
  EXPECT_EQ(recorder.Addresses(), std::vector<std::string>{"http://127.0.0.1:40124/"});
}

}  // namespace
}  // namespace nx::ui::web
