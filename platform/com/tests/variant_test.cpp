#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// An object that counts its references.
class Counted final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!IsEqualIID(iid, IID_IUnknown)) return E_NOINTERFACE;
    AddRef();
    *object = this;
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }

  ULONG references = 1;
};

VARIANT Text(const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

TEST(Variant, IsSixteenBytesWithDataAtOffsetEight) {
  EXPECT_EQ(sizeof(VARIANT), 16u);
  EXPECT_EQ(offsetof(VARIANT, llVal), 8u);
  VARIANT v;
  v.vt = VT_I4;
  v.llVal = -1;
  VariantInit(&v);
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(v.llVal, 0);
}

TEST(Variant, ClearReleasesWhatTheValueOwns) {
  VARIANT text = Text(u"owned");
  EXPECT_EQ(VariantClear(&text), S_OK);  // LeakSanitizer reports the string otherwise
  EXPECT_EQ(text.vt, VT_EMPTY);

  Counted object;
  VARIANT unknown;
  VariantInit(&unknown);
  unknown.vt = VT_UNKNOWN;
  unknown.punkVal = &object;
  object.AddRef();
  EXPECT_EQ(VariantClear(&unknown), S_OK);
  EXPECT_EQ(object.references, 1u);

  BSTR kept = SysAllocString(u"kept");
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_BSTR;
  reference.pbstrVal = &kept;
  EXPECT_EQ(VariantClear(&reference), S_OK);
  EXPECT_EQ(std::u16string(kept), u"kept");  // not freed: the value did not own it
  SysFreeString(kept);

  VARIANT bad;
  VariantInit(&bad);
  bad.vt = 15;
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
}

TEST(Variant, ClearOfALockedArrayFailsAndKeepsIt) {
  VARIANT array;
  VariantInit(&array);
  array.vt = VT_ARRAY | VT_I4;
  array.parray = SafeArrayCreateVector(VT_I4, 0, 4);
  SafeArrayLock(array.parray);
  EXPECT_EQ(VariantClear(&array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(array.vt, VT_ARRAY | VT_I4);
  SafeArrayUnlock(array.parray);
  EXPECT_EQ(VariantClear(&array), S_OK);
}

TEST(Variant, CopyIsDeep) {
  VARIANT source = Text(u"text");
  VARIANT copy = Text(u"replaced");  // freed by the copy
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  EXPECT_NE(copy.bstrVal, source.bstrVal);
  VariantClear(&source);
  EXPECT_EQ(std::u16string(copy.bstrVal), u"text");
  EXPECT_EQ(VariantCopy(&copy, &copy), S_OK);
  VariantClear(&copy);

  VARIANT array;
  VariantInit(&array);
  array.vt = VT_ARRAY | VT_BSTR;
  array.parray = SafeArrayCreateVector(VT_BSTR, 0, 1);
  LONG index = 0;
  const BSTR element = SysAllocString(u"element");
  SafeArrayPutElement(array.parray, &index, element);
  SysFreeString(element);
  VARIANT arrayCopy;
  VariantInit(&arrayCopy);
  ASSERT_EQ(VariantCopy(&arrayCopy, &array), S_OK);
  EXPECT_NE(arrayCopy.parray, array.parray);
  VariantClear(&array);
  EXPECT_EQ(std::u16string(static_cast<BSTR*>(arrayCopy.parray->pvData)[0]), u"element");
  VariantClear(&arrayCopy);

  Counted object;
  VARIANT unknown;
  VariantInit(&unknown);
  unknown.vt = VT_UNKNOWN;
  unknown.punkVal = &object;
  VARIANT unknownCopy;
  VariantInit(&unknownCopy);
  ASSERT_EQ(VariantCopy(&unknownCopy, &unknown), S_OK);
  EXPECT_EQ(object.references, 2u);
  VariantClear(&unknownCopy);
  EXPECT_EQ(object.references, 1u);
}

// Every type: what clearing and copying give, over a destination that owns nothing and over
// one that owns a string.
TEST(Variant, ClearAndCopyOfEveryType) {
  struct Case {
    VARTYPE vt;
    HRESULT result;  // of clearing it and of copying from it
  };
  std::vector<Case> cases;
  for (VARTYPE vt : {VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_ERROR, VT_BOOL, VT_DECIMAL,
                     VT_I1, VT_UI1, VT_UI2, VT_UI4, VT_I8, VT_UI8, VT_INT, VT_UINT})
    cases.push_back({vt, S_OK});
  for (VARTYPE vt : {VARTYPE{VT_VARIANT}, VARTYPE{15}, VARTYPE{24}, VARTYPE{36}, VARTYPE{0x1000 | VT_I4},
                     VARTYPE{VT_BYREF | VT_EMPTY}})
    cases.push_back({vt, DISP_E_BADVARTYPE});
  for (const Case& c : cases) {
    VARIANT value;
    VariantInit(&value);
    value.vt = c.vt;
    value.llVal = 0x0102030405060708;
    VARIANT cleared = value;
    EXPECT_EQ(VariantClear(&cleared), c.result) << c.vt;
    EXPECT_EQ(cleared.vt, c.result == S_OK ? VT_EMPTY : c.vt) << c.vt;
    EXPECT_EQ(cleared.llVal, c.result == S_OK ? 0 : value.llVal) << c.vt;

    VARIANT plain;
    VariantInit(&plain);
    plain.vt = VT_I4;
    plain.llVal = -7;
    EXPECT_EQ(VariantCopy(&plain, &value), c.result) << c.vt;
    EXPECT_EQ(plain.vt, c.result == S_OK ? c.vt : VT_I4) << c.vt;
    EXPECT_EQ(plain.llVal, c.result == S_OK ? value.llVal : -7) << c.vt;

    VARIANT text = Text(u"replaced");  // freed by a copy that succeeds; LeakSanitizer tells
    const HRESULT copied = VariantCopy(&text, &value);
    EXPECT_EQ(copied, c.result) << c.vt;
    EXPECT_EQ(text.vt, c.result == S_OK ? c.vt : VT_BSTR) << c.vt;
    if (copied != S_OK) VariantClear(&text);
  }
}

TEST(Variant, CopyFromAnElementOfTheDestinationsOwnArray) {
  VARIANT holder;
  VariantInit(&holder);
  holder.vt = VT_ARRAY | VT_VARIANT;
  holder.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT text = Text(u"nested");
  LONG index = 0;
  SafeArrayPutElement(holder.parray, &index, &text);
  VariantClear(&text);

  // The source dies with the destination's array: the copy must be made first.
  const VARIANT* element = static_cast<VARIANT*>(holder.parray->pvData);
  ASSERT_EQ(VariantCopy(&holder, element), S_OK);
  EXPECT_EQ(holder.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(holder.bstrVal), u"nested");
  VariantClear(&holder);
}

}  // namespace
