// The statistic of one run of a run-gated computed tag: the running mean, the largest or the
// smallest sample since the run started.
#pragma once

#include <memory>

#include "platform/win/types.h"

namespace nx::computed {

class RunStatistic {
 public:
  virtual ~RunStatistic() = default;
  // Takes a good sample; `newRun` starts the statistic over with it. False when the
  // statistic cannot take it (the mean's count is exhausted): the caller reports no result
  // and resets.
  virtual bool Take(double sample, bool newRun) = 0;
  // The statistic of the run so far; false while it holds nothing.
  virtual bool Result(double& value) const = 0;
  virtual void Reset() = 0;
};

std::unique_ptr<RunStatistic> MakeMean();
std::unique_ptr<RunStatistic> MakeMaximum();
std::unique_ptr<RunStatistic> MakeMinimum();

}  // namespace nx::computed
