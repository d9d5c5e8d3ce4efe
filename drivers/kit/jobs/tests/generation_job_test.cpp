// The tag generation job on real threads: started from the tick or from another of the
// channel's threads, run on the calling thread, failures, a driver's one job, and a thread the
// system refuses (in a child process whose user may start no more threads).
#include "drivers/kit/jobs/generation_job.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "drivers/kit/jobs/tag_builder.h"

namespace {

using nx::kit::FailedWork;
using nx::kit::GenerationWork;
using nx::kit::JobScope;
using nx::kit::TagBuilder;
using nx::kit::TagGenerationJob;

// No CDevice stands behind these two addresses; the tests only compare them, so nothing in this
// file may dereference them.
CDevice* const kDevice = reinterpret_cast<CDevice*>(0x1000);
CDevice* const kOtherDevice = reinterpret_cast<CDevice*>(0x2000);
const char16_t kFailureText[] = u"Low memory resources.";

// What the server was handed, copied during the hand-over as the server reads it.
struct HandedOver {
  CDevice* device = nullptr;
  bool failed = false;
  std::u16string message;
  std::vector<std::u16string> names;
};

class GenerationJobTest : public ::testing::Test {
 protected:
  // The returned callback captures the fixture, so a job must not outlive the test body that
  // declares it. It appends to handed without a lock, which holds only while hand-overs happen on
  // the thread that calls Poll.
  nx::kit::GenerationHandOver Record() {
    return [this](CTagDatabaseContainer& tags) {
      HandedOver result{tags.GetDevice(), tags.HasFailed(), tags.GetMessageText(), {}};
      for (int i = 0; i < tags.GetCount(); ++i) {
        GeneratedTagEntry entry;
        tags.GetTag(i, entry);
        result.names.emplace_back(static_cast<const WCHAR*>(entry.name));
      }
      handed.push_back(result);
    };
  }

  // Polls as the ticks do until the job hands over (at most two seconds).
  bool PollUntilHandedOver(TagGenerationJob& job) {
    // The deadline is looked at only after a Poll that returned false, so a job that is already
    // finished is handed over on the first pass, without sleeping.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!job.Poll()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<HandedOver> handed;
};

// Both tags ask for the name Level, so a correct hand-over lists Level and Level1. The thread ID
// goes through a raw pointer: its target must live until the work has ended and be read only after
// the hand-over or a join.
GenerationWork TwoTags(std::thread::id* ranOn = nullptr) {
  return [ranOn](CTagDatabaseContainer& tags) {
    if (ranOn != nullptr) *ranOn = std::this_thread::get_id();
    TagBuilder builder(tags);
    builder.Add(u"", u"Level", u"V1", u"", DATATYPE_SHORT, 100, 1);
    builder.Add(u"", u"Level", u"V2", u"", DATATYPE_SHORT, 100, 1);
    return true;
  };
}

TEST_F(GenerationJobTest, StartedJobHandsItsTagsOverOnceOnAPollAfterItsWorkEnded) {
  TagGenerationJob job(Record(), kFailureText);
  // The work blocks on this future until set_value, which makes the checks in between independent
  // of timing: the job is certain to be unfinished. A shared_future can be copied, so the lambda
  // holding it can be copied as well; a plain future would make it move-only.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::thread::id ranOn;
  ASSERT_TRUE(job.Start(kDevice, [released, work = TwoTags(&ranOn)](CTagDatabaseContainer& tags) {
    released.wait();
    return work(tags);
  }));
  EXPECT_TRUE(job.Busy());
  EXPECT_EQ(job.Device(), kDevice);
  // The refused calls name the other device, so the later check for kDevice also shows that they
  // did not overwrite the running job.
  EXPECT_FALSE(job.Start(kOtherDevice, TwoTags())) << "one job at a time";
  EXPECT_FALSE(job.Run(kOtherDevice, TwoTags()));
  EXPECT_FALSE(job.Poll()) << "the work still runs";
  EXPECT_TRUE(handed.empty());

  release.set_value();
  ASSERT_TRUE(PollUntilHandedOver(job));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].device, kDevice);
  EXPECT_FALSE(handed[0].failed);
  EXPECT_EQ(handed[0].names, (std::vector<std::u16string>{u"Level", u"Level1"}));
  EXPECT_NE(ranOn, std::this_thread::get_id()) << "on a thread of its own";
  EXPECT_FALSE(job.Poll()) << "handed over once";
  EXPECT_FALSE(job.Busy());
  EXPECT_EQ(job.Device(), nullptr);
  EXPECT_TRUE(job.Start(kOtherDevice, TwoTags())) << "free again";
  ASSERT_TRUE(PollUntilHandedOver(job));
  EXPECT_EQ(handed.back().device, kOtherDevice);
}

