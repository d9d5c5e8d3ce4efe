#include <gtest/gtest.h>

#include "plugins/uabridge/encoding/ua_structures.h"
#include "plugins/uabridge/tests/ua_test_support.h"

namespace nx::ua {
namespace {

using test::Hex;

template <typename T>
std::vector<std::uint8_t> Encoded(const T& value) {
  std::vector<std::uint8_t> out;
  Encoder e(out);
  Write(e, value);
  return out;
}

NodeId StringNode(std::uint16_t ns, const char* text) {
  NodeId id;
  id.ns = ns;
  id.kind = NodeId::Kind::String;
  id.text = text;
  return id;
}

TEST(UaBinary, BuiltInTypesHaveTheirWireForm) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> got;
    std::string want;
  };
  Guid guid{0x72962B91, 0xFA75, 0x4AE6, {0x8D, 0x28, 0xB4, 0x04, 0xDC, 0x7D, 0xAF, 0x63}};
  NodeId guidNode;
  guidNode.ns = 1;
  guidNode.kind = NodeId::Kind::Guid;
  guidNode.guid = guid;
  const Case cases[] = {
      {"Int32 -2", Encoded(std::int32_t{-2}), "FE FF FF FF"},
      {"Double 1.0", Encoded(1.0), "00 00 00 00 00 00 F0 3F"},
      {"String", Encoded(Str("水Boy")), "06 00 00 00 E6 B0 B4 42 6F 79"},
      {"null String", Encoded(UaString()), "FF FF FF FF"},
      {"Guid", Encoded(guid), "91 2B 96 72 75 FA E6 4A 8D 28 B4 04 DC 7D AF 63"},
      {"two-byte NodeId", Encoded(NodeId::Numeric(0, 72)), "00 48"},
      {"four-byte NodeId", Encoded(NodeId::Numeric(5, 1025)), "01 05 01 04"},
      {"numeric NodeId", Encoded(NodeId::Numeric(0, 70000)), "02 00 00 70 11 01 00"},
      {"string NodeId", Encoded(StringNode(1, "Hot水")), "03 01 00 06 00 00 00 48 6F 74 E6 B0 B4"},
      {"Guid NodeId", Encoded(guidNode), "04 01 00 91 2B 96 72 75 FA E6 4A 8D 28 B4 04 DC 7D AF 63"},
      {"ExpandedNodeId with URI", Encoded(ExpandedNodeId{NodeId::Numeric(0, 1), Str("u"), 2}),
       "C0 01 01 00 00 00 75 02 00 00 00"},
      {"QualifiedName", Encoded(QualifiedName{2, Str("A")}), "02 00 01 00 00 00 41"},
      {"LocalizedText text only", Encoded(LocalizedText{{}, Str("A")}), "02 01 00 00 00 41"},
      {"empty ExtensionObject", Encoded(ExtensionObject{}), "00 00 00"},
      {"Variant Int32", Encoded(Variant::Of(BuiltIn::Int32, std::int32_t{1})), "06 01 00 00 00"},
      {"Variant Boolean array", Encoded(Variant{BuiltIn::Boolean, true, {true, false}, {}}), "81 02 00 00 00 01 00"},
      {"Variant 2x1 matrix", Encoded(Variant{BuiltIn::Byte, true, {std::uint8_t{7}, std::uint8_t{8}}, {2, 1}}),
       "C3 02 00 00 00 07 08 02 00 00 00 02 00 00 00 01 00 00 00"},
      {"DataValue value and status",
       Encoded(DataValue{Variant::Of(BuiltIn::Byte, std::uint8_t{1}), status::kBadNodeIdUnknown, {}, {}, {}, {}}),
       "03 03 01 00 00 34 80"},
      {"DiagnosticInfo inner status", Encoded(DiagnosticInfo{1, {}, {}, {}, {}, false, 0x80000000u, nullptr}),
       "21 01 00 00 00 00 00 00 80"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, Hex(c.want)) << c.name;
}

TEST(UaBinary, DecodesWhatItEncodes) {
  const Variant nested{BuiltIn::Variant,
                       true,
                       {std::make_shared<Variant>(Variant::Of(BuiltIn::String, Str("x"))),
                        std::make_shared<Variant>(Variant::Of(BuiltIn::Double, 2.5))},
                       {}};
  const std::vector<std::uint8_t> bytes = Encoded(nested);
  Decoder d(bytes, DecodeLimits{});
  Variant back;
  ASSERT_TRUE(Read(d, back));
  EXPECT_EQ(d.Remaining(), 0u);
  EXPECT_EQ(Encoded(back), bytes);

  CreateSessionRequest request;
  request.sessionName = Str("s");
  request.requestedSessionTimeout = 1234.5;
  request.clientDescription.discoveryUrls = {Str("opc.tcp://a:1"), UaString()};
  const std::vector<std::uint8_t> requestBytes = Encoded(request);
  Decoder rd(requestBytes, DecodeLimits{});
  CreateSessionRequest decoded;
  ASSERT_TRUE(Read(rd, decoded));
  EXPECT_EQ(decoded.requestedSessionTimeout, 1234.5);
  EXPECT_EQ(decoded.clientDescription.discoveryUrls.size(), 2u);
  EXPECT_EQ(Encoded(decoded), requestBytes);
}

// Each malformed or oversized input is refused with its cause, before anything is allocated
// for it (the limits are far below what the lengths claim).
TEST(UaBinary, BadInputIsRefusedWithItsCause) {
  DecodeLimits limits;
  limits.maxArrayLength = 100;
  limits.maxStringLength = 10;
  limits.maxByteStringLength = 20;
  limits.maxAlloc = 4096;
  limits.maxDepth = 4;
  struct Case {
    const char* name;
    std::string hex;
    UaStatus want;
  };
  const Case cases[] = {
      {"truncated Int32 Variant", "06 01 00", status::kBadDecodingError},
      {"string longer than the input", "0C 05 00 00 00 41 42", status::kBadDecodingError},
      {"string over MaxStringLength", "0C 0B 00 00 00 41 41 41 41 41 41 41 41 41 41 41",
       status::kBadEncodingLimitsExceeded},
      {"array over MaxArrayLength", "86 65 00 00 00", status::kBadEncodingLimitsExceeded},
      {"array of 2^31-1 elements", "86 FF FF FF 7F", status::kBadEncodingLimitsExceeded},
      {"array longer than the input", "86 10 00 00 00 01 00 00 00", status::kBadDecodingError},
      {"ByteString over MaxByteStringLength", "0F 15 00 00 00", status::kBadEncodingLimitsExceeded},
      {"unknown built-in type", "1A", status::kBadDecodingError},
      {"scalar Variant of Variant", "18 06 01 00 00 00", status::kBadDecodingError},
      {"dimensions that disagree", "C3 02 00 00 00 07 08 01 00 00 00 03 00 00 00", status::kBadDecodingError},
      {"negative dimension", "C3 00 00 00 00 01 00 00 00 FF FF FF FF", status::kBadDecodingError},
      {"unknown NodeId form", "11 09", status::kBadDecodingError},
      {"ExtensionObject body kind 3", "16 00 00 03", status::kBadDecodingError},
      {"nesting beyond the depth limit",
       "98 01 00 00 00 98 01 00 00 00 98 01 00 00 00 98 01 00 00 00 98 01 00 00 00 00",
       status::kBadEncodingLimitsExceeded},
      {"DataValue in DataValue beyond the depth", "17 01 17 01 17 01 17 01 00", status::kBadEncodingLimitsExceeded},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = Hex(c.hex);
    Decoder d(bytes, limits);
    Variant v;
    EXPECT_FALSE(Read(d, v)) << c.name;
    EXPECT_EQ(d.Status(), c.want) << c.name;
  }
}

TEST(UaBinary, TheAllocationBudgetBoundsOneMessage) {
  // Ten strings of 100 bytes each are within every length limit, but not within 500 bytes.
  std::vector<UaString> strings(10, UaString(std::string(100, 'x')));
  const std::vector<std::uint8_t> bytes = Encoded(strings);
  DecodeLimits limits;
  limits.maxAlloc = 500;
  Decoder d(bytes, limits);
  std::vector<UaString> back;
  EXPECT_FALSE(Read(d, back));
  EXPECT_EQ(d.Status(), status::kBadEncodingLimitsExceeded);
  limits.maxAlloc = 4096;
  Decoder enough(bytes, limits);
  EXPECT_TRUE(Read(enough, back));
}

}  // namespace
}  // namespace nx::ua
