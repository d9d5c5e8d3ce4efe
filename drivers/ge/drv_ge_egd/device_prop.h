// An EGD device's configuration: the alias table that resolves names to addresses, the
// exchanges the device consumes and those it produces, each with its ranges and image. The
// pages edit copies of the lists and hand them back while the device is not in use; the
// runtime reads the lists, the images and the change flags under the object's lock.
//
// Binary record after the base part: the aliases (a zero word, name, address), the consumers
// (the exchange record, producer ID, group, consumed period, time-out) and the producers (the
// exchange record, consumed address, resolved destination, consumed type, interval, reply
// rate). XML: AliasList, then ExchangeConfiguration with ConsumerExchangeList and
// ProducerExchangeList; a load checks what the pages keep (names, addresses, unique IDs and
// exchange numbers, range bounds) and logs what it refuses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/contract/custom_prop.h"
#include "drivers/ge/drv_ge_egd/egd_address.h"
#include "drivers/ge/drv_ge_egd/exchange.h"

class CScanTag;
class CTagDatabaseContainer;

namespace nx::ge::egd {

inline constexpr std::size_t kMaxAliases = 1024;
inline constexpr std::size_t kMaxExchanges = 16383;

struct CEgdAlias {
  CString name;       // letters, digits and "_"
  CString ipAddress;  // dotted IPv4 text
};

struct ProducerData {
  std::uint32_t destination = 0;  // network byte order: the group 224.0.7.g or the address
  std::uint32_t exchangeNumber = 0;
  std::int32_t intervalMs = 0;
  std::vector<std::uint8_t> data;
};

struct ConsumerGroups {
  bool changed = false;
  std::uint32_t mask = 0;
  std::size_t count = 0;
};

struct ProducerCount {
  bool changed = false;
  std::size_t count = 0;
};

using Consumers = std::vector<std::unique_ptr<CEgdConsumerExchange>>;
using Producers = std::vector<std::unique_ptr<CEgdProducerExchange>>;

class CEgdDeviceProp final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 0;
  // Where the messages of a refused XML load go (the driver logs them as errors); a copy logs
  // where its source does.
  using MessageLog = std::function<void(const std::u16string& text)>;

  // Empty, or duplicates of `source`'s aliases, exchanges and change flags.
  explicit CEgdDeviceProp(CTableObj* device, const CEgdDeviceProp* source = nullptr, MessageLog log = {});

  // Takes the base part only and clears the modified flag.
  void Copy(const CCustomProp& other) override;
  void GetSettingsText(CString& text) override;
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file) override;
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file) override;

  // Deep copies for the pages.
  std::vector<CEgdAlias> CopyAliases();
  Consumers CopyConsumers();
  Producers CopyProducers();
  // Replace a list with copies while the device is not in use (false, nothing changed, while
  // it is); marks the object modified and sets the list's change flag.
  bool SetAliases(const std::vector<CEgdAlias>& aliases);
  bool SetConsumers(const Consumers& consumers);
  bool SetProducers(const Producers& producers);

  // Group (digits only, 0 to 32), IP text, or alias name (without case): the destination, in
  // network byte order for addresses; nothing when the text does not resolve.
  std::optional<std::uint32_t> ResolveConsumedAddress(ConsumedType type, const CString& text);
  std::optional<std::uint32_t> FindAlias(const CString& name);

  // The exchange number of the exchange the address names, when its range exists, has the
  // address's reference and holds the point (the first exchange of that ID of its kind).
  std::optional<std::int32_t> FindAndValidateAddress(const EgdAddress& address);
  // One tag per point of every range, consumers first: group "ConsumerEx_00007", name
  // "C00007_00001_R00001", address "C7:1:R1"; Word or Boolean, 100 ms, producers writable.
  void GenerateTags(CTagDatabaseContainer& tags);

  // The runtime's reads of the change flags, which clear them.
  bool TakeConsumersChanged();
  bool TakeProducersChanged();

  // ---- the runtime's accessors (runtime_access.cpp), each under the object's lock ----

  // The tag's value from its exchange's image: false when the exchange is gone, a consumer's
  // data is stale at `nowMs` (`change` then says whether that is news, with `exchangeNumber`
  // for the message) or the value has no conversion.
  bool ReadTagValue(CScanTag& record, std::uint32_t nowMs, Timeliness& change, std::int32_t& exchangeNumber);
  // The tag's write value into its producer's image (found by exchange number).
  bool WriteTagValue(CScanTag& record);
  // Data of exchange `number` from `producer` (network byte order) into the first consumer
  // that has both; nothing when none has them or the length is not its data length.
  std::optional<Timeliness> ReceiveExchangeData(std::uint32_t producer, std::uint32_t number,
                                                std::span<const std::uint8_t> data, std::uint32_t nowMs);
  // What one packet of producer `index` carries now; nothing when the list has no such index.
  std::optional<ProducerData> GetProducerData(std::size_t index);
  // The multicast groups the consumers name (bit g - 1 for 224.0.7.g), recomputed when the
  // list changed since the last call or `force`.
  ConsumerGroups GetConsumerGroupMask(bool force);
  // The producer count, `changed` when the list changed since the last call or `force`.
  ProducerCount GetProducerCount(bool force);
  bool IsProducerMulticast(std::size_t index);

 private:
  class XmlLog;

  bool LoadAliasesXml(IXmlFile* xml, void* element, const WCHAR* prefix, XmlLog& log);
  bool LoadConsumersXml(IXmlFile* xml, void* configuration, const WCHAR* prefix, XmlLog& log);
  bool LoadProducersXml(IXmlFile* xml, void* configuration, const WCHAR* prefix, XmlLog& log);
  std::optional<std::uint32_t> Resolve(ConsumedType type, const CString& text) const;
  void AppendRanges(CString& text, const CEgdExchange& exchange) const;
  bool OwnerInUse();

  MessageLog m_log;
  std::vector<CEgdAlias> m_aliases;
  Consumers m_consumers;
  Producers m_producers;
  bool m_consumersChanged = true;
  bool m_producersChanged = true;
  // Where the consumer of an exchange number and producer was last found, so that a packet
  // does not search every consumer; an entry is checked before it is used, and a list
  // replaced since then only costs a search.
  std::unordered_map<std::uint64_t, std::size_t> m_receivers;
};

// Names of letters, digits and "_" only (an empty name too, as the pages never store one).
bool IsValidAliasName(const CString& name);

}  // namespace nx::ge::egd
