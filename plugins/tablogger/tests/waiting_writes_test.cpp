// The writes a log group keeps until they are written: batches of whole writes in order, a
// batch that failed back in front, and the bound that drops the oldest while the connection
// is down.
#include "plugins/tablogger/runtime/waiting_writes.h"

#include <gtest/gtest.h>

namespace nx::tablogger {
namespace {

// A write of `rows` rows, each holding the write's number in its one column.
WaitingWrite Write(int number, size_t rows) {
  WaitingWrite write;
  for (size_t row = 0; row < rows; ++row) {
    WaitingRow waiting;
    waiting.row.columns = {0};
    waiting.row.values = {nx::odbc::Parameter::OfInteger(number)};
    write.rows.push_back(std::move(waiting));
  }
  return write;
}

// The numbers of the writes, in order.
std::vector<int64_t> Numbers(const std::vector<WaitingWrite>& writes) {
  std::vector<int64_t> numbers;
  for (const WaitingWrite& write : writes) numbers.push_back(write.rows.front().row.values.front().integer);
  return numbers;
}

TEST(WaitingWritesTest, BatchesTakeWholeWritesInOrderUpToTheLimit) {
  struct Case {
    const char* name;
    std::vector<size_t> writes;  // rows of each write
    std::vector<std::vector<int64_t>> batches;
  };
  const Case cases[] = {
      {"one row a write", {1, 1, 1, 1, 1}, {{0, 1, 2, 3}, {4}}},
      {"a write that reaches the limit ends the batch", {3, 1, 2}, {{0, 1}, {2}}},
      {"a write above the limit is a batch of its own", {1, 9, 1}, {{0, 1}, {2}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    WaitingWrites waiting(4);
    size_t rows = 0;
    for (size_t number = 0; number < test.writes.size(); ++number) {
      waiting.Push(Write(static_cast<int>(number), test.writes[number]));
      rows += test.writes[number];
    }
    EXPECT_EQ(waiting.Rows(), rows);
    for (const auto& expected : test.batches) {
      const std::vector<WaitingWrite> batch = waiting.TakeBatch();
      EXPECT_EQ(Numbers(batch), expected);
      rows -= RowCount(batch);
      EXPECT_EQ(waiting.Rows(), rows);
    }
    EXPECT_TRUE(waiting.Empty());
  }
}

TEST(WaitingWritesTest, ABatchPutBackIsTakenFirstAgainInItsOrder) {
  WaitingWrites waiting(2);
  for (int number = 0; number < 4; ++number) waiting.Push(Write(number, 1));
  std::vector<WaitingWrite> batch = waiting.TakeBatch();
  waiting.Push(Write(4, 1));
  waiting.PutBack(std::move(batch));
  EXPECT_EQ(waiting.Rows(), 5u);
  EXPECT_EQ(Numbers(waiting.TakeAll()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(waiting.Rows(), 0u);
}

TEST(WaitingWritesTest, TrimDropsTheOldestWritesAndKeepsTheNewestWhole) {
  WaitingWrites waiting(5);
  for (int number = 0; number < 4; ++number) waiting.Push(Write(number, 2));
  EXPECT_TRUE(waiting.Full());
  const std::vector<WaitingWrite> dropped = waiting.Trim();
  EXPECT_EQ(Numbers(dropped), (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(waiting.Rows(), 4u);
  EXPECT_FALSE(waiting.Full());
  EXPECT_TRUE(waiting.Trim().empty()) << "within the limit nothing goes";

  // A write larger than the limit stays, alone.
  waiting.Push(Write(4, 7));
  EXPECT_EQ(Numbers(waiting.Trim()), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(Numbers(waiting.TakeAll()), (std::vector<int64_t>{4}));
}

}  // namespace
}  // namespace nx::tablogger
