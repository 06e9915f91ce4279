#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class HttpMethod { Get, Post };

enum class HttpError {
    None,
    Connection,  // refused or unreachable
    Timeout,     // connecting, or waiting for the next bytes, took longer than the request's time-out
    Aborted,
    Status,      // the server answered with a status >= 400; the body is still there
    Other,       // invalid URL, TLS, protocol
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What an exchange ended with, as a transport reports it.
struct HttpResponse {
    int32_t status = 0;  // 0 when no answer arrived
    HttpHeaders headers;
    std::string body;
    HttpError error = HttpError::None;
    std::string errorText;

    // First header of that name, case-insensitive; empty when absent.
    std::string_view Header(std::string_view name) const;
};

}  // namespace Engine
