/*
 * Maps a client data type to the limits of a C++ type, converted to double; for a type without a
 * range it returns false and leaves the caller's struct untouched.
 */
#include "server/project/engineering_range.h"

#include <limits>

namespace nx::project {

namespace {

template <typename T>
EngineeringRange RangeOf() {
  // For float and double, min() is the smallest positive normal value, so lowest() is needed for
  // the negative limit.
  return {static_cast<double>(std::numeric_limits<T>::lowest()), static_cast<double>(std::numeric_limits<T>::max())};
}

}  // namespace

bool EngineeringRangeOf(DATATYPE type, EngineeringRange& range) {
  switch (type) {
    case DATATYPE_CHAR:
      range = RangeOf<signed char>();
      return true;
    case DATATYPE_BYTE:
      range = RangeOf<unsigned char>();
      return true;
    case DATATYPE_SHORT:
      range = RangeOf<short>();
      return true;
    case DATATYPE_WORD:
    // BCD therefore reports 0 to 65535, not 0 to 9999.
    case DATATYPE_BCD:
      range = RangeOf<unsigned short>();
      return true;
    case DATATYPE_LONG:
      range = RangeOf<int>();
      return true;
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      range = RangeOf<unsigned int>();
      return true;
    case DATATYPE_FLOAT:
      range = RangeOf<float>();
      return true;
    case DATATYPE_DOUBLE:
      range = RangeOf<double>();
      return true;
    default:
      return false;
  }
}

}  // namespace nx::project
