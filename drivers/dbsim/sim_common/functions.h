// The simulator's value function items: values that change by themselves at their own rate.
// Every item is a record of the driver's function table, named by its key (the device's full
// name, "-" and the tag's address), so that all tags with the same function text on one
// device share it. The table's update thread steps each item every 10 ms; an item updates
// its value when its countdown from the rate runs out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/tables/table_obj.h"
#include "drivers/dbsim/sim_common/runtime_random.h"
#include "drivers/dbsim/sim_common/sim_address.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CVariantValue;

namespace nx::dbsim {

// Record type of the function items in their table.
inline constexpr short kRecordSimFunction = 100;

class CSimFunction : public CTableObj {
 public:
  CSimFunction(const WCHAR* key, std::int32_t rate);

  // One step of `elapsedMs`: the countdown goes down by it; once it reaches 0 it starts again
  // at the rate (the overshoot is dropped) and the value updates.
  void Elapse(DWORD elapsedMs);
  // The current value into `value`; false when there is none.
  virtual bool GetValue(CVariantValue& value) const = 0;

 protected:
  virtual void Update(DWORD elapsedMs) = 0;

 private:
  const std::int32_t m_rate;
  std::int64_t m_countdown;
};

// RANDOM (rate, low, high): low plus a random whole number below the range, plus a random
// fraction 1/m, never above high.
class CSimRandom final : public CSimFunction {
 public:
  CSimRandom(const WCHAR* key, const SimFunctionParams& params, CRuntimeRandom& random);
  bool GetValue(CVariantValue& value) const override;

 private:
  void Update(DWORD elapsedMs) override;

  CRuntimeRandom& m_random;
  const double m_low;
  const double m_high;
  const double m_range;
  double m_value;
};

// RAMP (rate, start, end, increment): climbs or falls by the increment and wraps.
class CSimRamp final : public CSimFunction {
 public:
  CSimRamp(const WCHAR* key, const SimFunctionParams& params);
  bool GetValue(CVariantValue& value) const override;

 private:
  void Update(DWORD elapsedMs) override;

  const double m_start;
  const double m_end;
  const double m_increment;
  double m_value;
};

// SINE (rate, low, high, frequency, phase): a sine wave between the limits whose time
// advances by the step's 10 ms at each update.
class CSimSine final : public CSimFunction {
 public:
  CSimSine(const WCHAR* key, const SimFunctionParams& params);
  bool GetValue(CVariantValue& value) const override;

 private:
  void Update(DWORD elapsedMs) override;
  double ValueAt(std::uint32_t timeMs) const;

  const double m_amplitude;
  const double m_offset;
  const double m_frequency;
  const std::int32_t m_phase;
  std::uint32_t m_timeMs = 0;
  double m_value;
};

// USER (rate, value, ...): the values in turn, as text. An empty list shows an empty text.
class CSimUser final : public CSimFunction {
 public:
  CSimUser(const WCHAR* key, const SimFunctionParams& params);
  bool GetValue(CVariantValue& value) const override;

 private:
  void Update(DWORD elapsedMs) override;

  std::vector<CString> m_values;  // "\," already turned into ","
  std::size_t m_index = 0;
};

// The item of the address's kind; null for an address that is no function.
std::unique_ptr<CSimFunction> CreateSimFunction(const WCHAR* key, const SimFunctionParams& params,
                                                CRuntimeRandom& random);

}  // namespace nx::dbsim
