// One feed's HTTP exchange with the weather service: a connection of its own, kept open between
// fetches unless the service asks to close it, on the kit's synchronous stream link driven by
// the feed's thread. A connect waits in slices that double from 3 s up to the connect time-out,
// each a fresh attempt on the first resolved address; a connect time-out drops that address so
// that the next fetch tries the next one. A response is complete when the service closes after
// a byte, when it holds "</aws:weather>", or at 64 KiB; its header scan finds the status text,
// the connection's fate and the XML body, which is loaded into the feed's document.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/transport/matchers.h"
#include "drivers/kit/transport/no_adapter.h"
#include "drivers/kit/transport/open_end_framers.h"
#include "drivers/kit/transport/sync_link.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_status.h"
#include "platform/mfc/cstring.h"

namespace nx::weather {

// Resolves a host name within `timeoutMs` into IPv4 addresses (host byte order); false when
// none is found.
using HostResolver = std::function<bool(const std::u16string& host, DWORD timeoutMs, std::vector<std::uint32_t>&)>;
// The framework's resolver (the server's host-name resolver callback).
HostResolver FrameworkResolver();

// Where and how a fetch goes; read from the device and the channel before each fetch.
struct ExchangeSettings {
  std::u16string host{};          // the service's data-feed host
  std::u16string namespaceUri{};  // of the "aws" prefix in responses
  std::uint16_t port = 80;
  std::uint32_t connectTimeoutS = 30;
  DWORD requestTimeoutMs = 10000;
  std::uint32_t adapter = kit::kNoAdapter;  // the channel's network adapter (host byte order)
};

// Where the frames of an exchange are shown (the channel's diagnostics) and a failed bind is
// told (once until a bind succeeds).
class ExchangeWatcher {
 public:
  virtual void OnTxFrame(std::span<const std::uint8_t> frame) = 0;
  virtual void OnRxFrame(std::span<const std::uint8_t> frame) = 0;
  virtual void OnBindFailed() = 0;

 protected:
  ~ExchangeWatcher() = default;
};

struct ExchangeResult {
  FeedStatus status = FeedStatus::Ok;
  CString detail;  // the message of a failure (1506 to 1510, 1512)
};

class FeedExchange final : private kit::LinkOwner {
 public:
  FeedExchange(HostResolver resolver, ExchangeWatcher* watcher);
  ~FeedExchange();
  FeedExchange(const FeedExchange&) = delete;
  FeedExchange& operator=(const FeedExchange&) = delete;

  // GETs `path` and loads the body into `xml` (status Ok) or tells why not. `masked` is a text
  // of the path that the diagnostics show in its place (the Service ID hidden). On the feed's
  // thread.
  ExchangeResult Exchange(const std::string& path, const std::string& masked, const ExchangeSettings& settings,
                          CXmlFile& xml);
  // Closes the connection (the next exchange connects anew). On the feed's thread.
  void Close();
  // Ends a wait of the exchange at once, and every later one: the feed stops. From any thread.
  void Interrupt() { m_link.Interrupt(); }

  bool IsConnected() { return m_link.TheLink().IsConnected(); }

 private:
  // Connects in slices and sends the request; the outcome of the last try.
  kit::SyncOutcome ConnectAndRequest(const kit::LinkPeer& peer, std::span<const std::uint8_t> request,
                                     const ExchangeSettings& settings, bool& connectTimedOut);
  ExchangeResult Failure(FeedStatus status, UINT message, int error = 0) const;
  ExchangeResult Outcome(std::span<const std::uint8_t> response, const ExchangeSettings& settings, CXmlFile& xml);

  void OnReply(std::span<const std::uint8_t>) override {}
  void OnNoReply(kit::LinkFailure) override {}
  void OnTxFrame(std::span<const std::uint8_t> frame) override;
  void OnRxFrame(std::span<const std::uint8_t> frame) override;
  void OnBindFailed() override;

  HostResolver m_resolve;
  ExchangeWatcher* m_watcher;
  const kit::InputEndFramer m_framer;
  kit::AnyFrameMatcher m_matcher;
  kit::SyncStreamClient m_link;
  std::vector<std::uint32_t> m_addresses;  // resolved; the first is used
  // The request as sent, and as the diagnostics show it.
  std::string m_request;
  std::string m_maskedRequest;
};

}  // namespace nx::weather
