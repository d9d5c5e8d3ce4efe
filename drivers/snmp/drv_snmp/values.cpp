/*
 * Turns a variable binding received over SNMP into the driver's own values and texts. ConvertValue
 * builds the typed value of a tag, TrapValueText the value text of a trap record, and
 * EventFieldText one field of a trap event. The three share the helpers for addresses, OIDs and
 * octets but apply different padding and length limits, so a change to one format does not carry
 * over to the others. No state is kept between calls, and only PrintedOid reaches the net-snmp
 * library, through WithNetSnmp.
 */
#include "drivers/snmp/drv_snmp/values.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/values/datatype.h"
#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "platform/text/ansi.h"
#include "platform/text/format.h"

// Last: the library's headers define macros of their own.
#include "drivers/snmp/drv_snmp/netsnmp_calls.h"

namespace nx::snmp {
namespace {

// The text values of the work buffer are cut to this many bytes.
constexpr std::size_t kWorkBuffer = 1024;

// Taking the byte as unsigned keeps the argument in the range these functions accept. Both follow
// the C locale, so the answer for bytes above 0x7F depends on it.
bool IsShown(std::uint8_t byte) { return std::isprint(byte) != 0 || std::isspace(byte) != 0; }

// `format` must consume exactly four integers. Fewer than four bytes give an empty text, and bytes
// after the fourth are ignored.
std::string FourNumbers(const std::vector<std::uint8_t>& bytes, const char* format) {
  if (bytes.size() < 4) return std::string();
  char text[32];
  std::snprintf(text, sizeof text, format, bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

// The OID as the library prints it with the loaded MIB modules.
std::string PrintedOid(const Oid& name) {
  std::string printed;
  if (name.empty()) return printed;
  WithNetSnmp([&](const NetSnmpCalls& call) {
    oid arcs[MAX_OID_LEN];
    // Arcs beyond MAX_OID_LEN are dropped so that the fixed array cannot overflow.
    const std::size_t length = std::min<std::size_t>(name.size(), MAX_OID_LEN);
    std::copy_n(name.begin(), length, arcs);
    u_char* buffer = nullptr;
    size_t size = 0;
    size_t used = 0;
    int overflow = 0;
    // The buffer starts out null; the argument 1 lets the library allocate and enlarge it, which
    // is why it is released with free() below.
    call.netsnmp_sprint_realloc_objid_tree(&buffer, &size, &used, 1, &overflow, arcs, length);
    if (buffer != nullptr) {
      printed.assign(reinterpret_cast<const char*>(buffer), std::min<std::size_t>(used, kWorkBuffer));
      free(buffer);
    }
  });
  // When the library yields no text, the numeric form stands in, such as ".1.3.6".
  return printed.empty() ? DottedOid(name) : printed;
}

// Cuts to the work buffer's size first, then at the first zero byte: 41 00 42 gives "A".
std::string AnsiText(const std::vector<std::uint8_t>& bytes) {
  std::string text(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kWorkBuffer)));
  if (const std::size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

char TypeLetter(std::uint8_t type) {
  switch (type) {
    case kAsnInteger:
      return 'i';
    case kAsnBitString:
      return 'b';
    case kAsnOctetString:
      return 's';
    case kAsnObjectId:
      return 'o';
    case kAsnIpAddress:
    case kAsnNsapAddress:
      return 'a';
    case kAsnCounter32:
      return 'c';
    case kAsnGauge32:
      return 'u';
    case kAsnTimeTicks:
      return 't';
    case kAsnCounter64:
      return 'C';
    default:
      return '=';
  }
}

// An empty octet string needs no hexadecimal, because all_of holds for an empty range.
bool NeedsHex(const std::vector<std::uint8_t>& bytes) { return !std::all_of(bytes.begin(), bytes.end(), IsShown); }

char LearnedLetter(const SnmpVar& var) {
  const char letter = TypeLetter(var.type);
  // Only the letter 's' can become 'x'. The bytes 41 0A stay 's', since a line feed is white
  // space, while 41 00 gives 'x'.
  return letter == 's' && NeedsHex(var.bytes) ? 'x' : letter;
}

std::string HexText(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ' ';
    // High digit first, so the byte 10 becomes "0A"; n bytes give 3n - 1 characters.
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

std::string DottedOid(const Oid& name) {
  std::string text;
  for (std::uint32_t arc : name) text += "." + std::to_string(arc);
  return text;
}

// The caller's `letter`, not the bytes at hand, chooses hexadecimal here, whereas TrapValueText
// inspects the bytes each time.
CVariantValue ConvertValue(const SnmpVar& var, int dataType, char letter, bool hexForLetterX) {
  CVariantValue value;
  // A binding without a value counts as 0 in the integer cases, while a string tag gets an empty
  // text.
  const auto integer = [&] { return var.hasValue ? var.integer : 0; };
  switch (dataType) {
    case DATATYPE_STRING: {
      std::string text;
      if (var.hasValue) {
        // Addresses and object identifiers are tested before the letter, so an 'x' does not change
        // how they are written.
        if (var.type == kAsnIpAddress || var.type == kAsnNsapAddress) {
          text = FourNumbers(var.bytes, "%03d.%03d.%03d.%03d");
        } else if (var.type == kAsnObjectId) {
          text = PrintedOid(var.objectId);
        } else if (letter == 'x' && hexForLetterX) {
          std::vector<std::uint8_t> bytes = var.bytes;
          // Limits the source bytes, not the text: 1024 bytes still produce 3071 characters.
          if (bytes.size() > kWorkBuffer) bytes.resize(kWorkBuffer);
          text = HexText(bytes);
        } else if (var.type == kAsnOctetString || var.type == kAsnBitString || var.type == kAsnOpaque) {
          text = AnsiText(var.bytes);
        } else if (var.type == kAsnCounter64) {
          // Joins the two 32-bit halves; high 1 and low 5 give 4294967301. Widening before the
          // shift keeps the upper half.
          text = std::to_string((static_cast<std::uint64_t>(var.high) << 32) | var.low);
        } else if (var.type == kAsnCounter32 || var.type == kAsnGauge32 || var.type == kAsnTimeTicks) {
          text = std::to_string(static_cast<std::uint32_t>(integer()));
        } else if (var.type == kAsnInteger || var.type == kAsnBoolean) {
          text = std::to_string(static_cast<std::int32_t>(integer()));
        }
      }
      // A type matched by none of the branches still yields a string value, an empty one.
      value.SetString(nx::text::AnsiToUtf16(text).c_str());
      break;
    }
    case DATATYPE_SHORT:
      value.vt = VT_I2;
      // Keeps the low 16 bits without clamping, so 70000 becomes 4464.
      value.iVal = static_cast<SHORT>(integer());
      break;
    case DATATYPE_WORD:
      value.vt = VT_UI2;
      value.uiVal = static_cast<WORD>(integer());
      break;
    case DATATYPE_LONG:
      value.vt = VT_I4;
      value.lVal = static_cast<LONG>(integer());
      break;
    case DATATYPE_DWORD:
      value.vt = VT_UI4;
      value.ulVal = static_cast<DWORD>(integer());
      break;
    case DATATYPE_DOUBLE:
      value.vt = VT_R8;
      if (var.type == kAsnCounter64) {
        // Counts above 2^53 are rounded to the nearest double.
        value.dblVal = static_cast<double>((static_cast<std::uint64_t>(var.high) << 32) | var.low);
      } else if (var.type == kAsnCounter32 || var.type == kAsnGauge32 || var.type == kAsnTimeTicks) {
        // The unsigned step keeps counters above 2147483647 from turning negative.
        value.dblVal = static_cast<double>(static_cast<std::uint32_t>(integer()));
      } else {
        value.dblVal = static_cast<double>(integer());
      }
      break;
    default:
      break;
  }
  return value;
}

std::string TrapValueText(const SnmpVar& var) {
  if (!var.hasValue) return std::string();
  switch (var.type) {
    case kAsnBoolean:
      return var.integer != 0 ? "1" : "0";
    case kAsnInteger:
      return std::to_string(static_cast<std::int32_t>(var.integer));
    case kAsnOctetString:
      // A zero byte forces hexadecimal, so the plain text holds none. Unlike AnsiText, neither
      // form is cut to the work buffer.
      return NeedsHex(var.bytes) ? HexText(var.bytes) : std::string(var.bytes.begin(), var.bytes.end());
    case kAsnObjectId:
      return DottedOid(var.objectId);
    case kAsnIpAddress:
      return FourNumbers(var.bytes, "%d.%d.%d.%d");
    case kAsnCounter32:
    case kAsnGauge32:
    case kAsnTimeTicks:
      return std::to_string(static_cast<std::uint32_t>(var.integer));
    default:
      return std::string();
  }
}

std::string EventFieldText(const SnmpVar& var) {
  std::string text = DottedOid(var.name);
  // The limit covers the OID alone and is applied before the colon, so the separator survives even
  // after a cut.
  if (text.size() > kWorkBuffer) text.resize(kWorkBuffer);
  text += ':';
  if (!var.hasValue) return text;
  switch (var.type) {
    case kAsnBoolean:
      text += var.integer != 0 ? "1" : "0";
      break;
    case kAsnInteger:
    case kAsnCounter32:
    case kAsnGauge32:
    case kAsnTimeTicks:
      text += std::to_string(static_cast<std::int32_t>(var.integer));
      break;
    case kAsnOctetString:
      text += AnsiText(var.bytes);
      break;
    case kAsnObjectId:
      text += DottedOid(var.objectId);
      break;
    case kAsnIpAddress:
      text += FourNumbers(var.bytes, "%d.%d.%d.%d");
      break;
    default:
      break;
  }
  return text;
}

}  // namespace nx::snmp
