/*
 * Accumulates the samples of one run behind the RunStatistic interface, either as sum and count or
 * as the one preferred sample held so far. Take with newRun discards what earlier samples left,
 * and Result fails until a sample has been taken.
 */
#include "server/computed/run_statistic.h"

#include <functional>
#include <limits>
#include <optional>

namespace nx::computed {
namespace {

class Mean final : public RunStatistic {
 public:
  bool Take(double sample, bool newRun) override {
    if (newRun || m_count == 0) {
      m_count = 0;
      m_sum = sample;
    } else {
      m_sum += sample;
    }
    // The sum already includes this sample but the count does not, so the two disagree until Reset
    // or a new run.
    if (m_count == std::numeric_limits<DWORD>::max()) return false;
    ++m_count;
    return true;
  }
  bool Result(double& value) const override {
    if (m_count == 0) return false;
    value = m_sum / static_cast<double>(m_count);
    return true;
  }
  void Reset() override {
    m_count = 0;
    m_sum = 0;
  }

 private:
  double m_sum = 0;
  DWORD m_count = 0;
};

// Keeps the sample that `better` prefers over the one held.
template <typename Better>
class Extreme final : public RunStatistic {
 public:
  bool Take(double sample, bool newRun) override {
    // The comparison is strict: a sample equal to the held one changes nothing.
    if (newRun || !m_extreme || Better{}(sample, *m_extreme)) m_extreme = sample;
    return true;
  }
  bool Result(double& value) const override {
    if (!m_extreme) return false;
    value = *m_extreme;
    return true;
  }
  void Reset() override { m_extreme.reset(); }

 private:
  std::optional<double> m_extreme;
};

}  // namespace

std::unique_ptr<RunStatistic> MakeMean() { return std::make_unique<Mean>(); }
std::unique_ptr<RunStatistic> MakeMaximum() { return std::make_unique<Extreme<std::greater<double>>>(); }
std::unique_ptr<RunStatistic> MakeMinimum() { return std::make_unique<Extreme<std::less<double>>>(); }

}  // namespace nx::computed
