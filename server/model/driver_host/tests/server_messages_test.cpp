#include "server/model/driver_host/server_messages.h"

#include <gtest/gtest.h>

#include "platform/resources/string_table.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/tests/host_test_support.h"

namespace nx::model::host::test {
namespace {

TEST(ServerMessages, TheIdRangeChoosesTheEventTypeAndTheIcon) {
  struct Case {
    UINT id;
    int eventType;
    UINT icon;
  };
  const Case cases[] = {{999, kEventInformation, MB_ICONINFORMATION},
                        {1000, kEventError, MB_ICONHAND},
                        {1999, kEventError, MB_ICONHAND},
                        {2000, kEventWarning, MB_ICONEXCLAMATION},
                        {2500, kEventWarning, MB_ICONEXCLAMATION},
                        {3000, kEventInformation, MB_ICONINFORMATION},
                        {4100, kEventFourth, MB_ICONINFORMATION},
                        {5000, kEventInformation, MB_ICONINFORMATION}};
  for (const Case& c : cases) {
    EXPECT_EQ(EventTypeOfMessage(c.id), c.eventType) << c.id;
    nx::ui::ScriptedMessageBoxes boxes;
    MessageBoxById(c.id);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].style, MB_OK | c.icon) << c.id;
  }
}

TEST(ServerMessages, MissingTextsLogEmptyAndShowThePlaceholder) {
  TestServices services;
  nx::ui::ScriptedMessageBoxes boxes;
  LogEventById(4100, u"unused");
  MessageBoxById(4100);
  EXPECT_EQ(services.eventLog.Take(), (std::vector<LoggedEvent>{LoggedEvent{kEventFourth, u"", u""}}));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, nx::resources::MissingTextPlaceholder(4100));
}

TEST(ServerMessages, TextsAreFormattedWithTheirArgumentsAndCut) {
  TestServices services;
  LogEventById(kMsgDriverLoaded, u"Alpha");
  const std::u16string longName(5000, u'n');
  LogEventById(kMsgDriverLoaded, longName.c_str());
  LogDriverEvent(kEventError, u"%d raw", u"Source");
  const std::vector<LoggedEvent> events = services.eventLog.Take();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], ServerEvent(kMsgDriverLoaded, u"Alpha"));
  EXPECT_NE(events[0].text.find(u"Alpha"), std::u16string::npos);
  EXPECT_EQ(events[1].text.size(), 4095u);
  EXPECT_EQ(events[2], (LoggedEvent{kEventError, u"%d raw", u"Source"}));
}

}  // namespace
}  // namespace nx::model::host::test
