#include "drivers/protocols/bacnet/tags.h"

#include <array>
#include <bit>

namespace nx::bacnet {
namespace {

using nx::bytes::ByteReader;

constexpr std::uint8_t kContextBit = 0x08;
constexpr std::uint8_t kExtendedLength = 5;

void AppendTag(Bytes& out, std::uint8_t number, bool context, std::size_t length) {
  const auto head = static_cast<std::uint8_t>((number << 4) | (context ? kContextBit : 0));
  if (length <= 4) {
    out.push_back(static_cast<std::uint8_t>(head | length));
    return;
  }
  out.push_back(head | kExtendedLength);
  if (length <= 253) {
    out.push_back(static_cast<std::uint8_t>(length));
  } else if (length <= 65534) {
    out.push_back(254);
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length));
  } else {
    out.push_back(255);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(length >> shift));
  }
}

void AppendBigEndian(Bytes& out, std::uint64_t value, std::size_t count) {
  for (std::size_t i = count; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::size_t UnsignedWidth(std::uint32_t v) {
  std::size_t n = 1;
  while (n < 4 && (v >> (8 * n)) != 0) ++n;
  return n;
}

std::size_t SignedWidth(std::int32_t v) {
  std::size_t n = 1;
  while (n < 4) {
    const std::int64_t low = -(std::int64_t{1} << (8 * n - 1));
    const std::int64_t high = (std::int64_t{1} << (8 * n - 1)) - 1;
    if (v >= low && v <= high) break;
    ++n;
  }
  return n;
}

// The content bytes of a primitive.
std::optional<Bytes> Content(const Value& v) {
  Bytes c;
  switch (v.kind) {
    case Kind::Null:
    case Kind::Boolean:
      break;
    case Kind::Unsigned:
    case Kind::Enumerated:
      AppendBigEndian(c, v.number, UnsignedWidth(v.number));
      break;
    case Kind::Signed:
      AppendBigEndian(c, static_cast<std::uint32_t>(v.integer), SignedWidth(v.integer));
      break;
    case Kind::Real:
      AppendBigEndian(c, std::bit_cast<std::uint32_t>(v.real), 4);
      break;
    case Kind::Double:
      AppendBigEndian(c, std::bit_cast<std::uint64_t>(v.dbl), 8);
      break;
    case Kind::OctetString:
      c = v.octets;
      break;
    case Kind::CharacterString:
      c.push_back(0);  // ANSI X3.4
      if (v.text) {
        c.insert(c.end(), v.text->begin(), v.text->end());
      } else {
        c.push_back(0);  // a string never set is written as one NUL
      }
      break;
    case Kind::BitString: {
      const std::size_t n = v.bits.size();
      c.push_back(static_cast<std::uint8_t>(n % 8 == 0 ? 0 : 8 - n % 8));
      for (std::size_t i = 0; i < n; ++i) {
        if (i % 8 == 0) c.push_back(0);
        if (v.bits[i]) c.back() = static_cast<std::uint8_t>(c.back() | (0x80 >> (i % 8)));
      }
      break;
    }
    case Kind::Date:
      c.assign(v.date.begin(), v.date.end());
      break;
    case Kind::Time:
      c.assign(v.time.begin(), v.time.end());
      break;
    case Kind::ObjectIdentifier:
      AppendBigEndian(c, (v.object.type << 22) | (v.object.instance & kMaxInstance), 4);
      break;
    default:
      return std::nullopt;
  }
  return c;
}

// The length of a primitive element at the reader (the tag byte already known not to open or
// close a construct).
std::optional<std::size_t> PrimitiveLength(ByteReader at, std::size_t* header = nullptr) {
  std::uint8_t tag;
  if (!at.u8(tag)) return std::nullopt;
  const std::uint8_t lvt = tag & 0x07;
  std::size_t head = 1;
  std::size_t content = 0;
  if (lvt <= 4) {
    content = (tag == 0x10 || tag == 0x11) ? 0 : lvt;
  } else {
    std::uint8_t b;
    if (!at.u8(b) || b < 5) return std::nullopt;
    if (b < 254) {
      head = 2;
      content = b;
    } else if (b == 254) {
      std::uint16_t n;
      if (!at.u16be(n)) return std::nullopt;
      head = 4;
      content = n;
    } else {
      std::uint32_t n;
      if (!at.u32be(n)) return std::nullopt;
      head = 6;
      content = n;
    }
  }
  if (content > at.remaining()) return std::nullopt;
  if (header != nullptr) *header = head;
  return head + content;
}

std::uint32_t BigEndian(ByteReader& r) {
  std::uint32_t v = 0;
  std::uint8_t b;
  while (r.u8(b)) v = (v << 8) | b;
  return v;
}

Status ReadContent(Kind kind, std::uint8_t tag, std::size_t head, ByteReader content, Value& out) {
  const std::size_t n = content.remaining();
  switch (kind) {
    case Kind::Null:
      return (tag & 0x07) == 0 ? Status::Ok : Status::Malformed;
    case Kind::Boolean:
      if (!IsContextTag(tag)) {
        out.boolean = (tag & 0x07) == 1;
        return Status::Ok;
      } else {
        std::uint8_t b;
        if (n != 1 || !content.u8(b)) return Status::Malformed;
        out.boolean = b == 1;
        return Status::Ok;
      }
    case Kind::Unsigned:
    case Kind::Enumerated:
      if (n < 1 || n > 4) return Status::Malformed;
      out.number = BigEndian(content);
      return Status::Ok;
    case Kind::Signed: {
      if (n < 1 || n > 4) return Status::Malformed;
      const std::uint32_t raw = BigEndian(content);
      const unsigned shift = static_cast<unsigned>(32 - 8 * n);
      out.integer = static_cast<std::int32_t>(raw << shift) >> shift;
      return Status::Ok;
    }
    case Kind::Real:
      if (head != 1 || n != 4) return Status::Malformed;
      out.real = std::bit_cast<float>(BigEndian(content));
      return Status::Ok;
    case Kind::Double: {
      std::uint64_t raw;
      if (head != 2 || n != 8 || !content.u64be(raw)) return Status::Malformed;
      out.dbl = std::bit_cast<double>(raw);
      return Status::Ok;
    }
    case Kind::OctetString:
      out.octets.resize(n);
      return content.bytes(n, out.octets.data()) ? Status::Ok : Status::Malformed;
    case Kind::CharacterString: {
      if (n == 0 || !content.skip(1)) return Status::Malformed;  // the character set is not looked at
      std::string text(n - 1, '\0');
      if (!content.bytes(n - 1, text.data())) return Status::Malformed;
      out.text = std::move(text);
      return Status::Ok;
    }
    case Kind::BitString: {
      std::uint8_t unused = 0;
      if (n == 0) return Status::Ok;
      if (!content.u8(unused) || unused > 7) return Status::Malformed;
      Bytes data(n - 1);
      if (!content.bytes(n - 1, data.data())) return Status::Malformed;
      const std::size_t count = 8 * data.size() >= unused ? 8 * data.size() - unused : 0;
      for (std::size_t i = 0; i < count; ++i) out.bits.push_back((data[i / 8] & (0x80 >> (i % 8))) != 0);
      return Status::Ok;
    }
    case Kind::Date:
    case Kind::Time: {
      DateTimeBytes& target = kind == Kind::Date ? out.date : out.time;
      return head == 1 && n == 4 && content.bytes(4, target.data()) ? Status::Ok : Status::Malformed;
    }
    case Kind::ObjectIdentifier: {
      std::uint32_t raw;
      if (head != 1 || n != 4 || !content.u32be(raw)) return Status::Malformed;
      out.object = {raw >> 22, raw & kMaxInstance};
      return Status::Ok;
    }
    default:
      return Status::Failed;
  }
}

bool SameLayout(Kind a, Kind b) {
  const auto number = [](Kind k) { return k == Kind::Unsigned || k == Kind::Enumerated; };
  return a == b || (number(a) && number(b));
}

}  // namespace

Value Cleared(Kind kind) { return Value(kind); }

Status EncodeValue(Bytes& out, const Value& value, int contextTag) {
  const std::optional<Bytes> content = Content(value);
  if (!content) return Status::Failed;
  const bool context = contextTag != kApplicationTag;
  const auto number = static_cast<std::uint8_t>(context ? contextTag : static_cast<int>(value.kind));
  if (value.kind == Kind::Boolean) {
    if (!context) {
      out.push_back(static_cast<std::uint8_t>((number << 4) | (value.boolean ? 1 : 0)));
    } else {
      AppendTag(out, number, true, 1);
      out.push_back(value.boolean ? 1 : 0);
    }
    return Status::Ok;
  }
  AppendTag(out, number, context, content->size());
  out.insert(out.end(), content->begin(), content->end());
  return Status::Ok;
}

void EncodeOpeningTag(Bytes& out, int tag) { out.push_back(OpeningTag(tag)); }
void EncodeClosingTag(Bytes& out, int tag) { out.push_back(ClosingTag(tag)); }

Status EncodeEnclosedValue(Bytes& out, const Value& value, int tag) {
  EncodeOpeningTag(out, tag);
  const Status status = EncodeValue(out, value);
  EncodeClosingTag(out, tag);
  return status;
}

std::optional<std::uint8_t> PeekTag(ByteReader at) {
  std::uint8_t tag;
  if (!at.u8(tag)) return std::nullopt;
  return tag;
}

std::optional<std::size_t> ElementLength(ByteReader at) {
  std::array<std::uint8_t, kMaxNesting> open{};
  std::size_t depth = 0;
  const std::size_t start = at.remaining();
  do {
    const std::optional<std::uint8_t> tag = PeekTag(at);
    if (!tag) return std::nullopt;
    if ((*tag & 0x07) == 6) {
      if (!IsContextTag(*tag) || depth == kMaxNesting) return std::nullopt;
      open[depth++] = static_cast<std::uint8_t>(TagNumber(*tag));
      at.skip(1);
    } else if ((*tag & 0x07) == 7) {
      if (depth == 0 || *tag != ClosingTag(open[depth - 1])) return std::nullopt;
      --depth;
      at.skip(1);
    } else {
      const std::optional<std::size_t> length = PrimitiveLength(at);
      if (!length) return std::nullopt;
      at.skip(*length);
    }
  } while (depth > 0);
  return start - at.remaining();
}

std::optional<std::size_t> TagHeaderLength(ByteReader at) {
  const std::optional<std::uint8_t> tag = PeekTag(at);
  if (!tag || (*tag & 0x07) >= 6) return std::nullopt;
  std::size_t head = 0;
  if (!PrimitiveLength(at, &head)) return std::nullopt;
  return head;
}

Status DecodeValue(ByteReader& in, Kind kind, int contextTag, Value& out) {
  out.Reset(kind);
  const std::optional<std::uint8_t> tag = PeekTag(in);
  if (!tag) return Status::Malformed;
  if ((*tag & 0x07) >= 6) return Status::Malformed;
  if (IsContextTag(*tag)) {
    if (TagNumber(*tag) != contextTag) return Status::Malformed;
  } else if (!SameLayout(static_cast<Kind>(TagNumber(*tag)), kind)) {
    return Status::Malformed;
  }
  std::size_t head = 0;
  const std::optional<std::size_t> length = PrimitiveLength(in, &head);
  if (!length) return Status::Malformed;
  ByteReader element = in;
  element.skip(head);
  const Status status = ReadContent(kind, *tag, head, element.take(*length - head), out);
  if (status != Status::Ok) {
    out.Reset(kind);
    return status;
  }
  in.skip(*length);
  return Status::Ok;
}

Status DecodeAnyValue(ByteReader& in, Value& out) {
  const std::optional<std::uint8_t> tag = PeekTag(in);
  if (!tag) return Status::Malformed;
  if (IsContextTag(*tag)) return DecodeValue(in, Kind::OctetString, TagNumber(*tag), out);
  if (TagNumber(*tag) > 12) return Status::Unsupported;
  return DecodeValue(in, static_cast<Kind>(TagNumber(*tag)), kApplicationTag, out);
}

Status DecodeValueSequence(ByteReader content, Value& out) {
  const std::optional<std::size_t> first = ElementLength(content);
  if (first && *first == content.remaining()) return DecodeAnyValue(content, out);
  out.Reset(Kind::List);
  while (!content.empty()) {
    Value item;
    const Status status = DecodeAnyValue(content, item);
    if (status != Status::Ok) return status;
    out.items.push_back(std::move(item));
  }
  return Status::Ok;
}

Status ExpectOpeningTag(ByteReader& in, int tag) {
  std::uint8_t b;
  if (!in.u8(b)) return Status::Malformed;
  return b == OpeningTag(tag) ? Status::Ok : Status::Malformed;
}

Status ExpectClosingTag(ByteReader& in, int tag) {
  std::uint8_t b;
  if (!in.u8(b)) return Status::Malformed;
  return b == ClosingTag(tag) ? Status::Ok : Status::Malformed;
}

}  // namespace nx::bacnet
