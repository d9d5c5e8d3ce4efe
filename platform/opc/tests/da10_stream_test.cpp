/*
 * Pins the bytes of OPC DA 1.0 streams: headers and VARIANT values are written through a
 * ByteWriter, compared with literal hex and read back through a ByteReader. Image writes a single
 * value and checks on the way that ValueImageSize predicts its length, so the tests that use it
 * cover both functions. A read answers Ok, Short or Unsupported, and wherever a test looks at the
 * target after one of the last two, it expects VT_EMPTY. The later tests turn to unsupported,
 * contradictory, truncated and randomly changed input.
 */
#include "platform/opc/da10_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/hex.h"

namespace {

using nx::bytes::ByteReader;
using nx::bytes::ByteWriter;
using nx::opc::ReadValue;
using nx::opc::StringLength;
using nx::opc::ValueImageSize;
using nx::opc::ValueRead;
using nx::opc::WriteValue;
using Bytes = std::vector<std::uint8_t>;

using nx::test::Hex;

// A value that clears itself.
struct Value : VARIANT {
  // The destructor clears whatever vt says, so the type has to be VT_EMPTY before a test sets
  // anything or returns early.
  Value() { VariantInit(this); }
  ~Value() { VariantClear(this); }
  // A copy would share the BSTR or array pointer, and both destructors would free it.
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
};

// The size check is an EXPECT because the ASSERT macros return without a value, which a function
// returning Bytes cannot do.
Bytes Image(const VARIANT& value, StringLength length = StringLength::Bytes) {
  Bytes bytes;
  nx::bytes::ByteWriter out(bytes);
  WriteValue(out, value, length);
  EXPECT_EQ(bytes.size(), ValueImageSize(value));
  return bytes;
}

// Builds a one-dimensional array whose index starts at `lower`; the caller owns it and here hands
// it to a Value. Each double is converted in place to `type`, and the address of llVal then serves
// for every scalar type because the union members share it. It would not serve for strings, where
// SafeArrayPutElement takes the BSTR itself.
SAFEARRAY* Vector(VARTYPE type, LONG lower, std::initializer_list<double> values) {
  SAFEARRAY* array = SafeArrayCreateVector(type, lower, static_cast<ULONG>(values.size()));
  LONG index = lower;
  for (double v : values) {
    Value element;
    element.vt = VT_R8;
    element.dblVal = v;
    EXPECT_EQ(VariantChangeType(&element, &element, 0, type), S_OK);
    EXPECT_EQ(SafeArrayPutElement(array, &index, &element.llVal), S_OK);
    ++index;
  }
  return array;
}

TEST(Da10Headers, AreLittleEndianFieldsInThePublishedOrder) {
  Bytes bytes;
  nx::bytes::ByteWriter out(bytes);
  // Fields with distinct bytes make the order visible: 0x11223344 must come out as 44 33 22 11,
  // and E_FAIL (0x80004005) as 05 40 00 80.
  nx::opc::WriteGroupHeader(out, OPCGROUPHEADER{0x64, 3, 0x11223344, 0, S_FALSE});
  nx::opc::WriteItemHeader(out, OPCITEMHEADER1{7, 0x50, 0xC0, 0, FILETIME{0x01020304, 0x05060708}});
  nx::opc::WriteItemHeader(out, OPCITEMHEADER2{8, 0x60, 0x1C, 0});
  nx::opc::WriteGroupHeader(out, OPCGROUPHEADERWRITE{1, 2, 3, E_FAIL});
  nx::opc::WriteItemHeader(out, OPCITEMHEADERWRITE{9, E_FAIL});
  EXPECT_EQ(bytes, Hex("64000000 03000000 44332211 00000000 01000000"
                       "07000000 50000000 C000 0000 04030201 08070605"
                       "08000000 60000000 1C00 0000"
                       "01000000 02000000 03000000 05400080"
                       "09000000 05400080"));

  nx::bytes::ByteReader in(bytes);
  OPCGROUPHEADER group{};
  OPCITEMHEADER1 timed{};
  OPCITEMHEADER2 plain{};
  OPCGROUPHEADERWRITE write{};
  OPCITEMHEADERWRITE written{};
  // The reads share one reader and && runs them left to right, so this order has to match the
  // order of writing.
  ASSERT_TRUE(nx::opc::ReadGroupHeader(in, group) && nx::opc::ReadItemHeader(in, timed) &&
              nx::opc::ReadItemHeader(in, plain) && nx::opc::ReadGroupHeader(in, write) &&
              nx::opc::ReadItemHeader(in, written));
  EXPECT_EQ(group.hClientGroup, 0x11223344u);
  EXPECT_EQ(group.hrStatus, S_FALSE);
  EXPECT_EQ(timed.ftTimeStampItem.dwHighDateTime, 0x05060708u);
  EXPECT_EQ(plain.wQuality, 0x1C);
  EXPECT_EQ(write.hrStatus, E_FAIL);
  EXPECT_EQ(written.dwError, E_FAIL);
  // The five headers take 20 + 20 + 12 + 16 + 8 = 76 bytes; nothing left over means that each read
  // consumed its exact size.
  EXPECT_TRUE(in.empty());

  // One byte short of the 20 that a group header needs.
  nx::bytes::ByteReader shortInput(bytes.data(), 19);
  EXPECT_FALSE(nx::opc::ReadGroupHeader(shortInput, group));
  EXPECT_EQ(shortInput.remaining(), 19u);  // nothing consumed
}

TEST(Da10Stream, ItemHeadersWithTimeStampsAreTwentyBytesApart) {
  Value values[3];
  for (LONG i = 0; i < 3; ++i) {
    values[i].vt = VT_I4;
    values[i].lVal = i;
  }
  Bytes stream;
  nx::bytes::ByteWriter out(stream);
  // Values start behind all the headers: 20 + 3 * 20 = 80. Each VT_I4 image takes 16 bytes.
  const DWORD first = nx::opc::kGroupHeaderSize + 3 * nx::opc::kItemHeaderWithTimeSize;
  nx::opc::WriteGroupHeader(out, OPCGROUPHEADER{first + 3 * 16, 3, 1, 0, S_OK});
  for (DWORD i = 0; i < 3; ++i) nx::opc::WriteItemHeader(out, OPCITEMHEADER1{i, first + i * 16, 0xC0, 0, {}});
  for (const auto& value : values) WriteValue(out, value, StringLength::Bytes);
  ASSERT_EQ(stream.size(), 128u);
  EXPECT_EQ(first, 80u);

  for (DWORD i = 0; i < 3; ++i) {
    // Placed by hand at 20, 40 and 60 instead of reading on, so a wrong stride shared by writer
    // and reader would still show.
    nx::bytes::ByteReader at(stream.data() + 20 + 20 * i, stream.size() - 20 - 20 * i);
    OPCITEMHEADER1 header{};
    ASSERT_TRUE(nx::opc::ReadItemHeader(at, header));
    nx::bytes::ByteReader valueAt(stream.data() + header.dwValueOffset, stream.size() - header.dwValueOffset);
    Value read;
    ASSERT_EQ(ReadValue(valueAt, read, StringLength::Bytes), ValueRead::Ok);
    EXPECT_EQ(read.vt, VT_I4);
    EXPECT_EQ(read.lVal, static_cast<LONG>(i));
  }
}

TEST(Da10Values, ScalarsFillTheEightDataBytesAndPointersNever) {
  struct Case {
    const char* name;
    VARTYPE vt;
    // The whole data union, set through llVal, so that the bytes a short type does not use are
    // known to be zero and the images can be compared in full. As VT_I2, -2 is 0xFFFE and is
    // stored as FE FF.
    LONGLONG bits;
    const char* hex;
  };
  const Case cases[] = {
      {"I2 -2", VT_I2, 0xFFFE, "0200 000000000000 FEFF000000000000"},
      {"BOOL true", VT_BOOL, 0xFFFF, "0B00 000000000000 FFFF000000000000"},
      {"R8 1.5", VT_R8, 0x3FF8000000000000, "0500 000000000000 000000000000F83F"},
      {"UI1 200", VT_UI1, 200, "1100 000000000000 C800000000000000"},
      {"EMPTY", VT_EMPTY, 0, "0000 000000000000 0000000000000000"},
  };
  for (const Case& c : cases) {
    Value value;
    value.vt = c.vt;
    value.llVal = c.bits;
    EXPECT_EQ(Image(value), Hex(c.hex)) << c.name;
    Bytes bytes = Hex(c.hex);
    nx::bytes::ByteReader in(bytes);
    Value read;
    ASSERT_EQ(ReadValue(in, read, StringLength::Bytes), ValueRead::Ok) << c.name;
    EXPECT_EQ(read.vt, c.vt) << c.name;
    EXPECT_EQ(Image(read), bytes) << c.name;
  }

  // A plain VARIANT and not a Value: the pointer is invented, and VariantClear would call Release
  // through it.
  VARIANT object{};
  object.vt = VT_UNKNOWN;
  object.punkVal = reinterpret_cast<IUnknown*>(std::uintptr_t{0x1234567890});
  EXPECT_EQ(Image(object), Hex("0D00 000000000000 0000000000000000"));  // no address leaves
}

TEST(Da10Values, StringsCountBytesOrCharactersBeforeTheirText) {
  Value text;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"abc");
  const Bytes byBytes = Image(text, StringLength::Bytes);
  const Bytes byCharacters = Image(text, StringLength::Characters);
  // The two images differ only in the count: "abc" is 6 bytes or 3 characters. The size is 16 for
  // the VARIANT, 4 for the count, 6 for the text and 2 for the terminator, 28 in all.
  EXPECT_EQ(byBytes, Hex("0800 000000000000 0000000000000000 06000000 610062006300 0000"));
  EXPECT_EQ(byCharacters, Hex("0800 000000000000 0000000000000000 03000000 610062006300 0000"));
  EXPECT_EQ(ValueImageSize(text), 28u);

