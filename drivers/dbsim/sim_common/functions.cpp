/*
 * Computes the changing values behind the function addresses. Elapse counts an item's rate down
 * and calls the Update of its class, which stores the next value; GetValue only reports the stored
 * one, so reading never advances an item. The items hold no lock of their own and rely on the
 * table's lock.
 */
#include "drivers/dbsim/sim_common/functions.h"

#include <cmath>
#include <limits>

#include "drivers/dbsim/sim_common/register_values.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::dbsim {
namespace {

// The constants of the sine as the system has them (3.14159 based).
constexpr double kTwoPi = 6.28318;
// 3.14159 / 180, the same pi as in kTwoPi.
constexpr double kRadiansPerDegree = 0.01745327777777778;
constexpr double kSecondsPerMs = 0.001;

bool FitsInt32(double value) {
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

CSimFunction::CSimFunction(const WCHAR* key, std::int32_t rate)
    : CTableObj(kRecordSimFunction, false, 0), m_rate(rate), m_countdown(rate) {
  SetName(key);
}

void CSimFunction::Elapse(DWORD elapsedMs) {
  // With a rate of 25 and steps of 10 the countdown runs 15, 5, -5, so the value updates after 30
  // ms and the count restarts at 25.
  m_countdown -= elapsedMs;
  if (m_countdown > 0) return;
  m_countdown = m_rate;
  Update(elapsedMs);
}

CSimRandom::CSimRandom(const WCHAR* key, const SimFunctionParams& params, CRuntimeRandom& random)
    : CSimFunction(key, params.rate),
      m_random(random),
      m_low(params.low),
      m_high(params.high),
      m_range(params.high - params.low + 1),
      m_value(params.low) {}

void CSimRandom::Update(DWORD) {
  const int drawn = m_random.Next();
  // A range too large for int gives 0, which also keeps it away from the cast and the modulo; the
  // draw is then added whole.
  const int whole = FitsInt32(m_range) ? static_cast<int>(m_range) : 0;
  // For limits 0 and 10 the range is 11: a draw of 25 gives 3, and a second draw of 13 gives the
  // fraction 1/4, so 3.25.
  m_value = whole > 0 ? m_low + drawn % whole : m_low + drawn;
  const int fraction = m_random.Next() % 9;
  if (fraction != 0) m_value += 1.0 / fraction;
  if (m_value > m_high) m_value = m_high;
}

bool CSimRandom::GetValue(CVariantValue& value) const {
  value.SetDouble(m_value);
  return true;
}

CSimRamp::CSimRamp(const WCHAR* key, const SimFunctionParams& params)
    : CSimFunction(key, params.rate),
      m_start(params.low),
      m_end(params.high),
      m_increment(params.increment),
      m_value(params.low) {}

void CSimRamp::Update(DWORD) {
  // From 0 to 10 by 3 the values are 0, 3, 6, 9, then 0 again, as 12 is past the end. By -3 they
  // are 0, 10, 7, 4, 1, 10.
  m_value += m_increment;
  if (m_value > m_end) {
    m_value = m_start;
  } else if (m_value < m_start) {
    m_value = m_end;
  }
}

bool CSimRamp::GetValue(CVariantValue& value) const {
  value.SetDouble(m_value);
  return true;
}

CSimSine::CSimSine(const WCHAR* key, const SimFunctionParams& params)
    : CSimFunction(key, params.rate),
      m_amplitude((params.high - params.low) * 0.5),
      m_offset((params.high - params.low) * 0.5 + params.low),
      m_frequency(params.frequency),
      m_phase(params.phase),
      m_value(m_offset + m_amplitude * std::sin(params.phase * kRadiansPerDegree)) {}

double CSimSine::ValueAt(std::uint32_t timeMs) const {
  // Limits 0 and 10 give amplitude 5 and offset 5; at 1 Hz and phase 0 the wave peaks near 10 at
  // 250 ms.
  return std::sin(timeMs * kSecondsPerMs * m_frequency * kTwoPi + m_phase * kRadiansPerDegree) * m_amplitude + m_offset;
}

void CSimSine::Update(DWORD elapsedMs) {
  m_timeMs += elapsedMs;
  m_value = ValueAt(m_timeMs);
}

bool CSimSine::GetValue(CVariantValue& value) const {
  value.SetDouble(m_value);
  return true;
}

CSimUser::CSimUser(const WCHAR* key, const SimFunctionParams& params) : CSimFunction(key, params.rate) {
  m_values.reserve(params.userValues.size());
  for (CString text : params.userValues) {
    text.Replace(u"\\,", u",");
    m_values.push_back(text);
  }
}

// An empty list keeps index 0, and GetValue tests for that case before it indexes.
void CSimUser::Update(DWORD) { m_index = m_index + 1 < m_values.size() ? m_index + 1 : 0; }

bool CSimUser::GetValue(CVariantValue& value) const {
  if (m_values.empty()) {
    value.SetStringA("");
    return true;
  }
  ReadStringValue(m_values[m_index], value);
  return true;
}

std::unique_ptr<CSimFunction> CreateSimFunction(const WCHAR* key, const SimFunctionParams& params,
                                                CRuntimeRandom& random) {
  switch (params.kind) {
    case kFunctionRandom:
      return std::make_unique<CSimRandom>(key, params, random);
    case kFunctionRamp:
      return std::make_unique<CSimRamp>(key, params);
    case kFunctionSine:
      return std::make_unique<CSimSine>(key, params);
    case kFunctionUser:
      return std::make_unique<CSimUser>(key, params);
    case kFunctionNone:
      break;
  }
  return nullptr;
}

}  // namespace nx::dbsim
