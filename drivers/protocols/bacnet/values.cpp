/*
 * Builds BACnet values: every factory starts from a fresh Value of its kind and fills just the
 * member that kind uses, and Reset brings a used Value back to that fresh state.
 */
#include "drivers/protocols/bacnet/values.h"

#include <utility>

namespace nx::bacnet {

// Each member is cleared by hand, so a member added to Value needs a line here; otherwise old
// content survives reuse and a reset Value no longer equals a new one. Empty braces make object
// and device all ones, not zero.
void Value::Reset(Kind k) {
  kind = k;
  boolean = false;
  number = 0;
  integer = 0;
  real = 0;
  dbl = 0;
  octets.clear();
  text.reset();
  bits.clear();
  date = {};
  time = {};
  object = {};
  items.clear();
  choice = -1;
  device = {};
}

Value Value::Boolean(bool v) {
  Value value(Kind::Boolean);
  value.boolean = v;
  return value;
}

Value Value::Unsigned(std::uint32_t v) {
  Value value(Kind::Unsigned);
  value.number = v;
  return value;
}

Value Value::Enumerated(std::uint32_t v) {
  Value value(Kind::Enumerated);
  value.number = v;
  return value;
}

Value Value::Signed(std::int32_t v) {
  Value value(Kind::Signed);
  value.integer = v;
  return value;
}

Value Value::Real(float v) {
  Value value(Kind::Real);
  value.real = v;
  return value;
}

Value Value::Double(double v) {
  Value value(Kind::Double);
  value.dbl = v;
  return value;
}

Value Value::Text(std::string v) {
  Value value(Kind::CharacterString);
  value.text = std::move(v);
  return value;
}

Value Value::Bits(std::vector<bool> v) {
  Value value(Kind::BitString);
  value.bits = std::move(v);
  return value;
}

Value Value::Object(std::uint32_t type, std::uint32_t instance) {
  Value value(Kind::ObjectIdentifier);
  value.object = {type, instance};
  return value;
}

Value Value::DateOf(DateTimeBytes v) {
  Value value(Kind::Date);
  value.date = v;
  return value;
}

Value Value::TimeOf(DateTimeBytes v) {
  Value value(Kind::Time);
  value.time = v;
  return value;
}

}  // namespace nx::bacnet
