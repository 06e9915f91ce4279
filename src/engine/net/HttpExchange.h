#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/net/HttpResponse.h"

namespace Engine {

// What a request asks for; fixed once sent.
struct HttpRequestData {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;         // POST only
    std::string contentType;  // POST only
    double timeoutSeconds = 30.0;
    std::string trustedCertificates;  // https: a PEM file of the authorities to trust; empty: the system's
};

// One request in flight, shared between the main thread and the transport's thread. The transport reports
// progress through the counters and ends with Finish; the main thread reads them at a frame.
class HttpExchange {
public:
    explicit HttpExchange(HttpRequestData data) : request(std::move(data)) {}

    const HttpRequestData request;
    std::atomic<int64_t> bytesTotal{-1};  // -1 while unknown

    int64_t BytesReceived() const { return bytesReceived_.load(); }
    // Any thread.
    void ReportReceived(int64_t bytes);

    bool IsAborted() const { return aborted_.load(); }
    // Main thread. Runs the transport's cancel hook, so a blocked read returns early.
    void Abort();
    // Transport's thread, while the exchange runs: how to interrupt it (null to clear, before what it points
    // at goes away). Runs at once when the exchange was already aborted.
    void SetCancel(std::function<void()> cancel);

    // Any thread; the first call wins.
    void Finish(HttpResponse response);
    bool HasResult() const;
    std::optional<HttpResponse> TakeResult();

    // Blocks until news() holds, checked whenever an exchange receives bytes, ends or is aborted, or the
    // time passes.
    static bool WaitForNews(const std::function<bool()>& news, double maxSeconds);

private:
    std::atomic<bool> aborted_{false};
    std::atomic<int64_t> bytesReceived_{0};
    mutable std::mutex mutex_;
    std::function<void()> cancel_;
    std::optional<HttpResponse> result_;
    bool finished_ = false;
};

}  // namespace Engine