  for (auto [bytes, length] : {std::pair{byBytes, StringLength::Bytes}, {byCharacters, StringLength::Characters}}) {
    nx::bytes::ByteReader in(bytes);
    Value read;
    ASSERT_EQ(ReadValue(in, read, length), ValueRead::Ok);
    EXPECT_EQ(std::u16string(read.bstrVal), u"abc");
    EXPECT_TRUE(in.empty());
  }

  // With a count of zero the image ends there, without a terminator, and the value reads as a
  // VT_BSTR whose pointer is null.
  Bytes empty = Hex("0800 000000000000 0000000000000000 00000000");
  nx::bytes::ByteReader in(empty);
  Value read;
  ASSERT_EQ(ReadValue(in, read, StringLength::Characters), ValueRead::Ok);
  EXPECT_EQ(read.vt, VT_BSTR);
  EXPECT_EQ(read.bstrVal, nullptr);
}

TEST(Da10Values, ArraysCarryTheirDescriptorAndElements) {
  Value vector;
  vector.vt = VT_ARRAY | VT_I4;
  vector.parray = Vector(VT_I4, 1, {10, -1});
  const Bytes bytes = Image(vector);
  // After the 16 bytes of the VARIANT (0x2003 is VT_ARRAY | VT_I4) come one dimension, the feature
  // flags, element size 4, a zero lock count and a zero data pointer, then the bound: 2 elements
  // from index 1.
  EXPECT_EQ(bytes, Hex("0320 000000000000 0000000000000000"
                       "0100 8000 04000000 00000000 00000000 02000000 01000000"
                       "0A000000 FFFFFFFF"));
  nx::bytes::ByteReader in(bytes);
  Value read;
  ASSERT_EQ(ReadValue(in, read, StringLength::Bytes), ValueRead::Ok);
  EXPECT_EQ(Image(read), bytes);

  // Two dimensions: the image carries the descriptor's bounds (right-most dimension first)
  // and the elements in memory order (dimension 1 fastest).
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 5}};
  Value matrix;
  matrix.vt = VT_ARRAY | VT_R4;
  matrix.parray = SafeArrayCreate(VT_R4, 2, bounds);
  void* data = nullptr;
  SafeArrayAccessData(matrix.parray, &data);
  for (int i = 0; i < 6; ++i) static_cast<float*>(data)[i] = 0.5f * static_cast<float>(i);
  SafeArrayUnaccessData(matrix.parray);
  const Bytes matrixBytes = Image(matrix);
  const Bytes matrixHead(matrixBytes.begin(), matrixBytes.begin() + 48);
  // The bounds come out in reverse of the array passed to SafeArrayCreate: {3, 5} first, then {2,
  // 0}.
  EXPECT_EQ(matrixHead, Hex("0420 000000000000 0000000000000000"
                            "0200 8000 04000000 00000000 00000000 03000000 05000000 02000000 00000000"));
  // 16 for the VARIANT, 16 + 2 * 8 for the descriptor with two bounds, and 6 floats of 4 bytes.
  EXPECT_EQ(matrixBytes.size(), 16u + 32u + 24u);
  nx::bytes::ByteReader matrixIn(matrixBytes);
  Value matrixRead;
  ASSERT_EQ(ReadValue(matrixIn, matrixRead, StringLength::Bytes), ValueRead::Ok);
  EXPECT_EQ(Image(matrixRead), matrixBytes);
  LONG upper = 0;
  ASSERT_EQ(SafeArrayGetUBound(matrixRead.parray, 1, &upper), S_OK);
  EXPECT_EQ(upper, 1);
  ASSERT_EQ(SafeArrayGetUBound(matrixRead.parray, 2, &upper), S_OK);
  EXPECT_EQ(upper, 7);
  // Dimension 1 comes first in the index. The element lies at (1 - 0) + (7 - 5) * 2 = 5 in memory,
  // and 5 * 0.5 is the 2.5 expected below.
  LONG index[2] = {1, 7};
  float element = 0;
  ASSERT_EQ(SafeArrayGetElement(matrixRead.parray, index, &element), S_OK);
  EXPECT_EQ(element, 2.5f);
}

