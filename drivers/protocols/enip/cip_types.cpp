#include "drivers/protocols/enip/cip_types.h"

namespace nx::enip {

bool IsElementaryType(std::uint8_t code) { return CipTypeWidth(code) != 0; }

std::size_t CipTypeWidth(std::uint8_t code) {
  switch (static_cast<CipType>(code)) {
    case CipType::Bool:
    case CipType::Sint:
      return 1;
    case CipType::Int:
      return 2;
    case CipType::Dint:
    case CipType::Real:
    case CipType::Dword:
      return 4;
    case CipType::Lint:
    case CipType::Dreal:
      return 8;
  }
  return 0;
}

std::string_view CipTypeName(std::uint8_t code) {
  switch (static_cast<CipType>(code)) {
    case CipType::Bool:
      return "BOOL";
    case CipType::Sint:
      return "SINT";
    case CipType::Int:
      return "INT";
    case CipType::Dint:
      return "DINT";
    case CipType::Lint:
      return "LINT";
    case CipType::Real:
      return "REAL";
    case CipType::Dreal:
      return "DREAL";
    case CipType::Dword:
      break;
  }
  return {};
}

}  // namespace nx::enip
