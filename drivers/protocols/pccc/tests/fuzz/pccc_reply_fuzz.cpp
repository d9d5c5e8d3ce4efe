// A reply to one tag's read, checked and decoded. The first bytes pick the tag (address, model
// and data type from the table below), the dialect and the request's TNS; the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/address_rules.h"
#include "drivers/protocols/pccc/messages.h"
#include "drivers/protocols/pccc/model_limits.h"
#include "drivers/protocols/pccc/tag_messages.h"

using namespace nx::pccc;

namespace {

struct Tag {
  const char16_t* address;
  int model;
  int type;
};

// The first input byte modulo the 18 entries picks the tag, so byte 20 picks N7:6. Adding or
// reordering entries makes saved inputs run another tag, and an entry that fails validation aborts
// the first input that picks it.
const Tag kTags[] = {
    {u"N7:3/5", kModelSlc504, DATATYPE_DEFAULT},
    {u"N7:4", kModelSlc504, DATATYPE_SHORT},
    {u"N7:6", kModelPlc5, DATATYPE_LBCD},
    {u"N7:8", kModelSlc504, DATATYPE_FLOAT},
    {u"F8:2", kModelPlc5, DATATYPE_DEFAULT},
    {u"T4:2.DN", kModelSlc504, DATATYPE_DEFAULT},
    {u"A9:3", kModelSlc504, DATATYPE_CHAR},
    {u"A9:1/5", kModelSlc504, DATATYPE_DEFAULT},
    {u"A9:3 [5]", kModelPlc5, DATATYPE_CHAR},
    {u"ST10:1", kModelSlc504, DATATYPE_DEFAULT},
    {u"PD13:1.SP", kModelPlc5, DATATYPE_DEFAULT},
    {u"MG14:1.DN", kModelSlc504, DATATYPE_DEFAULT},
    {u"HSC:0.HIP", kModelMicroLogix, DATATYPE_DEFAULT},
    {u"RTC:0", kModelMicroLogix, DATATYPE_DEFAULT},
    {u"CS0:2", kModelMicroLogix, DATATYPE_DEFAULT},
    {u"N7:20 [2][3]", kModelSlc504, DATATYPE_WORD},
    {u"N7:40 [3]", kModelSlc504, DATATYPE_BCD},
    {u"F8:10 [3]", kModelPlc5, DATATYPE_FLOAT},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const Tag& tag = kTags[data[0] % std::size(kTags)];
  const PcccDialect dialect{tag.model == kModelPlc5, (data[1] & 1) != 0};
  const auto tns = static_cast<std::uint16_t>(data[2] | (data[3] << 8));
  const std::span<const std::uint8_t> reply(data + 4, size - 4);

  int type = tag.type;
  int writable = -1;
  PcccAddress a;
  if (ValidatePcccAddress(tag.address, {tag.model, RequestSize::Small, {}}, type, writable, a) != AddressCode::Valid) {
    std::abort();  // every tag of the table is valid
  }
  // Strings and arrays take OwnReadSpan; other tags read a block that is just the tag itself, from
  // its blockOffset and readSize. The same flag picks the decoder below, which has to match the
  // span the bytes came from.
  const bool own = type == DATATYPE_STRING || type >= kArrayDataTypeOffset;
  const ReadSpan span = own ? OwnReadSpan(a) : BlockReadSpan(a, a.blockOffset, a.readSize);
  // A function file reply carries three bytes per item, so two items are checked against 6 bytes
  // instead of span.byteCount. Zero items marks an ordinary reply.
  const std::size_t items = a.isFunctionFile != 0 ? FunctionFileItems(a, span).size() : 0;
  const ReplyVerdict verdict = CheckReply(reply, tns, items != 0 ? 3 * items : span.byteCount);
  if (verdict.cause != ReplyCause::Ok) return 0;
  std::vector<std::uint8_t> bytes(verdict.data.begin(), verdict.data.end());
  if (items != 0) {
    std::vector<std::uint8_t> words(2 * items);
    // CheckReply has already held the data to 3 * items bytes, so unpacking has to fill words
    // exactly, for instance 6 bytes into 4.
    if (UnpackFunctionFileReply(bytes, items, words) != words.size()) std::abort();
    bytes = words;
  }
  const auto value = own ? DecodeOwnRead(a, type, bytes, dialect) : DecodeTagValue(a, type, bytes, dialect);
  // Decoding to no value is an accepted outcome, but a text longer than the bytes the tag reads is
  // not.
  if (value && type == DATATYPE_STRING && value->text.size() > a.readSize) std::abort();
  return 0;
}
