// What a controller's reply gives the driver: a frame judged by the connection's framer and
// matcher, and the data of a reply decoded into the value of a tag of one of a table of addresses
// (registers, bits, discretes, strings, system variables), or of a published variable whose
// lookup record came from the input too. No input may crash or read past its data.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/ge/common/addressing/ge_address.h"
#include "drivers/ge/drv_ge_srtp/srtp_link.h"
#include "drivers/ge/drv_ge_srtp/symbolic_tags.h"
#include "drivers/ge/drv_ge_srtp/tag_fields.h"
#include "drivers/ge/drv_ge_srtp/values.h"
#include "drivers/protocols/ge/srtp_symbols.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace {

namespace ge = nx::protocols::ge;

struct Address {
  const char16_t* text;
  int type;
};
constexpr Address kAddresses[] = {
    {u"R100", DATATYPE_WORD},         {u"R100", DATATYPE_SHORT},     {u"R100", DATATYPE_LONG},
    {u"R100", DATATYPE_FLOAT},        {u"R100", DATATYPE_BCD},       {u"R100.3", DATATYPE_BOOLEAN},
    {u"I17", DATATYPE_BOOLEAN},       {u"Q9", DATATYPE_BYTE},        {u"R1-R10 M", DATATYPE_STRING},
    {u"R1-R10 M H", DATATYPE_STRING}, {u"_TIME", DATATYPE_STRING},   {u"_SECOND", DATATYPE_BYTE},
    {u"_STATE", DATATYPE_BYTE},       {u"_RUN", DATATYPE_BOOLEAN},   {u"_PROGNAME", DATATYPE_STRING},
    {u"!Tank", DATATYPE_WORD},        {u"!Tank", DATATYPE_BOOLEAN},  {u"!Tank", DATATYPE_STRING},
    {u"!Tank", DATATYPE_FLOAT},       {u"!Tank [4]", DATATYPE_BYTE}, {u"!Tank [2]", DATATYPE_WORD},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + nx::protocols::ge::kSrtpSymbolRecordBytes) return 0;
  const Address& chosen = kAddresses[data[0] % std::size(kAddresses)];
  const std::span<const std::uint8_t> record24(data + 1, ge::kSrtpSymbolRecordBytes);
  const std::span<const std::uint8_t> rest = std::span(data, size).subspan(1 + ge::kSrtpSymbolRecordBytes);

  const nx::ge::srtp::SrtpFramer framer;
  nx::ge::srtp::SrtpMatcher matcher;
  std::vector<std::uint8_t> request(ge::kSrtpHeaderBytes, 0);
  ge::SetSrtpSequence(request, matcher.NewSequence());
  matcher.OnRequest(request);
  if (framer.Scan(rest).status == nx::kit::Framer::Status::Frame) (void)matcher.Judge(rest);

  int type = chosen.type;
  int access = -1;
  nx::ge::_tagGEADDRESS address;
  const nx::ge::GeAddressDevice device{.modelIndex = nx::ge::kGeModelPacSystems, .blockSize = 256};
  if (nx::ge::CheckGeAddress(chosen.text, device, type, access, address) != kAddressValid) return 0;
  CScanTag record;
  record.dataType = static_cast<DATATYPE>(type);
  nx::ge::srtp::PlaceGeTag(record, address, 0, nx::ge::srtp::kNoProgramBlock);
  if (address.IsArray()) {
    // The array's own storage, as the framework sizes it for the tag.
    record.value.vt = chosen.type == DATATYPE_BYTE ? VT_UI1 : VT_UI2;
    record.value.CreateArray(record.arrayRows, record.arrayColumns);
  }
  if (!address.symbolic) {
    (void)nx::ge::srtp::DecodeGeValue(record, rest);
    return 0;
  }
  std::vector<std::uint8_t> reply(56, 0);
  reply[54] = 1;
  reply.insert(reply.end(), record24.begin(), record24.end());
  const auto lookup = ge::ParseSrtpLookupReply(reply, 1);
  if (!lookup) return 0;
  if (nx::ge::srtp::ApplyLookupRecord(record, lookup->records[0], 1, 256) != nx::ge::srtp::LookupOutcome::Found) {
    return 0;
  }
  (void)nx::ge::srtp::DecodeSymbolicValue(record, rest);
  record.writeValue = record.value;
  (void)nx::ge::srtp::SymbolicWriteBytes(record);
  return 0;
}
