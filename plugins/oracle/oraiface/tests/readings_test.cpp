// The text readings of one value: scalars through the OLE conversion, arrays element by
// element with their indexes in the tag code, and the texts that stand for what cannot be
// converted.
#include "plugins/oracle/oraiface/readings.h"

#include <gtest/gtest.h>

#include "plugins/oracle/oraiface/tests/layer_support.h"

namespace nx::oraiface::test {
namespace {

// VariantCopy duplicates strings and arrays, so the caller may clear its value straight away. The
// item is only pointed to and must outlive the entry. Quality and time are fixed values that the
// tests can look for in the result.
__internal_vextValueEntry EntryOf(__internal_vextItem& item, const VARIANT& value) {
  __internal_vextValueEntry entry;
  entry.item = &item;
  VariantCopy(&entry.value, &value);
  entry.quality = 216;
  entry.timestamp = At(5);
  return entry;
}

TEST(Readings, ArrayElementsAreNamedByTheirIndex) {
  __internal_vextItem tank;
  tank.name = u"Tank";
  // The handle 0 plays no part, since EntryOf takes just the variant and gets its item separately.
  auto value = RealArray(0, {0.5, 1, 1.25, -2, 3e20});
  const auto entry = EntryOf(tank, value.value);
  VariantClear(&value.value);
  const ReadingSet set = BuildReadings(entry, u"P.");
  EXPECT_TRUE(set.isArray);
  EXPECT_EQ(set.tagCodes, (std::vector<std::string>{"P.Tank[0]", "P.Tank[1]", "P.Tank[2]", "P.Tank[3]", "P.Tank[4]"}));
  EXPECT_EQ(set.valueTexts, (std::vector<std::string>{"0.5", "1", "1.25", "-2", "3E+20"}));
  EXPECT_EQ(set.quality, 216);
  EXPECT_EQ(set.timestamp.dwLowDateTime, At(5).dwLowDateTime);
  // Without a prefix, or with an empty one, the name stands alone.
  EXPECT_EQ(BuildReadings(entry, nullptr).tagCodes[0], "Tank[0]");
  EXPECT_EQ(BuildReadings(entry, u"").tagCodes[0], "Tank[0]");
}

TEST(Readings, ValuesThatHaveNoTextSaySo) {
  __internal_vextItem item;
  item.name = u"Ventil \u00fc";
  // One value and its expected texts, one per element for arrays. The fill function sets only the
  // payload; the loop has already set the type.
  struct Case {
    const char* name;
    VARTYPE type;
    std::function<void(VARIANT&)> fill;
    std::vector<std::string> texts;
  };
  // VT_NULL has no string form, whereas VT_EMPTY converts to an empty one. The lone surrogate
  // 0xD800 lacks its partner and so has no valid UTF-8. A scalar true becomes -1 through the OLE
  // conversion, while the same value inside an array becomes True.
  const Case kCases[] = {
      {"null", VT_NULL, [](VARIANT&) {}, {"CONVERSION ERROR"}},
      {"empty", VT_EMPTY, [](VARIANT&) {}, {""}},
      {"empty text", VT_BSTR, [](VARIANT& v) { v.bstrVal = SysAllocString(u""); }, {""}},
      {"lone surrogate", VT_BSTR, [](VARIANT& v) { v.bstrVal = SysAllocString(u"a\xD800"); }, {"CONVERSION ERROR"}},
      {"boolean", VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }, {"-1"}},
      {"array of variants",
       static_cast<VARTYPE>(VT_ARRAY | VT_VARIANT),
       [](VARIANT& v) { v.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2); },
       {"UNKNOWN ARRAY TYPE", "UNKNOWN ARRAY TYPE"}},
      {"array of texts",
       static_cast<VARTYPE>(VT_ARRAY | VT_BSTR),
       [](VARIANT& v) {
         // Only the first of two elements is filled. The second stays a null BSTR and is expected
         // as a conversion error, although an empty scalar text is accepted.
         v.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
         LONG i = 0;
         BSTR text = SysAllocString(u"on");
         SafeArrayPutElement(v.parray, &i, text);
         // SafeArrayPutElement stores a copy of the string, so the original still has to be freed
         // here.
         SysFreeString(text);
       },
       {"on", "CONVERSION ERROR"}},
      {"array of booleans",
       static_cast<VARTYPE>(VT_ARRAY | VT_BOOL),
       [](VARIANT& v) {
         // The element that is never set stays zero, which is VARIANT_FALSE and therefore reads
         // False.
         v.parray = SafeArrayCreateVector(VT_BOOL, 0, 2);
         LONG i = 0;
         VARIANT_BOOL yes = VARIANT_TRUE;
         SafeArrayPutElement(v.parray, &i, &yes);
       },
       {"True", "False"}},
      {"array of 16-bit integers",
       static_cast<VARTYPE>(VT_ARRAY | VT_I2),
       [](VARIANT& v) {
         v.parray = SafeArrayCreateVector(VT_I2, 0, 1);
         LONG i = 0;
         SHORT n = -7;
         SafeArrayPutElement(v.parray, &i, &n);
       },
       {"-7"}},
  };
  for (const auto& c : kCases) {
    VARIANT value;
    VariantInit(&value);
    // The type must match the payload, because VariantClear decides from it what to free.
    value.vt = c.type;
    c.fill(value);
    const auto entry = EntryOf(item, value);
    VariantClear(&value);
    const ReadingSet set = BuildReadings(entry, nullptr);
    EXPECT_EQ(set.valueTexts, c.texts) << c.name;
    ASSERT_FALSE(set.tagCodes.empty()) << c.name;
    // Nine bytes cover the name: seven for "Ventil " and two for the umlaut in UTF-8. Cutting
    // there drops the index that array cases append.
    EXPECT_EQ(set.tagCodes[0].substr(0, 9), "Ventil \xC3\xBC") << c.name;
  }
}

TEST(Readings, AnArrayOfUnknownElementTypeIsRefused) {
  __internal_vextItem item;
  item.name = u"Raw";
  // A descriptor built by hand with no element type recorded.
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  array->cDims = 1;
  array->cbElements = 4;
  array->rgsabound[0].cElements = 0;
  __internal_vextValueEntry entry;
  entry.item = &item;
  entry.value.vt = VT_ARRAY | VT_I4;
  entry.value.parray = array;
  EXPECT_EQ(Message([&] { BuildReadings(entry, nullptr); }), "unable to determine variant type for SAFEARRAY.");
}

}  // namespace
}  // namespace nx::oraiface::test