TEST_F(GenerationJobTest, RunHereFromAChannelsOwnThreadIsHandedOverByTheNextTick) {
  TagGenerationJob job(Record(), kFailureText);
  std::thread::id ranOn;
  // A failed ASSERT would only return from the lambda and let the test go on, hence EXPECT inside
  // the thread.
  std::thread worker([&] { EXPECT_TRUE(job.Run(kDevice, TwoTags(&ranOn))); });
  // The ID has to be taken before join, after which get_id returns the ID of no thread.
  const std::thread::id workerId = worker.get_id();
  worker.join();
  EXPECT_EQ(ranOn, workerId) << "run on the calling thread";
  EXPECT_TRUE(handed.empty()) << "not handed over by the thread that ran it";
  // One Poll is enough here, without waiting, because Run returns only after the work has ended.
  EXPECT_TRUE(job.Poll());
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].names.size(), 2u);

  // And a job started from that thread is polled by the tick as well.
  std::thread starter([&] { EXPECT_TRUE(job.Start(kOtherDevice, TwoTags())); });
  starter.join();
  ASSERT_TRUE(PollUntilHandedOver(job));
  EXPECT_EQ(handed.back().device, kOtherDevice);
}

// A job made to keep the tags of a work that threw hands those over with its failure.
TEST_F(GenerationJobTest, AFailedJobHandsOverItsFailureAndNoTags) {
  struct Case {
    const char* name;
    GenerationWork work;
    std::u16string message;
    // Tells a work that threw from one that returned false: only the first kind has its tags kept
    // under kKeepTags.
    bool threw;
  };
  // Each failing work adds a tag first, so an empty name list at the hand-over proves that the tag
  // was dropped, not that none was made.
  const auto addOne = [](CTagDatabaseContainer& tags) {
    TagBuilder(tags).Add(u"", u"Half", u"V1", u"", DATATYPE_SHORT, 100, 1);
  };
  const Case kCases[] = {
      {"the work says it failed",
       [&](CTagDatabaseContainer& tags) {
         addOne(tags);
         tags.SetMessageText(u"Import file not found.");
         return false;
       },
       u"Import file not found.", false},
      {"memory ran out",
       [&](CTagDatabaseContainer& tags) -> bool {
         addOne(tags);
         throw std::bad_alloc();
       },
       kFailureText, true},
      {"anything else thrown",
       [&](CTagDatabaseContainer& tags) -> bool {
         addOne(tags);
         throw std::runtime_error("broken");
       },
       u"", true},
  };
  // Three failures, two ways of running and two policies give twelve jobs, each new, so that no
  // state carries over from the case before.
  for (const FailedWork failed : {FailedWork::kDropTags, FailedWork::kKeepTags}) {
    for (const bool ownThread : {true, false}) {
      for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + (ownThread ? ", own thread" : ", calling thread") +
                     (failed == FailedWork::kKeepTags ? ", keeping tags" : ""));
        handed.clear();
        TagGenerationJob job(Record(), kFailureText, JobScope::kChannel, failed);
        ASSERT_TRUE(ownThread ? job.Start(kDevice, c.work) : job.Run(kDevice, c.work));
        ASSERT_TRUE(PollUntilHandedOver(job));
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0].device, kDevice);
        EXPECT_TRUE(handed[0].failed);
        EXPECT_EQ(handed[0].message, c.message);
        // With kKeepTags, the work that throws bad_alloc hands over Half, while the one that
        // returns false hands over no names under either policy.
        const bool kept = failed == FailedWork::kKeepTags && c.threw;
        EXPECT_EQ(handed[0].names, kept ? std::vector<std::u16string>{u"Half"} : std::vector<std::u16string>{});
      }
    }
  }
}

