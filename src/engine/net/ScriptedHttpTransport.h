#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpExchange.h"
#include "engine/net/IHttpTransport.h"

namespace Engine {

// A transport that answers from a script: canned responses or failures by method and URL, each after a
// number of frames. A request with no scripted answer fails as a connection error.
class ScriptedHttpTransport final : public IHttpTransport {
public:
    struct Answer {
        HttpResponse response;
        int frames = 1;  // frames after Send before it is delivered
    };

    // Every later request for that method and URL gets this answer; the last one scripted wins.
    void SetAnswer(HttpMethod method, std::string url, Answer answer);
    // What was asked, in order.
    const std::vector<HttpRequestData>& Requests() const { return requests_; }

    void Start(std::shared_ptr<HttpExchange> exchange) override;
    void Update() override;

private:
    struct Scripted {
        HttpMethod method;
        std::string url;
        Answer answer;
    };
    struct Pending {
        std::shared_ptr<HttpExchange> exchange;
        HttpResponse response;
        int framesLeft;
    };
    std::vector<Scripted> answers_;
    std::vector<HttpRequestData> requests_;
    std::vector<Pending> pending_;
};

}  // namespace Engine
