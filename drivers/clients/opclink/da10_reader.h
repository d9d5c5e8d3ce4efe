// The OPC DA 1.0 streams a server sends to the driver's advise sink, read into records: a
// data stream (a data change, or a read's completion when it carries a transaction ID) and a
// write completion. The bytes come from the server: every offset, string length and array
// count is checked against the bytes there before anything is copied, and no pointer inside a
// value image is ever followed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/com/variant.h"
#include "platform/opc/opc_types.h"

namespace nx::opclink {

// One item of a data stream. An item whose header or value could not be read names no item.
struct Da10Item {
  bool present = false;
  OPCHANDLE clientHandle = 0;
  VARIANT value{};  // owned: cleared by the record
  WORD quality = 0;
  FILETIME timestamp{};
};

struct Da10Data {
  OPCHANDLE clientGroup = 0;
  DWORD transactionId = 0;  // 0: a data change
  std::vector<Da10Item> items;

  Da10Data() = default;
  Da10Data(const Da10Data&) = delete;
  Da10Data& operator=(const Da10Data&) = delete;
  Da10Data(Da10Data&&) = default;
  Da10Data& operator=(Da10Data&& other) noexcept;
  ~Da10Data();
};

struct Da10WriteItem {
  bool present = false;
  OPCHANDLE clientHandle = 0;
  HRESULT error = S_OK;
};

struct Da10Write {
  OPCHANDLE clientGroup = 0;
  DWORD transactionId = 0;
  std::vector<Da10WriteItem> items;
};

// Nothing when the group header is missing. Items that do not fit the bytes are left out.
std::optional<Da10Data> ReadDataStream(std::span<const std::uint8_t> bytes);
std::optional<Da10Write> ReadWriteStream(std::span<const std::uint8_t> bytes);

}  // namespace nx::opclink
