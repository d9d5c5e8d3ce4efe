#include "drivers/protocols/modbus/cause.h"

namespace nx::modbus {

std::string_view ToString(Cause cause) {
  switch (cause) {
    case Cause::Ok:
      return "Ok";
    case Cause::Short:
      return "Short";
    case Cause::TooLong:
      return "TooLong";
    case Cause::BadCrc:
      return "BadCrc";
    case Cause::BadLrc:
      return "BadLrc";
    case Cause::BadText:
      return "BadText";
    case Cause::BadProtocol:
      return "BadProtocol";
    case Cause::WrongTransaction:
      return "WrongTransaction";
    case Cause::WrongUnit:
      return "WrongUnit";
    case Cause::WrongFunction:
      return "WrongFunction";
    case Cause::BadCount:
      return "BadCount";
    case Cause::BadEcho:
      return "BadEcho";
    case Cause::Exception:
      return "Exception";
  }
  return "Unknown";
}

}  // namespace nx::modbus
