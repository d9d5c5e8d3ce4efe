#include "platform/ui_web/sessions.h"

#include <gtest/gtest.h>

namespace nx::ui::web {
namespace {

class SessionsTest : public ::testing::Test {
 protected:
  std::chrono::steady_clock::time_point now_{};
  Sessions sessions_{std::chrono::seconds(60), [this] { return now_; }};
};

TEST_F(SessionsTest, TokensAreRandomAndExpireUnlessUsed) {
  const std::string first = sessions_.Open();
  const std::string second = sessions_.Open();
  EXPECT_EQ(first.size(), 64u);
  EXPECT_NE(first, second);
  EXPECT_FALSE(sessions_.Use("guess"));

  now_ += std::chrono::seconds(50);
  EXPECT_TRUE(sessions_.Use(first));  // lives on for another minute
  now_ += std::chrono::seconds(50);
  EXPECT_TRUE(sessions_.Use(first));
  EXPECT_FALSE(sessions_.Use(second));
  sessions_.Close(first);
  EXPECT_FALSE(sessions_.Use(first));
}

TEST_F(SessionsTest, OneSessionEditsUntilItEndsOrExpires) {
  const std::string first = sessions_.Open();
  const std::string second = sessions_.Open();
  EXPECT_TRUE(sessions_.ClaimEditing(first));
  EXPECT_TRUE(sessions_.ClaimEditing(first));
  EXPECT_FALSE(sessions_.ClaimEditing(second));
  EXPECT_FALSE(sessions_.ClaimEditing("guess"));

  sessions_.ReleaseEditing(first);
  EXPECT_TRUE(sessions_.ClaimEditing(second));

  now_ += std::chrono::seconds(30);
  sessions_.Use(first);
  now_ += std::chrono::seconds(40);  // the editor expired, the other one did not
  EXPECT_TRUE(sessions_.ClaimEditing(first));
}

}  // namespace
}  // namespace nx::ui::web
