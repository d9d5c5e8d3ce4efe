// The tagged encoding against fixed vectors, both ways, and the refusals of malformed elements.
#include "drivers/protocols/bacnet/tags.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/hex.h"

namespace nx::bacnet {
namespace {

using nx::test::Hex;
using nx::test::ToHex;

// An octet string of n equal octets, for contents too long to spell out in hex.
Value Octets(std::size_t n) {
  Value v(Kind::OctetString);
  v.octets.assign(n, 0xAB);
  return v;
}

// Each value encodes to the bytes and the bytes decode back to the value.
TEST(BacnetTags, VectorsBothWays) {
  struct Case {
    const char* name;
    Value value;
    int contextTag;
    std::string hex;  // the whole element; a long content is checked by its head only
  };
  // The signed cases sit where one octet stops being enough: 128 needs 00 80 because 80 alone is
  // -128, and -129 needs FF 7F. An application boolean lives in the length bits of its tag (11 or
  // 10), while a context-tagged one has a content octet (29 01). Ten bits fill two octets with six
  // bits unused, so 83 06 B0 C0. Text counts its character set octet: "abc" has length 4.
  const Case cases[] = {
      {"unsigned 0", Value::Unsigned(0), kApplicationTag, "21 00"},
      {"unsigned 255", Value::Unsigned(255), kApplicationTag, "21 FF"},
      {"unsigned 256", Value::Unsigned(256), kApplicationTag, "22 01 00"},
      {"unsigned max", Value::Unsigned(0xFFFFFFFF), kApplicationTag, "24 FF FF FF FF"},
      {"signed 128", Value::Signed(128), kApplicationTag, "32 00 80"},
      {"signed -1", Value::Signed(-1), kApplicationTag, "31 FF"},
      {"signed -129", Value::Signed(-129), kApplicationTag, "32 FF 7F"},
      {"boolean context 2", Value::Boolean(true), 2, "29 01"},
      {"boolean application", Value::Boolean(true), kApplicationTag, "11"},
      {"boolean false", Value::Boolean(false), kApplicationTag, "10"},
      {"empty bit string", Value::Bits({}), kApplicationTag, "81 00"},
      {"ten bits", Value::Bits({true, false, true, true, false, false, false, false, true, true}), kApplicationTag,
       "83 06 B0 C0"},
      {"device 1234", Value::Object(8, 1234), kApplicationTag, "C4 02 00 04 D2"},
      {"abc", Value::Text("abc"), kApplicationTag, "74 00 61 62 63"},
      {"double 1.0", Value::Double(1.0), kApplicationTag, "55 08 3F F0 00 00 00 00 00 00"},
      {"real 1.0", Value::Real(1.0f), kApplicationTag, "44 3F 80 00 00"},
      {"null", Value(Kind::Null), kApplicationTag, "00"},
      {"enumerated context 1", Value::Enumerated(85), 1, "19 55"},
      {"date", Value::DateOf({126, 12, 28, 1}), kApplicationTag, "A4 7E 0C 1C 01"},
  };
  // A context tag does not tell the type, so the decode is given the same kind and tag number as
  // the encode. The reader must end up empty, which shows that the decode took the whole element
  // and no less.
  for (const Case& c : cases) {
    Bytes out;
    ASSERT_EQ(EncodeValue(out, c.value, c.contextTag), Status::Ok) << c.name;
    EXPECT_EQ(ToHex(out), c.hex) << c.name;
    nx::bytes::ByteReader in(out);
    Value back;
    EXPECT_EQ(DecodeValue(in, c.value.kind, c.contextTag, back), Status::Ok) << c.name;
    EXPECT_EQ(back, c.value) << c.name;
    EXPECT_TRUE(in.empty()) << c.name;
  }

  // A string never set writes one NUL; it reads back as that one character.
  Bytes unset;
  ASSERT_EQ(EncodeValue(unset, Value(Kind::CharacterString)), Status::Ok);
  // The length of 2 counts the character set octet and the NUL.
  EXPECT_EQ(ToHex(unset), "72 00 00");

  // The 300-byte octet string's header and its round trip.
  Bytes longString;
  ASSERT_EQ(EncodeValue(longString, Octets(300)), Status::Ok);
  // The low three bits of 65 are 5, which means that the length follows. 300 does not fit in one
  // octet below FE, so FE announces a 16-bit length, 01 2C: four octets of header and 300 of
  // content.
  ASSERT_EQ(longString.size(), 304u);
  EXPECT_EQ(ToHex(std::span(longString).first(4)), "65 FE 01 2C");
  nx::bytes::ByteReader in(longString);
  Value back;
  EXPECT_EQ(DecodeValue(in, Kind::OctetString, kApplicationTag, back), Status::Ok);
  EXPECT_EQ(back, Octets(300));

  // A kind without a primitive form is not written.
  Bytes none;
  // The refusal comes before anything is written, so the buffer stays empty.
  EXPECT_EQ(EncodeValue(none, Value(Kind::List)), Status::Failed);
  EXPECT_TRUE(none.empty());
}

TEST(BacnetTags, RefusesMalformedElements) {
  struct Case {
    const char* name;
    std::string hex;
    Kind kind;
    int contextTag;
    Status want;
  };
  // Some of these are well formed in part and fail on one rule. A length below 5 belongs in the
  // tag octet itself, so 65 03 is refused. A fifth octet would overflow the 32-bit unsigned. The
  // count of unused bits goes from 0 to 7. A character string needs at least its character set
  // octet. An opening tag is not a primitive, even when its number 3 is the one asked for.
  const Case cases[] = {
      {"extended length 3", "65 03 01 02 03", Kind::OctetString, kApplicationTag, Status::Malformed},
      {"five-byte unsigned", "25 05 01 02 03 04 05", Kind::Unsigned, kApplicationTag, Status::Malformed},
      {"real of length 3", "43 3F 80 00", Kind::Real, kApplicationTag, Status::Malformed},
      {"null of length 1", "01 00", Kind::Null, kApplicationTag, Status::Malformed},
      {"content past the end", "24 01 02", Kind::Unsigned, kApplicationTag, Status::Malformed},
      {"double for an unsigned", "55 08 3F F0 00 00 00 00 00 00", Kind::Unsigned, kApplicationTag, Status::Malformed},
      {"wrong context tag", "19 55", Kind::Enumerated, 2, Status::Malformed},
      {"bit string with 8 unused", "82 08 FF", Kind::BitString, kApplicationTag, Status::Malformed},
      {"empty character string", "70", Kind::CharacterString, kApplicationTag, Status::Malformed},
      {"nothing there", "", Kind::Unsigned, kApplicationTag, Status::Malformed},
      {"opening tag", "3E 21 01 3F", Kind::Unsigned, 3, Status::Malformed},
  };
  for (const Case& c : cases) {
    const Bytes bytes = Hex(c.hex);
    nx::bytes::ByteReader in(bytes);
    // The output starts as a Real of 5.0, so the check after the decode proves that a refusal
    // replaces the old value with an empty one of the requested kind and leaves nothing stale
    // behind.
    Value out = Value::Real(5.0f);
    EXPECT_EQ(DecodeValue(in, c.kind, c.contextTag, out), c.want) << c.name;
    EXPECT_EQ(out, Cleared(c.kind)) << c.name;
  }

  // Unsigned and Enumerated take each other's tag; a context-tagged Null reads as Null.
  for (const auto& [hex, kind] : {std::pair{"91 07", Kind::Unsigned}, std::pair{"21 07", Kind::Enumerated}}) {
    const Bytes bytes = Hex(hex);
    nx::bytes::ByteReader in(bytes);
    Value out;
    EXPECT_EQ(DecodeValue(in, kind, kApplicationTag, out), Status::Ok) << hex;
    // The result has the kind the caller asked for, not the one in the tag.
    EXPECT_EQ(out.kind, kind);
    EXPECT_EQ(out.number, 7u);
  }
  // 78 is tag number 7 with the context bit set and a length of 0.
  const Bytes contextNull = Hex("78");
  nx::bytes::ByteReader in(contextNull);
  Value null;
  EXPECT_EQ(DecodeValue(in, Kind::Null, 7, null), Status::Ok);
}

TEST(BacnetTags, MeasuresElementsAndNesting) {
  // The measure runs from the opening tag to its own closing tag, both included: 1 + 5 + 1 + 2 + 1
  // + 1 = 11. The inner pair 2E to 2F is counted within it and the trailing 99 is not.
  EXPECT_EQ(ElementLength(nx::bytes::ByteReader(Hex("3E 44 3F 80 00 00 2E 21 01 2F 3F 99"))), 11u);
  EXPECT_EQ(ElementLength(nx::bytes::ByteReader(Hex("3E 44 3F 80 00"))), std::nullopt) << "runs past the end";
  EXPECT_EQ(ElementLength(nx::bytes::ByteReader(Hex("3F"))), std::nullopt) << "closing tag on its own";
  EXPECT_EQ(ElementLength(nx::bytes::ByteReader(Hex("06"))), std::nullopt) << "opening tag without context bit";
  EXPECT_EQ(ElementLength(nx::bytes::ByteReader(Hex("3E 4F"))), std::nullopt) << "closes another tag";
  EXPECT_EQ(TagHeaderLength(nx::bytes::ByteReader(Hex("65 FE 01 2C"))), std::nullopt) << "content missing";
  // Two octets: the tag and the extended length. The header is measured only when its content is
  // present too, which is why the case above gives nothing.
  EXPECT_EQ(TagHeaderLength(nx::bytes::ByteReader(Hex("65 05 01 02 03 04 05"))), 2u);

  // 32 levels are measured; 40 are refused, walking them without recursion.
  const auto nested = [](std::size_t depth) {
    // Builds depth opening tags, one Unsigned of two octets and as many closing tags, so 32 levels
    // measure 32 + 2 + 32 = 66. The frame of 40 levels is balanced as well and is refused for its
    // depth alone.
    Bytes b(depth, 0x0E);
    b.push_back(0x21);
    b.push_back(0x01);
    b.insert(b.end(), depth, 0x0F);
    return b;
  };
  EXPECT_EQ(ElementLength(nx::bytes::ByteReader(nested(32))), 66u);
  EXPECT_EQ(ElementLength(nx::bytes::ByteReader(nested(40))), std::nullopt);
  // With 100000 opening tags, a walk that recursed once for each level could exhaust the stack.
  EXPECT_EQ(ElementLength(nx::bytes::ByteReader(Bytes(100000, 0x0E))), std::nullopt);
}

TEST(BacnetTags, ReadsAnyValueAndSequences) {
  // One Real inside the construct is that Real; a Real and an Unsigned are a list of two.
  Value one;
  // The reader is given only what stands between the construct's tags, not the tags themselves.
  EXPECT_EQ(DecodeValueSequence(nx::bytes::ByteReader(Hex("44 41 AC 00 00")), one), Status::Ok);
  EXPECT_EQ(one, Value::Real(21.5f));
  Value two;
  EXPECT_EQ(DecodeValueSequence(nx::bytes::ByteReader(Hex("44 41 AC 00 00 21 07")), two), Status::Ok);
  ASSERT_EQ(two.kind, Kind::List);
  ASSERT_EQ(two.items.size(), 2u);
  EXPECT_EQ(two.items[1], Value::Unsigned(7));

  // A context-tagged primitive becomes an octet string of its raw content; tags 13 to 15 make no value.
  const Bytes context = Hex("1A 12 34");
  nx::bytes::ByteReader in(context);
  Value raw;
  EXPECT_EQ(DecodeAnyValue(in, raw), Status::Ok);
  EXPECT_EQ(raw.kind, Kind::OctetString);
  EXPECT_EQ(raw.octets, Hex("12 34"));
  // D1 is application tag 13 with one octet of content, which is there, so the answer is
  // Unsupported and not Malformed.
  const Bytes reserved = Hex("D1 00");
  nx::bytes::ByteReader reservedIn(reserved);
  EXPECT_EQ(DecodeAnyValue(reservedIn, raw), Status::Unsupported);
}

}  // namespace
}  // namespace nx::bacnet
