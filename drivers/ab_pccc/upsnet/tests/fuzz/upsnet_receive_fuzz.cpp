// The UPS driver's readers of outside input: a response as the engine reads it (its request ID,
// error status, values by every tag type), a walk's returned identifier, a trap into the trap
// slots, and a tag address.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "drivers/ab_pccc/upsnet/addresses.h"
#include "drivers/ab_pccc/upsnet/object_ids.h"
#include "drivers/ab_pccc/upsnet/trap_slots.h"
#include "drivers/ab_pccc/upsnet/ups_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::upsnet;
  const std::span<const std::uint8_t> input(data, size);

  std::uint32_t id = 0;
  ReadRequestId(input, id);
  const UpsResponse response = ReadResponse(input);
  for (const nx::snmp::CSnmpVarBind& binding : response.bindings) {
    for (const DATATYPE type : {DATATYPE_STRING, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD}) {
      ValueOf(binding, type);
    }
    TextOfArcs(binding.name);
  }

  TrapSlots slots;
  int owner = 0;
  const std::uint32_t name[] = {1, 3, 6, 1, 4, 1, 318, 2, 3, 3, 0};
  slots.Read(&owner, name);
  slots.Store(input);
  slots.Read(&owner, name);

  std::u16string text;
  for (std::size_t i = 1; i + 1 < size && text.size() < kMaxAddressText; i += 2) {
    text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  }
  DATATYPE type = size > 0 ? static_cast<DATATYPE>(static_cast<int>(data[0] % 34) - 1) : DATATYPE_DEFAULT;
  UpsAddress address;
  if (ParseUpsAddress(text, type, address) == AddressCode::Valid) StoredAddress(address);
  return 0;
}
