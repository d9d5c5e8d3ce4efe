/*
 * Reads device IDs with one grammar for all models and keeps the model's own rules apart from it.
 * CheckDeviceId applies those rules and returns the ID printed afresh from the parsed values.
 * BuildPortSegment parses the stored text but does not test its form against the model; it reports
 * a failed parse or too large a slot through the valid flag.
 */
#include "drivers/ab_pccc/cipnet/settings/device_id.h"

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::cipnet {
namespace {

using kit::DecimalText;
using kit::RouteHop;
using kit::TextCursor;

constexpr std::uint32_t kMaxPort = 65535;
constexpr std::uint32_t kMaxSlot = 255;
constexpr std::uint32_t kFirstExtendedPort = 15;
constexpr std::uint8_t kExtendedPort = 0x0F;
constexpr std::uint8_t kExtendedLink = 0x10;

enum class Form : std::uint8_t { AddressOnly, CpuSlot, Gateway };

struct ParsedId {
  std::uint32_t address = 0;
  Form form = Form::AddressOnly;
  std::uint32_t port = 0;
  std::vector<RouteHop> path;
  std::uint32_t slot = 0;
  char16_t channel = 0;  // 'A' or 'B'
  std::uint32_t node = 0;
};

// Blanks are skipped on both sides of the number, so callers can test for a separator or the end
// right away.
std::optional<std::uint32_t> Digits(TextCursor& cursor, std::size_t maxDigits) {
  cursor.SkipBlanks();
  const auto value = cursor.Number({.base = 10, .cap = 0xFFFFFFFFu, .maxDigits = maxDigits});
  cursor.SkipBlanks();
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

// The grammar of every model; the model's own rules are checked afterwards.
std::optional<ParsedId> Parse(std::u16string_view text) {
  TextCursor cursor(text);
  ParsedId id;
  const auto address = kit::ReadIpv4(cursor);
  if (!address) return std::nullopt;
  id.address = *address;
  cursor.SkipBlanks();
  // A bare address ends here, with the form still AddressOnly and no port or slot.
  if (cursor.AtEnd()) return id;
  // The colon is short for port 1, so "ip:2" has the normal form "ip,1,2".
  if (cursor.Take(u':')) {
    id.port = 1;
  } else {
    if (!cursor.Take(u',')) return std::nullopt;
    const auto port = Digits(cursor, 5);
    if (!port || *port > kMaxPort || !cursor.Take(u',')) return std::nullopt;
    id.port = *port;
  }
  cursor.SkipBlanks();
  // The path may be left out, but once its bracket is open it must parse and a comma must follow.
  if (cursor.Peek() == u'[') {
    auto path = kit::ReadRoutePath(cursor);
    cursor.SkipBlanks();
    if (!path || !cursor.Take(u',')) return std::nullopt;
    id.path = std::move(*path);
  }
  const auto slot = Digits(cursor, 3);
  if (!slot) return std::nullopt;
  id.slot = *slot;
  // The form grows with the text: an ID that ends after the slot stays a CpuSlot, and only a full
  // channel and node make it a Gateway.
  id.form = Form::CpuSlot;
  if (cursor.AtEnd()) return id;
  if (!cursor.Take(u'.')) return std::nullopt;
  cursor.SkipBlanks();
  if (cursor.Peek() != u'A' && cursor.Peek() != u'B') return std::nullopt;
  id.channel = cursor.Peek();
  cursor.Advance();
  cursor.SkipBlanks();
  if (!cursor.Take(u'.')) return std::nullopt;
  const auto node = Digits(cursor, 2);
  // The node has two digits at most, and text left behind it makes the whole ID invalid.
  if (!node || !cursor.AtEnd()) return std::nullopt;
  id.node = *node;
  id.form = Form::Gateway;
  return id;
}

// The form the model takes.
bool FitsModel(const ParsedId& id, int model, bool eniLogixPort) {
  if (!kit::IsHostAddress(id.address)) return false;
  // The grammar lets three digits through, up to 999, but the route has one byte for the slot.
  if (id.form != Form::AddressOnly && id.slot > kMaxSlot) return false;
  // ENI Logix models are decided before the general Logix test, which takes only the CPU slot form
  // and would refuse a bare address.
  if (IsEniLogixModel(model)) return id.form == Form::AddressOnly || (eniLogixPort && id.form == Form::CpuSlot);
  if (IsLogixModel(model)) return id.form == Form::CpuSlot;
  if (IsGatewayModel(model)) return id.form == Form::Gateway;
  if (IsEniPcccModel(model) || IsMicroLogixEipModel(model)) return id.form == Form::AddressOnly;
  return false;
}

std::u16string NormalForm(const ParsedId& id) {
  std::u16string text = kit::FormatIpv4(id.address);
  if (id.form == Form::AddressOnly) return text;
  text += u',' + DecimalText(id.port) + u',';
  if (!id.path.empty()) text += kit::FormatRoutePath(id.path) + u',';
  text += DecimalText(id.slot);
  if (id.form == Form::Gateway) text += std::u16string(u".") + id.channel + u'.' + DecimalText(id.node);
  return text;
}

// The low byte goes first: port 300, 0x012C, is written as 2C 01.
void PutWord(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// One port segment: the port and the link behind it.
void PutPortSegment(std::vector<std::uint8_t>& bytes, std::uint32_t port, std::uint32_t link, bool linkIsAddress) {
  const bool extended = port >= kFirstExtendedPort;
  bytes.push_back(static_cast<std::uint8_t>((extended ? kExtendedPort : port) | (linkIsAddress ? kExtendedLink : 0)));
  if (!linkIsAddress) {
    if (extended) PutWord(bytes, port);
    bytes.push_back(static_cast<std::uint8_t>(link));
    return;
  }
  const std::u16string text = kit::FormatIpv4(link);
  bytes.push_back(static_cast<std::uint8_t>(text.size()));
  // The extended port stands behind the length byte here, whereas with a numeric link it directly
  // follows the first byte.
  if (extended) PutWord(bytes, port);
  for (const char16_t c : text) bytes.push_back(static_cast<std::uint8_t>(c));
  // The pad byte is not counted in the length: a text of 11 characters has length 11 and takes 12
  // bytes.
  if (text.size() % 2 != 0) bytes.push_back(0);
}

// A segment joins a port with the link reached through it, while a hop holds a link and the port
// that leads on from there, so the port is carried over from hop to hop. Port 1, path [2,3] and
// slot 0 give 01 02 03 00.
std::vector<std::uint8_t> RouteBytes(const ParsedId& id) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t port = id.port;
  for (const RouteHop& hop : id.path) {
    PutPortSegment(bytes, port, hop.link, hop.linkIsAddress);
    port = hop.port;
  }
  PutPortSegment(bytes, port, id.slot, false);
  return bytes;
}

}  // namespace

std::optional<std::u16string> CheckDeviceId(std::u16string_view text, int model, bool eniLogixPort) {
  const std::optional<ParsedId> id = Parse(text);
  if (!id || !FitsModel(*id, model, eniLogixPort)) return std::nullopt;
  return NormalForm(*id);
}

DeviceRoute BuildPortSegment(int model, std::u16string_view text) {
  std::u16string stored(text);
  // A bare ENI Logix address is completed with port 3 and slot 1, so it parses as a CpuSlot and
  // gets the route bytes 03 01.
  if (IsEniLogixModel(model) && stored.find(u',') == std::u16string::npos) stored += u",3,1";
  DeviceRoute route;
  const std::optional<ParsedId> id = Parse(stored);
  if (!id) return route;
  route.address = id->address;
  route.valid = id->form == Form::AddressOnly || id->slot <= kMaxSlot;
  // The address is already set, so a result without route bytes still carries it.
  if (id->form == Form::AddressOnly || IsMicroLogixEipModel(model) || !route.valid) return route;
  route.route = RouteBytes(*id);
  if (id->form != Form::Gateway) return route;
  if (IsControlNetGatewayModel(model)) {
    // For ControlNet the last step is one more port segment, with port 2 for A or 3 for B and the
    // node as link: ".A.5" adds 02 05. For the other gateways channel and node stay out of the
    // route, in fields of their own.
    route.route.push_back(id->channel == u'A' ? 2 : 3);
    route.route.push_back(static_cast<std::uint8_t>(id->node));
  } else {
    route.gatewayChannel = id->channel == u'A' ? 1 : 2;
    route.node = static_cast<std::uint8_t>(id->node);
  }
  return route;
}

}  // namespace nx::cipnet