TEST_F(GenerationJobTest, ADriverWideJobIsTheDriversOnlyOneUntilItHandsOver) {
  TagGenerationJob first(Record(), kFailureText, JobScope::kDriver);
  TagGenerationJob second(Record(), kFailureText, JobScope::kDriver);
  TagGenerationJob channelOnly(Record(), kFailureText);
  // The work is finished when Run returns, but the driver stays taken until first is polled. The
  // refusal below therefore does not depend on thread timing.
  ASSERT_TRUE(first.Run(kDevice, TwoTags()));
  EXPECT_FALSE(second.Start(kOtherDevice, TwoTags())) << "another channel's job is under way";
  EXPECT_FALSE(second.Busy());
  EXPECT_TRUE(channelOnly.Run(kOtherDevice, TwoTags())) << "a channel's own job is not held back";
  EXPECT_TRUE(first.Poll());
  EXPECT_TRUE(second.Start(kOtherDevice, TwoTags()));
  ASSERT_TRUE(PollUntilHandedOver(second));
  EXPECT_TRUE(channelOnly.Poll());
  // One hand-over each from first, second and channelOnly; the refused Start of second added none.
  EXPECT_EQ(handed.size(), 3u);

  {
    // The block ends without a Poll, so it is the destructor that has to give the driver back.
    TagGenerationJob dropped(Record(), kFailureText, JobScope::kDriver);
    ASSERT_TRUE(dropped.Run(kDevice, TwoTags()));
  }
  EXPECT_TRUE(first.Run(kDevice, TwoTags())) << "a job destroyed before its hand-over frees the driver";
  EXPECT_TRUE(first.Poll());
}

// In a child process whose user may run no further process or thread, Start is refused no
// thread silently: the failure text reaches the server on the next poll. Exit codes: 0 passed,
// 2 the limit could not be set up (skipped), others a failed check.
TEST_F(GenerationJobTest, AThreadTheSystemRefusesIsHandedOverAsTheFailureText) {
  // The limit and the user change cannot be undone for the test process, so they are made in a
  // child. A failed EXPECT there would not reach the parent's results, which is why the checks
  // become exit codes and the child leaves by _exit, skipping the test framework's own shutdown.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit none{0, 0};
    constexpr uid_t kNobody = 65534;
    // Linux does not apply RLIMIT_NPROC to root, so a root child must also change its user; any
    // other user is bound by the limit at once.
    if (setrlimit(RLIMIT_NPROC, &none) != 0 || (getuid() == 0 && setuid(kNobody) != 0)) _exit(2);
    TagGenerationJob job(Record(), kFailureText);
    bool ran = false;
    // Start still returns true without a thread: the caller learns of the failure through the
    // hand-over, as with a work that failed.
    if (!job.Start(kDevice, [&ran](CTagDatabaseContainer&) { return ran = true; })) _exit(3);
    if (!job.Poll()) _exit(4);
    if (handed.size() != 1 || !handed[0].failed || handed[0].message != kFailureText) _exit(5);
    if (ran || job.Busy()) _exit(6);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Code 2 has to be handled before the comparison with 0, or a system that forbids the setup
  // would count as a failure.
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no user without processes to run as";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