TEST(Da10Values, TypesWithoutStreamDataAreUnsupportedAndNotReadFurther) {
  Value strings;
  strings.vt = VT_ARRAY | VT_BSTR;
  strings.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
  Bytes bytes = Image(strings);
  EXPECT_EQ(bytes.size(), 16u);  // the bare VARIANT
  // Filler behind the VARIANT: a reader that took it for a descriptor would move past position 16.
  bytes.insert(bytes.end(), 40, 0xEE);
  nx::bytes::ByteReader in(bytes);
  Value read;
  EXPECT_EQ(ReadValue(in, read, StringLength::Characters), ValueRead::Unsupported);
  EXPECT_EQ(in.position(), 16u);
  EXPECT_EQ(read.vt, VT_EMPTY);

  // The first input also ends before its bounds, yet the answer must be Unsupported and not Short:
  // the dimension count is judged before the bounds are missed. The last has the type 0x4003,
  // VT_BYREF | VT_I4.
  const char* malformed[] = {
      // three dimensions
      "0320 000000000000 0000000000000000 0300 0000 04000000 00000000 00000000",
      // element size that does not fit the type
      "0320 000000000000 0000000000000000 0100 0000 08000000 00000000 00000000 01000000 00000000 00000000 00000000",
      // a reference
      "0340 000000000000 0000000000000000",
  };
  for (const char* hex : malformed) {
    Bytes input = Hex(hex);
    nx::bytes::ByteReader r(input);
    Value v;
    EXPECT_EQ(ReadValue(r, v, StringLength::Bytes), ValueRead::Unsupported) << hex;
  }
}

