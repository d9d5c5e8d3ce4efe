// The FINS serial drivers' request-size setting: the bytes a read asks for, at most the
// driver's largest. The binary record holds it as its word, XML projects as the optional
// element "RequestSize" (the default when absent); the device summary shows it with the
// driver's own text.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/settings_schema.h"

namespace nx::omron {

template <class S>
constexpr kit::Field<S> RequestSizeField(std::uint16_t S::*member, std::uint16_t largest, UINT summaryText) {
  return kit::Member(member)
      .InRecord(kit::RecordKind::Word, 0)
      .InXml(kit::XmlKind::Number, nullptr, u"RequestSize")
      .AtMost(largest)
      .WhenAbsent(kit::Absent::Default, kit::Absent::Default)
      .Format(summaryText);
}

}  // namespace nx::omron
