#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpExchange.h"
#include "engine/scenes/AsyncOperation.h"

namespace Engine {

// One HTTP request: set it up, Send, then read the outcome once IsDone. Done, progress and the completion
// callback are delivered on the main thread at a frame; a routine can co_await it like any AsyncOperation.
class HttpRequest : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
public:
    static std::shared_ptr<HttpRequest> Get(std::string url);
    static std::shared_ptr<HttpRequest> Post(std::string url, std::string body,
                                             std::string contentType = "application/octet-stream");

    void SetHeader(std::string name, std::string value);
    void SetUserAgent(std::string value) { SetHeader("User-Agent", std::move(value)); }
    // Connecting, and each wait for more bytes, give up after this long.
    void SetTimeout(double seconds);
    double Timeout() const { return data_.timeoutSeconds; }  // = 30 // seconds
    // Called on the main thread when the request is done, just before the completed event.
    void SetOnDone(std::function<void(HttpRequest&)> onDone) { onDone_ = std::move(onDone); }

    // Hands the request to the current transport (Http::SetTransport); once only.
    void Send();
    // Ends the request as aborted at the next frame; nothing before Send or once it is done.
    void Abort();

    HttpMethod Method() const { return data_.method; }
    const std::string& Url() const { return data_.url; }
    bool IsSent() const { return exchange_ != nullptr; }

    // The outcome, once done.
    bool IsError() const { return response_.error != HttpError::None; }
    HttpError Error() const { return response_.error; }
    const std::string& ErrorText() const { return response_.errorText; }
    int32_t Status() const { return response_.status; }
    const HttpHeaders& ResponseHeaders() const { return response_.headers; }
    std::string_view ResponseHeader(std::string_view name) const { return response_.Header(name); }
    const std::string& Body() const { return response_.body; }

    // Download progress as of the last frame; total is -1 while unknown.
    int64_t BytesReceived() const { return bytesReceived_; }
    int64_t BytesTotal() const { return bytesTotal_; }

private:
    friend class Http;
    HttpRequest(HttpMethod method, std::string url);
    // Main thread, at a frame: reads progress, and completes the request when its exchange has ended.
    // True once done.
    bool Poll();

    HttpRequestData data_;
    std::shared_ptr<HttpExchange> exchange_;
    HttpResponse response_;
    std::function<void(HttpRequest&)> onDone_;
    int64_t bytesReceived_ = 0;
    int64_t bytesTotal_ = -1;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

}  // namespace Engine