TEST(Da10Values, LengthsThatPromiseMoreThanIsThereAreShortAndAllocateNothing) {
  // In order: a huge text length; a length of 2 with only two bytes behind it, which lacks the
  // terminator or the second character; two dimensions of 0xFFFFFFFF, whose product would wrap to
  // 1 in 32 bits; and three 4-byte elements with only one present.
  const char* cases[] = {
      "0800 000000000000 0000000000000000 FFFFFFFF 6100",
      "0800 000000000000 0000000000000000 02000000 6100",
      "0320 000000000000 0000000000000000 0200 0000 04000000 00000000 00000000 FFFFFFFF 00000000 FFFFFFFF 00000000",
      "0320 000000000000 0000000000000000 0100 0000 04000000 00000000 00000000 03000000 00000000 01000000",
  };
  for (const char* hex : cases) {
    for (auto length : {StringLength::Bytes, StringLength::Characters}) {
      Bytes input = Hex(hex);
      nx::bytes::ByteReader r(input);
      Value v;
      EXPECT_EQ(ReadValue(r, v, length), ValueRead::Short) << hex;
      EXPECT_EQ(v.vt, VT_EMPTY);
    }
  }
}

TEST(Da10Values, EveryTruncationOrCorruptionIsRefusedOrReadSafely) {
  Value text;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"temperature");
  Value vector;
  vector.vt = VT_ARRAY | VT_R8;
  vector.parray = Vector(VT_R8, 0, {1, 2, 3});
  // The fixed seed repeats the same mutations on every run, so a failure can be reproduced.
  std::mt19937 random(17);
  for (const VARIANT* value : {static_cast<const VARIANT*>(&text), static_cast<const VARIANT*>(&vector)}) {
    const Bytes whole = Image(*value);
    // Each proper prefix, from no bytes to one byte less than the whole, has to be reported as
    // Short.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      nx::bytes::ByteReader r(whole.data(), size);
      Value v;
      EXPECT_EQ(ReadValue(r, v, StringLength::Bytes), ValueRead::Short) << size;
    }
    for (int round = 0; round < 2000; ++round) {
      Bytes mutated = whole;
      mutated[random() % mutated.size()] = static_cast<std::uint8_t>(random());
      // The modulus is size + 1, so the cut can leave anything from nothing to the full length.
      mutated.resize(random() % (mutated.size() + 1));
      nx::bytes::ByteReader r(mutated);
      Value v;
      // Image wrote the text's count in bytes, while this read takes it as characters, which adds
      // a mismatched length to the mutations.
      const ValueRead result = ReadValue(r, v, StringLength::Characters);
      // A changed byte can still leave a valid value, so Ok is accepted too. The rule checked is
      // that any other answer leaves the target empty, with nothing half built for the destructor
      // to clear.
      if (result != ValueRead::Ok) {
        EXPECT_EQ(v.vt, VT_EMPTY);
      }
    }
  }
}

}  // namespace
