#include "drivers/ab_pccc/cardnet/device_id.h"

#include "drivers/ab_pccc/cardnet/card_types.h"

namespace nx::cardnet {

DeviceIdCheck CheckDeviceId(std::u16string_view text, const CardNetworkOfChannel& channel) {
  // The integer value of the text: blanks, a sign and the digits up to the first other character.
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    if (value < 1000000) value = value * 10 + (text[i] - u'0');
  }
  DeviceIdCheck check;
  check.id = static_cast<int>(negative ? -value : value);
  if (check.id < 0 || check.id > HighestStation(channel.network)) return check;
  if (check.id == channel.cardStation) {
    check.conflictsWithCard = true;
    return check;
  }
  check.valid = true;
  return check;
}

}  // namespace nx::cardnet
