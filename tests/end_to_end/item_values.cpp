/*
 * Lets a test wait for values while the server's windows need this same thread to be served.
 * PumpUntil is the base: it alternates between pumping messages and testing a condition, and the
 * value checks are conditions passed to it. The readers share GoodValue, which treats a failed
 * read, a failed conversion and a quality that is not good alike, as no value, so a waiting caller
 * simply tries again.
 */
#include "tests/end_to_end/item_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "platform/com/variant.h"
#include "platform/text/utf.h"
#include "platform/ui/message_pump.h"

namespace nx::app::test {
namespace {

// The item's value from the cache converted to `type`, when its quality is good.
std::optional<VARIANT> GoodValue(OpcGroupClient& client, OPCHANDLE item, VARTYPE type) {
  OPCITEMSTATE state{};
  if (FAILED(client.Read(item, OPC_DS_CACHE, &state))) return std::nullopt;
  VARIANT converted{};
  const bool ok = VariantChangeType(&converted, &state.vDataValue, 0, type) == S_OK;
  // The value read is released on every path from here, converted or not; the converted copy is
  // separate.
  VariantClear(&state.vDataValue);
  // The mask drops the substatus and limit bits, so a good quality with a substatus still counts
  // as good.
  if (!ok || (state.wQuality & OPC_QUALITY_MASK) != OPC_QUALITY_GOOD) {
    VariantClear(&converted);
    return std::nullopt;
  }
  return converted;
}

}  // namespace

// The condition runs many times, so it must bear repeating. Blocking inside it would also hold up
// the server's messages.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
    ui::PumpMessages();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A last look after the time is up catches a condition that came true during the final sleep.
  return done();
}

std::optional<double> GoodNumber(OpcGroupClient& client, OPCHANDLE item) {
  // A VT_R8 variant owns no memory, so it needs no VariantClear, unlike the text below.
  const std::optional<VARIANT> number = GoodValue(client, item, VT_R8);
  if (!number) return std::nullopt;
  return number->dblVal;
}

std::optional<std::u16string> GoodText(OpcGroupClient& client, OPCHANDLE item) {
  std::optional<VARIANT> text = GoodValue(client, item, VT_BSTR);
  if (!text) return std::nullopt;
  // A null BSTR is a valid empty string. The text is copied before VariantClear frees it.
  std::u16string value = text->bstrVal != nullptr ? std::u16string(text->bstrVal) : std::u16string();
  VariantClear(&*text);
  return value;
}

bool ComesToRead(OpcGroupClient& client, OPCHANDLE item, double value) {
  return PumpUntil([&] {
    const std::optional<double> read = GoodNumber(client, item);
    return read && std::abs(*read - value) < 1e-4;
  });
}

VARIANT NumberOfType(VARTYPE type, double value) {
  VARIANT number{};
  number.vt = VT_R8;
  number.dblVal = value;
  VARIANT converted{};
  if (VariantChangeType(&converted, &number, 0, type) != S_OK) converted.vt = VT_EMPTY;
  return converted;
}

void ReadWriteAndLand(OpcGroupClient& client, std::span<const ReadWriteCase> cases) {
  std::vector<OpcGroupClient::Item> ids;
  for (const ReadWriteCase& tag : cases) ids.push_back({tag.item});
  const std::vector<OPCHANDLE> items = client.AddItems(ids);
  // Stops here on a mismatch, because the loops below use one index for both lists.
  ASSERT_EQ(items.size(), cases.size());
  // All first values are checked before anything is written, so no write can disturb another
  // case's starting value.
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_TRUE(ComesToRead(client, items[i], cases[i].read))
        << text::Utf16ToUtf8(cases[i].item) << " reads " << GoodNumber(client, items[i]).value_or(-999);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const VARIANT value = NumberOfType(cases[i].type, cases[i].written);
    EXPECT_EQ(client.Write(items[i], value), S_OK) << text::Utf16ToUtf8(cases[i].item);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_TRUE(PumpUntil(cases[i].landed)) << text::Utf16ToUtf8(cases[i].item) << " written";
    // A Boolean true is VARIANT_TRUE, which converts to -1: a case that writes 1 expects -1 back,
    // while one that writes 0 expects 0.
    const double back = cases[i].type == VT_BOOL && cases[i].written != 0 ? -1 : cases[i].written;
    EXPECT_TRUE(ComesToRead(client, items[i], back)) << text::Utf16ToUtf8(cases[i].item) << " read back";
  }
}

}  // namespace nx::app::test
