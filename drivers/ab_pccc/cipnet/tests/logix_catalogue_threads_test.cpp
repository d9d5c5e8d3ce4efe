// Two channels that start an import at the same moment: both get the one catalogue, whole.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "drivers/ab_pccc/cipnet/generation/logix_catalogue.h"

namespace nx::cipnet {
namespace {

TEST(LogixCatalogueThreads, TwoImportsAtOnceBuildItOnce) {
  std::latch start(2);
  const StructCatalogue* seen[2] = {};
  std::size_t timerMembers[2] = {};
  auto import = [&](int i) {
    start.arrive_and_wait();
    seen[i] = &ImportCatalogue();
    timerMembers[i] = seen[i]->Find(u"TIMER")->MemberCount();
  };
  std::thread first(import, 0);
  std::thread second(import, 1);
  first.join();
  second.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(BuiltCatalogue(), seen[0]);
  EXPECT_EQ(timerMembers[0], 5u);
  EXPECT_EQ(timerMembers[1], 5u);
}

}  // namespace
}  // namespace nx::cipnet
