/*
 * Runs exchanges on worker threads with blocking cpp-httplib calls and turns each outcome into an
 * HttpResponse. Start queues an exchange and either adds a thread or wakes one; Run pops it, lets
 * Perform do the network work and passes the answer to Finish. The mutex guards the queue, the
 * idle count and the stop flag, and is not held while a request runs, so Start does not wait for
 * the network.
 */
#include "engine/net/HttpTransport.h"

#include <httplib.h>

#include <chrono>
#include <string>

#include "engine/core/Assert.h"
#include "engine/net/HttpExchange.h"

namespace Engine {

namespace {

HttpResponse Failure(HttpError error, std::string text) {
    HttpResponse response;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}

// "https://host:port/path?query" -> "https://host:port", "/path?query".
bool SplitUrl(const std::string& url, std::string& origin, std::string& path) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    auto name = url.substr(0, scheme);
    if (name != "http" && name != "https") return false;
    auto slash = url.find('/', scheme + 3);
    origin = url.substr(0, slash);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    return origin.size() > scheme + 3;
}

HttpResponse Perform(HttpExchange& exchange) {
    const auto& request = exchange.request;
    std::string origin, path;
    if (!SplitUrl(request.url, origin, path)) return Failure(HttpError::Other, "invalid URL: " + request.url);
    httplib::Client client(origin);
    if (!client.is_valid()) return Failure(HttpError::Other, "invalid URL: " + request.url);
    if (!request.trustedCertificates.empty()) client.set_ca_cert_path(request.trustedCertificates);

    // Converting through a floating-point duration keeps fractions: 0.5 s becomes 500000
    // microseconds.
    auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::duration<double>(request.timeoutSeconds));
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);

    httplib::Request req;
    req.method = request.method == HttpMethod::Post ? "POST" : "GET";
    req.path = path;
    for (const auto& [name, value] : request.headers) req.headers.emplace(name, value);
    if (request.method == HttpMethod::Post) {
        req.body = request.body;
        // A Content-Type set through the request's headers wins over the one given to Post.
        if (!req.has_header("Content-Type")) req.headers.emplace("Content-Type", request.contentType);
    }
    std::string body;
    // Runs when the headers are in, before the body. A length that does not parse leaves the total
    // unknown instead of failing the request; returning false stops the transfer.
    req.response_handler = [&](const httplib::Response& res) {
        if (res.has_header("Content-Length")) {
            try {
                exchange.bytesTotal = std::stoll(res.get_header_value("Content-Length"));
            } catch (const std::exception&) {
            }
        }
        return !exchange.IsAborted();
    };
    // With a receiver set, cpp-httplib passes the body here in pieces and leaves res.body empty,
    // so the pieces are joined in a local string whose size is the running total.
    req.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
        body.append(data, length);
        exchange.ReportReceived(static_cast<int64_t>(body.size()));
        return !exchange.IsAborted();
    };

    // The hook points at the local client, so each return below must come after it is cleared.
    // SetCancel and Abort take the same lock, so once it is cleared no abort can still be using
    // the client.
    exchange.SetCancel([&client] { client.stop(); });  // a blocked read returns at once
    // An abort before this point stopped a client that was not yet sending, which would not hold
    // back the send below.
    if (exchange.IsAborted()) {
        exchange.SetCancel(nullptr);
        return Failure(HttpError::Aborted, "aborted");
    }
    httplib::Response res;
    auto error = httplib::Error::Success;
    auto started = std::chrono::steady_clock::now();
    bool sent = client.send(req, res, error);
    auto elapsed = std::chrono::steady_clock::now() - started;
    exchange.SetCancel(nullptr);

    // Tested before the send's own error, because stopping the client makes the send fail with an
    // error that would hide the abort.
    if (exchange.IsAborted()) return Failure(HttpError::Aborted, "aborted");
    if (!sent) {
        switch (error) {
        case httplib::Error::Connection:
            return Failure(HttpError::Connection, "could not connect to " + origin);
        case httplib::Error::ConnectionTimeout:
            return Failure(HttpError::Timeout, "timed out connecting to " + origin);
        case httplib::Error::Read:
        case httplib::Error::Write:
            // cpp-httplib reports a read or write that timed out as a plain read or write error.
            if (elapsed >= timeout) return Failure(HttpError::Timeout, "timed out waiting for " + origin);
            break;
        default:
            break;
        }
        return Failure(HttpError::Other, httplib::to_string(error));
    }

    // Any status counts as success here; HttpRequest::Poll turns 400 and above into an error.
    HttpResponse response;
    response.status = res.status;
    for (const auto& [name, value] : res.headers) response.headers.emplace_back(name, value);
    response.body = std::move(body);
    return response;
}

}  // namespace

HttpTransport::~HttpTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without the lock, which the workers need in order to wake, drain the queue and leave.
    for (auto& thread : threads_) thread.join();
}

void HttpTransport::Start(std::shared_ptr<HttpExchange> exchange) {
    ENGINE_ASSERT(exchange != nullptr, "the transport starts an exchange");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(exchange));
        // A notified worker counts as idle until it wakes, so the idle count is compared with the
        // queue's length, not with zero: one idle worker and two queued exchanges start another
        // thread. The new thread finds the queue filled and needs no wake-up.
        if (idle_ < queue_.size() && threads_.size() < kMaximumThreads) {
            threads_.emplace_back([this] { Run(); });
            return;
        }
    }
    wake_.notify_one();
}

void HttpTransport::Run() {
    for (;;) {
        std::shared_ptr<HttpExchange> exchange;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            // The wait ends with an empty queue only when stopping. While exchanges remain, a
            // stopping worker keeps taking them, so each one still gets its Finish.
            if (queue_.empty()) return;
            exchange = std::move(queue_.front());
            queue_.pop_front();
        }
        if (exchange->IsAborted())
            exchange->Finish(Failure(HttpError::Aborted, "aborted"));
        else
            exchange->Finish(Perform(*exchange));
    }
}

}  // namespace Engine
