#pragma once
#include <memory>

namespace Engine {

class HttpExchange;

// Carries requests to a server: the real one on worker threads, or a scripted one in tests.
class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    // Main thread. The transport ends the exchange with HttpExchange::Finish, from any thread.
    virtual void Start(std::shared_ptr<HttpExchange> exchange) = 0;
    // Main thread, once a frame before finished exchanges are delivered.
    virtual void Update() {}
};

}  // namespace Engine
