/*
 * Gathers a request's settings, hands a copy of them to a shared exchange when sent, and turns
 * what that exchange ends with into the outcome callers read. After Send the transport sees just
 * the exchange's copy, so a later change to data_ would not reach it; the setters assert for that
 * reason. Poll copies progress and result out of the exchange on the main thread, so the getters
 * need no lock.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/io/Log.h"
#include "engine/net/Http.h"

namespace Engine {

HttpRequest::HttpRequest(HttpMethod method, std::string url) {
    data_.method = method;
    data_.url = std::move(url);
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(HttpMethod::Get, std::move(url)));
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body, std::string contentType) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(HttpMethod::Post, std::move(url)));
    request->data_.body = std::move(body);
    request->data_.contentType = std::move(contentType);
    return request;
}

void HttpRequest::SetHeader(std::string name, std::string value) {
    ENGINE_ASSERT(!IsSent(), "headers are fixed once the request is sent");
    // The name must match exactly, case included, to replace the old value; otherwise another
    // entry is added.
    for (auto& [key, old] : data_.headers) {
        if (key == name) {
            old = std::move(value);
            return;
        }
    }
    data_.headers.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetTimeout(double seconds) {
    ENGINE_ASSERT(!IsSent(), "the time-out is fixed once the request is sent");
    // The negated test also catches NaN, for which every comparison is false.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        Log::Error("HttpRequest: a time-out must be a positive number of seconds; kept " +
                   std::to_string(data_.timeoutSeconds));
        return;
    }
    data_.timeoutSeconds = seconds;
}

void HttpRequest::Send() {
    ENGINE_ASSERT(!IsSent(), "a request is sent once");
    if (IsSent()) return;
    data_.trustedCertificates = Http::TrustedCertificates();
    exchange_ = std::make_shared<HttpExchange>(data_);
    // shared_from_this needs a shared_ptr owner, which Get and Post guarantee since the
    // constructor is private.
    Http::Start(shared_from_this());
}

void HttpRequest::Abort() {
    if (!IsSent() || IsDone()) return;
    exchange_->Abort();
}

bool HttpRequest::Poll() {
    ENGINE_ASSERT(exchange_ != nullptr, "only sent requests are in flight");
    bytesReceived_ = exchange_->BytesReceived();
    bytesTotal_ = exchange_->bytesTotal.load();
    // An unknown (-1) or zero total leaves progress as it was and avoids dividing by zero; 512 of
    // 2048 bytes gives 0.25.
    if (bytesTotal_ > 0)
        progress_ = std::clamp(static_cast<float>(static_cast<double>(bytesReceived_) / static_cast<double>(bytesTotal_)),
                               0.0f, 1.0f);

    std::optional<HttpResponse> result;
    // An abort beats a result that has arrived but was not yet delivered.
    if (exchange_->IsAborted()) {
        result.emplace();
        result->error = HttpError::Aborted;
        result->errorText = "aborted";
    } else {
        result = exchange_->TakeResult();
    }
    if (!result) return false;

    response_ = std::move(*result);
    // Transports report a 404 as a normal answer; it becomes an error here and keeps its body and
    // headers.
    if (response_.error == HttpError::None && response_.status >= 400) {
        response_.error = HttpError::Status;
        response_.errorText = "HTTP status " + std::to_string(response_.status);
    }
    if (response_.error != HttpError::Aborted) {
        // The counters were read before the result was taken, so they may lag behind it; the
        // body's size is final.
        bytesReceived_ = static_cast<int64_t>(response_.body.size());
        if (bytesTotal_ < 0) bytesTotal_ = bytesReceived_;
    }
    progress_ = 1.0f;
    done_ = true;
    auto self = shared_from_this();  // keeps *this alive: the callback may drop the caller's last handle
    if (onDone_) onDone_(*this);
    completed.Raise(this);
    return true;
}

}  // namespace Engine
