// The help wrapper as the server and the tools load it.
#include <gtest/gtest.h>

#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "wrappers/helpwrap/helpwrap_api.h"

namespace {

TEST(HelpWrapper, LoadsAndAnswersNoHelpToEveryRequest) {
  HMODULE module = LoadLibrary(nx::paths::FromOs(NX_HELPWRAP).c_str());
  ASSERT_NE(module, nullptr);
  const auto htmlHelp = reinterpret_cast<helpwrap::HtmlHelpFunction>(GetProcAddress(module, helpwrap::kHtmlHelpExport));
  ASSERT_NE(htmlHelp, nullptr);
  constexpr UINT kDisplayTopic = 0x0000;
  constexpr UINT kHelpContext = 0x000F;
  constexpr UINT kRefused = 0x7777;
  for (const UINT command : {kDisplayTopic, kHelpContext, kRefused}) {
    EXPECT_EQ(htmlHelp(nullptr, u"nexhost.chm", command, 1001), 0) << command;
  }
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
