/*
 * Puts raw message texts into a MessageStore and reads single tags back through ReadStoredValue,
 * checking the result code as well as the value. Tag() turns a tag name into the StoredTag that
 * the reader takes, and View() lends a string's bytes to Store(). No revision is passed along, so
 * the last-result cases choose the field layout by data length: 211, 101 or 365 bytes. Each test
 * has its own store, and a later Store() to the same slot and entry replaces what earlier reads
 * saw.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/stored_values.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/weather_host_tools/drv_torque_tcp/field_layouts.h"

namespace nx::torque {
namespace {

// Borrows the bytes without copying. A temporary argument lives until the end of the full Store()
// statement, so the span must not be kept beyond it.
std::span<const std::uint8_t> View(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The name must be a known tag, since the lookup is dereferenced unchecked. Prefix -1 reads entry
// 0.
StoredTag Tag(std::string_view name, int number = -1, bool array = false) {
  const std::size_t tag = *FindTag(name);
  return {tag, -1, number, array, kTagTable[tag].dataType};
}

// A last tightening result of revision 1 (211 bytes) with the torque 15.30.
std::string LastResultRevision1() {
  // Both replacements are as long as the text they overwrite, which keeps the size at 211; another
  // size would select another layout.
  std::string data(211, '0');
  data.replace(120, 6, "001530");
  data.replace(156, 19, "2026-12-30:23:10:00");
  return data;
}

TEST(TorqueStoredValues, LastTighteningResultByRevision) {
  MessageStore store;
  store.Store(StoreSlot::LastResult, 0, View(LastResultRevision1()));
  const TagRead torque = ReadStoredValue(store, Tag("LTR_TORQUE_VALUE"));
  ASSERT_EQ(torque.result, StoreRead::Value);
  EXPECT_FLOAT_EQ(std::get<float>(torque.value), 15.30f);
  EXPECT_EQ(std::get<std::string>(ReadStoredValue(store, Tag("LTR_TIMESTAMP")).value), "2026-12-30:23:10:00");
  EXPECT_EQ(ReadStoredValue(store, Tag("LTR_STRATEGY")).result, StoreRead::NoData);
  EXPECT_TRUE(std::get<bool>(ReadStoredValue(store, Tag("LTR_NEWDATA")).value));
  store.ClearNewData(StoreSlot::LastResult, 0);
  EXPECT_FALSE(std::get<bool>(ReadStoredValue(store, Tag("LTR_NEWDATA")).value));

  std::string any(101, '0');
  store.Store(StoreSlot::LastResult, 0, View(any));
  EXPECT_EQ(ReadStoredValue(store, Tag("LTR_CELL_ID")).result, StoreRead::NoData);
  EXPECT_EQ(ReadStoredValue(store, Tag("LTR_TORQUE_VALUE")).result, StoreRead::Value);

  // In this layout the status field holds 8, which is bit 3 alone. Status numbers therefore count
  // from zero: 3 reads true and 2 reads false.
  std::string revision2(365, '0');
  revision2.replace(127, 10, "0000000008");
  store.Store(StoreSlot::LastResult, 0, View(revision2));
  EXPECT_TRUE(std::get<bool>(ReadStoredValue(store, Tag("LTR_TERR_STATUS", 3)).value));
  EXPECT_FALSE(std::get<bool>(ReadStoredValue(store, Tag("LTR_TERR_STATUS", 2)).value));
  EXPECT_EQ(ReadStoredValue(store, Tag("LTR_PSET_NAME")).result, StoreRead::NoData) << "a field of revision 3";
  revision2.replace(163, 6, "00x530");
  store.Store(StoreSlot::LastResult, 0, View(revision2));
  EXPECT_EQ(ReadStoredValue(store, Tag("LTR_TORQUE_VALUE")).result, StoreRead::NotNumeric);
}

TEST(TorqueStoredValues, ParameterSetIds) {
  MessageStore store;
  EXPECT_EQ(ReadStoredValue(store, Tag("PSN_COUNT")).result, StoreRead::NoData);
  // Three digits of count, then three per id: 002, 001, 007. Ids are numbered from one, so number
  // 2 is 7 and number 3 lies past the count.
  store.Store(StoreSlot::ParameterSetIds, 0, View("002001007"));
  EXPECT_EQ(std::get<std::uint64_t>(ReadStoredValue(store, Tag("PSN_COUNT")).value), 2u);
  EXPECT_EQ(std::get<std::uint64_t>(ReadStoredValue(store, Tag("PSN_ID", 2)).value), 7u);
  EXPECT_EQ(ReadStoredValue(store, Tag("PSN_ID", 3)).result, StoreRead::NoData);
  // For an array the number is the element count: five are asked for, two are stored, and zeros
  // fill the rest.
  StoredTag array = Tag("PSN_ID", 5, true);
  EXPECT_EQ(std::get<std::vector<std::uint16_t>>(ReadStoredValue(store, array).value),
            (std::vector<std::uint16_t>{1, 7, 0, 0, 0}));
  store.Store(StoreSlot::ParameterSetIds, 0, View("000"));
  EXPECT_EQ(std::get<std::vector<std::uint16_t>>(ReadStoredValue(store, array).value),
            (std::vector<std::uint16_t>(5, 0)));
  store.Store(StoreSlot::ParameterSetIds, 0, View("0010x1"));
  EXPECT_EQ(ReadStoredValue(store, array).result, StoreRead::ArrayNotNumeric);
}

TEST(TorqueStoredValues, OtherMessagesByLength) {
  MessageStore store;
  store.Store(StoreSlot::Vin, 0, View("ABC   "));
  EXPECT_EQ(std::get<std::string>(ReadStoredValue(store, Tag("VIN_VIN")).value), "ABC");
  EXPECT_EQ(ReadStoredValue(store, Tag("VIN_VIN2")).result, StoreRead::NoData);

  std::string identifiers(128, '0');
  // Entries are 32 bytes long, so entry 2 starts at 32. Its text begins at 7 within the entry and
  // runs to the entry's end, zeros included.
  identifiers.replace(32 + 7, 6, "SERIAL");
  identifiers.replace(32 + 3, 2, "01");
  store.Store(StoreSlot::Identifiers, 0, View(identifiers));
  EXPECT_EQ(std::get<std::string>(ReadStoredValue(store, Tag("MID_ID", 2)).value), "SERIAL0000000000000000000");
  EXPECT_TRUE(std::get<bool>(ReadStoredValue(store, Tag("MID_IN_ORDER", 2)).value));
  EXPECT_FALSE(std::get<bool>(ReadStoredValue(store, Tag("MID_IN_ORDER", 1)).value));

  store.Store(StoreSlot::Alarm, 0, View("01E123021031" + std::string(21, '0')));
  EXPECT_EQ(std::get<std::string>(ReadStoredValue(store, Tag("ALARM_ERROR")).value), "E123");
  EXPECT_EQ(ReadStoredValue(store, Tag("ALARM_STATUS")).result, StoreRead::NoData) << "not in MID 0071";

  store.Store(StoreSlot::Time, 3, View("2026-12-30:23:10:00"));
  EXPECT_EQ(ReadStoredValue(store, Tag("TIME")).result, StoreRead::NoData) << "entry 3 is not entry 0";
  StoredTag prefixed = Tag("TIME");
  prefixed.prefix = 3;
  EXPECT_EQ(ReadStoredValue(store, prefixed).result, StoreRead::Value);
}

TEST(TorqueStoredValues, ResettingTheTighteningIdZeroesItsField) {
  MessageStore store;
  const auto field = TighteningIdField(211);
  ASSERT_TRUE(field);
  // With nothing stored there is no field to overwrite, and the call reports false.
  EXPECT_FALSE(store.ZeroField(StoreSlot::LastResult, 0, field->offset, field->width));
  std::string data = LastResultRevision1();
  data.replace(201, 10, "0000004711");
  store.Store(StoreSlot::LastResult, 0, View(data));
  EXPECT_EQ(std::get<std::uint64_t>(ReadStoredValue(store, Tag("LTR_ID")).value), 4711u);
  EXPECT_TRUE(store.ZeroField(StoreSlot::LastResult, 0, field->offset, field->width));
  EXPECT_EQ(std::get<std::uint64_t>(ReadStoredValue(store, Tag("LTR_ID")).value), 0u);
  // The offset depends on the length: the id ends the data at 101 bytes (91 + 10) but lies inside
  // it at 365. A length of no known layout, such as 212, yields no field.
  EXPECT_EQ(TighteningIdField(365)->offset, 283u);
  EXPECT_EQ(TighteningIdField(101)->offset, 91u);
  EXPECT_FALSE(TighteningIdField(212));
}

}  // namespace
}  // namespace nx::torque
