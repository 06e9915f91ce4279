#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/IHttpTransport.h"

namespace Engine {

// Real requests (http and https) on cpp-httplib, on a few worker threads started on demand.
class HttpTransport final : public IHttpTransport {
public:
    static constexpr size_t kMaximumThreads = 4;

    HttpTransport() = default;
    // Runs the exchanges already started (aborted ones end at once), then joins.
    ~HttpTransport() override;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void Start(std::shared_ptr<HttpExchange> exchange) override;

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<HttpExchange>> queue_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace Engine
