// The UDC models the driver serves, by index.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace nx::udc {

enum class UdcModel : std::uint8_t { Udc2500 = 0, Udc3200 = 1, Udc3500 = 2 };

inline constexpr std::array<const WCHAR*, 3> kModelNames{u"UDC2500", u"UDC3200", u"UDC3500"};

// The model of the name, case ignored; nothing for another name.
std::optional<UdcModel> FindModel(const WCHAR* name);
std::optional<UdcModel> ModelAt(int index);

// The coils a read of the table asks for, from coil 0.
std::uint16_t CoilReadCount(UdcModel model, bool outputCoils);

}  // namespace nx::udc
