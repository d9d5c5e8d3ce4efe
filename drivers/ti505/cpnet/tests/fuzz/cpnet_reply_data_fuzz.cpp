// What a module's reply gives the driver: a frame judged by the link's matcher against a plain
// read request, and the words of a reply decoded into the value of a tag of one of a table of
// addresses (numbers, bits, drums, strings of each form, force lists, TI565 points). No input
// may crash or read past its data.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/ti505/cpnet/addresses.h"
#include "drivers/ti505/cpnet/camp_link.h"
#include "drivers/ti505/cpnet/requests.h"
#include "drivers/ti505/cpnet/tag_fields.h"
#include "drivers/ti505/cpnet/values.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace {

struct Address {
  const char16_t* text;
  int type;
};
constexpr Address kAddresses[] = {
    {u"V100", DATATYPE_WORD},         {u"V100", DATATYPE_SHORT},       {u"V100", DATATYPE_LONG},
    {u"V100", DATATYPE_FLOAT},        {u"V100", DATATYPE_BCD},         {u"V100.3", DATATYPE_BOOLEAN},
    {u"V100.3", DATATYPE_WORD},       {u"LCF1.31", DATATYPE_BOOLEAN},  {u"LPV1", DATATYPE_FLOAT},
    {u"DCP3.2", DATATYPE_WORD},       {u"X17", DATATYPE_BOOLEAN},      {u"V200.10H", DATATYPE_STRING},
    {u"V200.250L", DATATYPE_STRING},  {u"V300-V310", DATATYPE_STRING}, {u"V300-V310C", DATATYPE_STRING},
    {u"V300-V310P", DATATYPE_STRING}, {u"DCC4", DATATYPE_DWORD},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const Address& chosen = kAddresses[data[0] % std::size(kAddresses)];
  const bool ti565 = (data[1] & 1) != 0;
  const std::span<const std::uint8_t> rest(data + 2, size - 2);

  nx::ti505::CampMatcher matcher;
  const std::string request = nx::ti505::CampReadRequest({1, 100}, 4, data[1]);
  matcher.OnRequest({reinterpret_cast<const std::uint8_t*>(request.data()), request.size()});
  (void)matcher.Judge(rest);

  int type = chosen.type;
  int access = kAccessReadOnly;
  nx::ti505::_tag505ETHADDRESS address;
  if (nx::ti505::Check505EthernetAddress(chosen.text, type, access, {}, address) != kAddressValid) return 0;
  CScanTag record;
  record.dataType = static_cast<DATATYPE>(type);
  nx::ti505::PlaceEthernetTag(record, address, {250, ti565}, 0);
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
    words.push_back(static_cast<std::uint16_t>(rest[i] << 8 | rest[i + 1]));
  const std::vector<std::uint8_t> block =
      nx::ti505::BlockDataOf(words, nx::ti505::EthernetFieldsOf(record).ti565Discrete);
  (void)nx::ti505::DecodeEthernetValue(record, block);
  return 0;
}
