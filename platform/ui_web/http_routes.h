// The answers to the page's HTTP requests, apart from the connection that carries them.
#pragma once

#include <boost/beast/http.hpp>
#include <string>

#include "platform/ui_web/server_context.h"

namespace nx::ui::web {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// "/" and the page's files (GET), the pictures it was given (GET "/pictures/N.png"), "/login"
// (POST {"user":..,"password":..}).
HttpResponse Route(const HttpRequest& request, ServerContext& context, const std::string& peer);

// Whether a WebSocket upgrade comes from the page (same origin) of a live session, whose
// token it gives; logs a refusal.
bool MayOpenPageSocket(const HttpRequest& request, ServerContext& context, const std::string& peer, std::string& token);

HttpResponse Refusal(const HttpRequest& request, boost::beast::http::status status);

}  // namespace nx::ui::web
