// The pseudo-random generator of the C runtime the system was written for: numbers from 0
// to 32767, and a new generator starts as if seeded with 1, so every driver start draws the
// same sequence (41, 18467, 6334, ...).
#pragma once

#include <cstdint>

namespace nx::dbsim {

class CRuntimeRandom {
 public:
  int Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }

 private:
  std::uint32_t m_state = 1;
};

}  // namespace nx::dbsim
