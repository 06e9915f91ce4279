#include "engine/net/HttpExchange.h"

#include <chrono>
#include <condition_variable>
#include <utility>

namespace Engine {

namespace {

// Wakes WaitForNews when any exchange receives bytes or ends.
std::mutex g_newsMutex;
std::condition_variable g_news;

void SignalNews() {
    { std::lock_guard<std::mutex> lock(g_newsMutex); }  // a waiter checks between its test and its wait
    g_news.notify_all();
}

}  // namespace

void HttpExchange::Abort() {
    {
        // Under the lock: the transport clears its hook before what the hook points at goes away.
        std::lock_guard<std::mutex> lock(mutex_);
        aborted_ = true;
        if (cancel_) cancel_();
    }
    SignalNews();
}

void HttpExchange::ReportReceived(int64_t bytes) {
    bytesReceived_ = bytes;
    SignalNews();
}

void HttpExchange::SetCancel(std::function<void()> cancel) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_ = std::move(cancel);
    if (aborted_ && cancel_) cancel_();
}

void HttpExchange::Finish(HttpResponse response) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (finished_) return;
        finished_ = true;
        result_ = std::move(response);
    }
    SignalNews();
}

bool HttpExchange::HasResult() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return result_.has_value();
}

std::optional<HttpResponse> HttpExchange::TakeResult() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(result_, std::nullopt);
}

bool HttpExchange::WaitForNews(const std::function<bool()>& news, double maxSeconds) {
    std::unique_lock<std::mutex> lock(g_newsMutex);
    return g_news.wait_for(lock, std::chrono::duration<double>(maxSeconds), news);
}

}  // namespace Engine
