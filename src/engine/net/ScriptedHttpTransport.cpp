/*
 * Plays back canned answers without a network or threads. Start records the request, picks its
 * answer and sets a frame countdown; Update counts down once a frame and finishes those that are
 * due.
 */
#include "engine/net/ScriptedHttpTransport.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace Engine {

void ScriptedHttpTransport::SetAnswer(HttpMethod method, std::string url, Answer answer) {
    answers_.push_back({method, std::move(url), std::move(answer)});
}

void ScriptedHttpTransport::Start(std::shared_ptr<HttpExchange> exchange) {
    ENGINE_ASSERT(exchange != nullptr, "the transport starts an exchange");
    const auto& request = exchange->request;
    requests_.push_back(request);
    // Searched from the back so that a newer answer hides an older one.
    auto found = std::find_if(answers_.rbegin(), answers_.rend(), [&](const Scripted& s) {
        return s.method == request.method && s.url == request.url;
    });
    // The request reference stays valid after this move, since the pending entry now keeps the
    // exchange alive.
    Pending pending{std::move(exchange), {}, 1};
    if (found == answers_.rend()) {
        pending.response.error = HttpError::Connection;
        pending.response.errorText = "no scripted answer for " + request.url;
    } else {
        pending.response = found->answer.response;
        // Zero or negative frames count as 1, the next Update; 3 means the third.
        pending.framesLeft = std::max(1, found->answer.frames);
    }
    pending_.push_back(std::move(pending));
}

void ScriptedHttpTransport::Update() {
    std::erase_if(pending_, [](Pending& p) {
        // Dropped without Finish, as HttpRequest::Poll makes the aborted outcome itself.
        if (p.exchange->IsAborted()) return true;
        if (--p.framesLeft > 0) return false;
        auto size = static_cast<int64_t>(p.response.body.size());
        p.exchange->bytesTotal = size;
        p.exchange->ReportReceived(size);
        p.exchange->Finish(std::move(p.response));
        return true;
    });
}

}  // namespace Engine
