// What the end-to-end tests of drivers do with the OPC client's items while the server's
// windows are served on the test's thread: wait for a condition, read an item's value as a
// number or a text when its quality is good, and make the variant of a write.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/opc/opc_da.h"
#include "tests/end_to_end/opc_group_client.h"

namespace nx::app::test {

// Pumps the server's windows until `done` or the time is up; done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));

// The item's value read from the cache, as a number (or its text), when its quality is good.
std::optional<double> GoodNumber(OpcGroupClient& client, OPCHANDLE item);
std::optional<std::u16string> GoodText(OpcGroupClient& client, OPCHANDLE item);
// Whether the item comes to read `value` (within 1e-4) with good quality in time.
bool ComesToRead(OpcGroupClient& client, OPCHANDLE item, double value);

// `value` as a variant of `type` (VT_UI2, VT_R4, VT_BOOL, ...); VT_EMPTY when it does not convert.
VARIANT NumberOfType(VARTYPE type, double value);

// A tag of a device read and written through an OPC item: the value it reads first, the
// value written as `type`, and when that write has landed in the device.
struct ReadWriteCase {
  const WCHAR* item;
  double read;
  VARTYPE type;
  double written;
  std::function<bool()> landed;
};

// Adds the cases' items, checks each reads its first value, writes them all, and checks each
// write lands and reads back (a Boolean set reads -1). Failures are the test's, by item.
void ReadWriteAndLand(OpcGroupClient& client, std::span<const ReadWriteCase> cases);

}  // namespace nx::app::test
