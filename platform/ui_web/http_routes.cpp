#include "platform/ui_web/http_routes.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>
#include <fstream>
#include <sstream>

#include "platform/ui_web/cookies.h"
#include "platform/ui_web/login_check.h"
#include "platform/ui_web/page_files.h"
#include "platform/ui_web/pictures.h"

namespace nx::ui::web {
namespace {

namespace http = boost::beast::http;

HttpResponse Answer(const HttpRequest& request, http::status status, std::string_view type, std::string body) {
  HttpResponse response{status, request.version()};
  response.set(http::field::content_type, type);
  response.set(http::field::cache_control, "no-store");
  response.set("X-Content-Type-Options", "nosniff");
  response.set("Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
  response.body() = std::move(body);
  response.prepare_payload();
  return response;
}

void SetSessionCookie(HttpResponse& response, const std::string& token, const ServerContext& context) {
  std::string cookie = std::string(kSessionCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
                       std::to_string(context.sessions.lifetime().count());
  if (UsesTls(context.settings)) cookie += "; Secure";
  response.set(http::field::set_cookie, cookie);
}

std::string SessionToken(const HttpRequest& request) {
  const auto header = request.find(http::field::cookie);
  return header == request.end() ? std::string() : FindCookie(header->value(), kSessionCookie);
}

// A name as it may appear in the log: bounded, printable.
std::string Loggable(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, 64)) out += (c >= ' ' && c < 127) ? c : '?';
  return out;
}

HttpResponse ServeFile(const HttpRequest& request, ServerContext& context) {
  const auto file = PageFileOf(request.target());
  if (!file) return Refusal(request, http::status::not_found);
  std::ifstream in(context.settings.pageFolder / file->name, std::ios::binary);
  if (!in) return Refusal(request, http::status::not_found);
  std::ostringstream content;
  content << in.rdbuf();
  HttpResponse response = Answer(request, http::status::ok, file->mediaType, content.str());
  if (!NeedsLogin(context.settings) && !context.sessions.Use(SessionToken(request)))
    SetSessionCookie(response, context.sessions.Open(), context);
  return response;
}

HttpResponse Login(const HttpRequest& request, ServerContext& context, const std::string& peer) {
  boost::system::error_code error;
  const boost::json::value body = boost::json::parse(request.body(), error);
  const boost::json::object* fields = error ? nullptr : body.if_object();
  const boost::json::value* user = fields ? fields->if_contains("user") : nullptr;
  const boost::json::value* password = fields ? fields->if_contains("password") : nullptr;
  if (user == nullptr || !user->is_string() || password == nullptr || !password->is_string()) {
    context.log("web: refused a malformed login from " + peer);
    return Refusal(request, http::status::bad_request);
  }
  const std::string_view name = user->get_string();
  if (NeedsLogin(context.settings) &&
      (context.login == nullptr || !context.login->CheckLogin(name, password->get_string()))) {
    context.log("web: refused the login of user \"" + Loggable(name) + "\" from " + peer);
    return Answer(request, http::status::forbidden, "text/plain; charset=utf-8", "The user name or password is wrong.");
  }
  HttpResponse response = Answer(request, http::status::no_content, "text/plain; charset=utf-8", {});
  SetSessionCookie(response, context.sessions.Open(), context);
  return response;
}

}  // namespace

HttpResponse Refusal(const HttpRequest& request, http::status status) {
  return Answer(request, status, "text/plain; charset=utf-8", std::string(http::obsolete_reason(status)));
}

HttpResponse Route(const HttpRequest& request, ServerContext& context, const std::string& peer) {
  if (request.target() == "/login")
    return request.method() == http::verb::post ? Login(request, context, peer)
                                                : Refusal(request, http::status::method_not_allowed);
  if (request.method() != http::verb::get) return Refusal(request, http::status::method_not_allowed);
  if (const std::optional<std::uint32_t> number = PictureNumberOf(request.target())) {
    std::optional<std::string> png = PicturePng(*number);
    return png ? Answer(request, http::status::ok, "image/png", std::move(*png))
               : Refusal(request, http::status::not_found);
  }
  return ServeFile(request, context);
}

bool MayOpenPageSocket(const HttpRequest& request, ServerContext& context, const std::string& peer,
                       std::string& token) {
  if (request.target() != "/ws") {
    context.log("web: refused a WebSocket at " + Loggable(request.target()) + " from " + peer);
    return false;
  }
  const auto origin = request.find(http::field::origin);
  if (origin != request.end()) {
    const std::string expected =
        std::string(UsesTls(context.settings) ? "https://" : "http://") + std::string(request[http::field::host]);
    if (origin->value() != expected) {
      context.log("web: refused a WebSocket from the foreign page " + Loggable(origin->value()) + " at " + peer);
      return false;
    }
  }
  token = SessionToken(request);
  if (!context.sessions.Use(token)) {
    context.log("web: refused a WebSocket without a live session from " + peer);
    return false;
  }
  return true;
}

}  // namespace nx::ui::web
