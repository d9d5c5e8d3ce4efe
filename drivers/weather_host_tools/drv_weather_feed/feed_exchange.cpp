#include "drivers/weather_host_tools/drv_weather_feed/feed_exchange.h"

#include <arpa/inet.h>

#include <algorithm>

#include "drivers/protocols/weather_feed/feed_request.h"
#include "drivers/protocols/weather_feed/response_scan.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"
#include "platform/net/socket_errors.h"
#include "platform/text/ansi.h"
#include "platform/text/utf.h"

namespace nx::weather {
namespace {

constexpr DWORD kMsPerSecond = 1000;
// The system's code a failed send reports in the detail (the link tells no code of its own).
constexpr int kSendErrorCode = WSAECONNRESET;

kit::LinkRules ExchangeRules() {
  kit::LinkRules rules;
  rules.receiveCapacity = kResponseCapacity;
  rules.keepAlive = true;
  rules.maxBadReplies = 0;
  rules.closeOnTimeOut = true;
  rules.drainBeforeSend = true;
  return rules;
}

CString Message(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A host name goes into the request's Host line: nothing that ends or splits a line.
bool IsSafeHost(const std::string& host) {
  return !host.empty() && std::none_of(host.begin(), host.end(),
                                       [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

}  // namespace

HostResolver FrameworkResolver() {
  return [](const std::u16string& host, DWORD timeoutMs, std::vector<std::uint32_t>& addresses) {
    std::vector<DWORD> found;
    if (FwCallHostResolver(host.c_str(), timeoutMs, found) != 0) return false;
    for (const DWORD address : found) addresses.push_back(ntohl(address));
    return !addresses.empty();
  };
}

FeedExchange::FeedExchange(HostResolver resolver, ExchangeWatcher* watcher)
    : m_resolve(std::move(resolver)),
      m_watcher(watcher),
      m_framer(kit::InputEnd{.cap = kResponseCapacity, .endMarker = kResponseEnd}),
      m_link(m_framer, m_matcher, ExchangeRules(), this) {}

FeedExchange::~FeedExchange() { m_link.Close(); }

void FeedExchange::Close() { m_link.Close(); }

ExchangeResult FeedExchange::Failure(FeedStatus status, UINT message, int error) const {
  ExchangeResult result{status, {}};
  if (error != 0) {
    result.detail.Format(Message(message), error);
  } else {
    result.detail = Message(message);
  }
  return result;
}

kit::SyncOutcome FeedExchange::ConnectAndRequest(const kit::LinkPeer& peer, std::span<const std::uint8_t> request,
                                                 const ExchangeSettings& settings, bool& connectTimedOut) {
  connectTimedOut = false;
  if (m_link.TheLink().IsConnected()) return m_link.Request(peer, request, settings.requestTimeoutMs);
  kit::SyncOutcome outcome;
  for (const std::uint32_t slice : ConnectSlices(settings.connectTimeoutS)) {
    kit::LinkRules rules = ExchangeRules();
    // A slice of 0 s still waits once, as briefly as the link can.
    rules.connectTimeoutMs = std::max<DWORD>(slice * kMsPerSecond, 1);
    m_link.TheLink().SetRules(rules);
    outcome = m_link.Request(peer, request, settings.requestTimeoutMs);
    connectTimedOut = !outcome.replied && outcome.why == kit::LinkFailure::ConnectFailed &&
                      m_link.TheLink().ConnectError() == WSAETIMEDOUT;
    if (!connectTimedOut) break;
  }
  return outcome;
}

ExchangeResult FeedExchange::Exchange(const std::string& path, const std::string& masked,
                                      const ExchangeSettings& settings, CXmlFile& xml) {
  const std::string host = nx::text::Utf16ToUtf8(settings.host);
  if (!IsSafeHost(host)) return Failure(FeedStatus::NoConnection, strings::kNoConnection);
  if (m_addresses.empty()) {
    m_link.Close();
    if (!m_resolve || !m_resolve(settings.host, settings.connectTimeoutS * kMsPerSecond, m_addresses) ||
        m_addresses.empty()) {
      m_addresses.clear();
      return Failure(FeedStatus::NoConnection, strings::kNoConnection);
    }
  }
  m_request = RequestText(path, host);
  m_maskedRequest = RequestText(masked, host);
  const kit::LinkPeer peer{.remote = {.address = m_addresses.front(), .port = settings.port},
                           .adapter = settings.adapter};
  bool connectTimedOut = false;
  const kit::SyncOutcome outcome = ConnectAndRequest(peer, BytesOf(m_request), settings, connectTimedOut);
  if (outcome.replied) return Outcome(outcome.reply, settings, xml);
  switch (outcome.why) {
    case kit::LinkFailure::ConnectFailed:
      if (!connectTimedOut) return Failure(FeedStatus::NoConnection, strings::kNoConnection);
      m_addresses.erase(m_addresses.begin());
      return Failure(FeedStatus::ConnectTimedOut, strings::kConnectTimedOut);
    case kit::LinkFailure::BindFailed:
      return Failure(FeedStatus::NoConnection, strings::kNoConnection);
    case kit::LinkFailure::SendFailed:
      m_link.Close();
      return Failure(FeedStatus::SocketError, strings::kSocketError, kSendErrorCode);
    case kit::LinkFailure::Closed:
      // A close before any byte is waited out until the request time-out, as a silence is.
      m_link.Close();
      m_link.Idle(settings.requestTimeoutMs);
      return Failure(FeedStatus::NotResponding, strings::kNotResponding);
    default:
      m_link.Close();
      return Failure(FeedStatus::NotResponding, strings::kNotResponding);
  }
}

ExchangeResult FeedExchange::Outcome(std::span<const std::uint8_t> response, const ExchangeSettings& settings,
                                     CXmlFile& xml) {
  const ResponseScan scan = ScanResponse(response);
  if (scan.closeAfter) m_link.Close();
  if (!scan.body) {
    const CString status(scan.statusText ? nx::text::AnsiToUtf16(*scan.statusText).c_str() : u"<Unavailable>");
    ExchangeResult result{FeedStatus::NoData, {}};
    result.detail.Format(Message(strings::kNoData), static_cast<const WCHAR*>(status));
    return result;
  }
  if (xml.IsOpen()) xml.Close();
  CString declaration;
  declaration.Format(u"xmlns:%s='%s'", u"aws", settings.namespaceUri.c_str());
  xml.AddNamespace(declaration);
  CString reason;
  if (!xml.OpenBytes(*scan.body, &reason)) {
    ExchangeResult result{FeedStatus::NotXml, {}};
    result.detail.Format(Message(strings::kXmlParseError), static_cast<const WCHAR*>(reason));
    return result;
  }
  return {};
}

void FeedExchange::OnTxFrame(std::span<const std::uint8_t> frame) {
  if (m_watcher == nullptr) return;
  // The request as sent holds the Service ID: the diagnostics show its masked text.
  if (std::equal(frame.begin(), frame.end(), m_request.begin(), m_request.end())) {
    m_watcher->OnTxFrame(BytesOf(m_maskedRequest));
  } else {
    m_watcher->OnTxFrame(frame);
  }
}

void FeedExchange::OnRxFrame(std::span<const std::uint8_t> frame) {
  if (m_watcher != nullptr) m_watcher->OnRxFrame(frame);
}

void FeedExchange::OnBindFailed() {
  if (m_watcher != nullptr) m_watcher->OnBindFailed();
}

}  // namespace nx::weather
