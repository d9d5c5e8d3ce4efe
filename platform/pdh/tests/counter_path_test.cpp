// Counter paths split into machine, object, parent, instance, index and counter.
#include "platform/pdh/counter_path.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::pdh {
namespace {

// Keeps the low byte of each UTF-16 unit, which is enough for the ASCII texts in the table; the
// result is used only in the failure message.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(PdhCounterPath, SplitsEveryForm) {
  struct Case {
    std::u16string_view text;
    bool valid;
    // Compared only for valid texts, so the rejected cases leave it empty.
    CounterPath parts;
  };
  // Only the first backslash after the object part splits: "/sec" and "(x)" after it belong to the
  // counter, while "Idle/0#1" inside the parentheses gives parent "Idle", instance "0" and index
  // 1. Without a '#' the index is 0. The index 99999999999 has only digits but does not fit in 32
  // bits, and it must be refused rather than wrapped.
  const Case cases[] = {
      {u"\\Memory\\Available Bytes", true, {.object = u"Memory", .counter = u"Available Bytes"}},
      {u"\\\\plant-pc\\Processor(_Total)\\% Processor Time",
       true,
       {.machine = u"plant-pc",
        .object = u"Processor",
        .instance = u"_Total",
        .hasInstance = true,
        .counter = u"% Processor Time"}},
      {u"\\Thread(Idle/0#1)\\Context Switches/sec",
       true,
       {.object = u"Thread",
        .parent = u"Idle",
        .instance = u"0",
        .hasInstance = true,
        .index = 1,
        .counter = u"Context Switches/sec"}},
      {u"\\LogicalDisk(C:)\\Avg. Disk sec/Read (x)",
       true,
       {.object = u"LogicalDisk", .instance = u"C:", .hasInstance = true, .counter = u"Avg. Disk sec/Read (x)"}},
      {u"Memory\\Available Bytes", false, {}},
      {u"\\Memory\\", false, {}},
      {u"\\Memory", false, {}},
      {u"\\\\\\Memory\\x", false, {}},
      {u"\\\\pc", false, {}},
      {u"\\Processor()\\x", false, {}},
      {u"\\Processor(a\\x", false, {}},
      {u"\\Processor(a)b\\x", false, {}},
      {u"\\Process(a#)\\x", false, {}},
      {u"\\Process(a#1b)\\x", false, {}},
      {u"\\Process(a#99999999999)\\x", false, {}},
      {u"\\Thread(/0)\\x", false, {}},
      {u"\\Thread(a/)\\x", false, {}},
      {u"\\(a)\\x", false, {}},
      {u"\\a\\b\\c", false, {}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseCounterPath(c.text);
    // An ASSERT ends the whole test at the first wrong verdict, so later cases do not run; the
    // text in the message tells which case it was.
    ASSERT_EQ(parsed.has_value(), c.valid) << Narrow(c.text);
    if (!parsed) continue;
    EXPECT_EQ(parsed->machine, c.parts.machine);
    EXPECT_EQ(parsed->object, c.parts.object);
    EXPECT_EQ(parsed->parent, c.parts.parent);
    EXPECT_EQ(parsed->instance, c.parts.instance);
    EXPECT_EQ(parsed->hasInstance, c.parts.hasInstance);
    EXPECT_EQ(parsed->index, c.parts.index);
    EXPECT_EQ(parsed->counter, c.parts.counter);
  }
}

}  // namespace
}  // namespace nx::pdh
