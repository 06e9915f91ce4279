/*
 * Tracks HTTP requests from start to completion on the main thread. Start lists a request and
 * hands its exchange to the transport; a frame hook then updates the transport and polls the list,
 * keeping what is unfinished. Everything lives in one static state, which Current resets when its
 * hook reports a new setup.
 */
#include "engine/net/Http.h"

#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/LazyFrameHook.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransport.h"

namespace Engine {

struct HttpState {
    std::vector<std::shared_ptr<HttpRequest>> inFlight;  // main thread only
    std::unique_ptr<IHttpTransport> transport;
    std::string trustedCertificates;
};

namespace {

HttpState& State() {
    static HttpState state;
    return state;
}

}  // namespace

HttpState& Http::Current() {
    static LazyFrameHook frameHook(FramePhase::EarlyUpdate, 0, &Http::DeliverFrame);
    auto& state = State();
    // A reset drops the earlier run's requests and its scripted transport.
    if (frameHook.Ensure()) {
        // Abort comes before the list lets go of its references, as the transport was given the
        // same exchanges.
        for (const auto& request : state.inFlight) request->exchange_->Abort();
        state.inFlight.clear();
        state.transport = std::make_unique<HttpTransport>();
        state.trustedCertificates.clear();
    }
    return state;
}

void Http::SetTransport(std::unique_ptr<IHttpTransport> transport) {
    ENGINE_ASSERT(transport != nullptr, "Http needs a transport");
    if (!transport) return;
    // Going through Current first lets a pending reset happen now, rather than later over the new
    // transport.
    Current().transport = std::move(transport);
}

IHttpTransport& Http::Transport() {
    return *Current().transport;
}

void Http::SetTrustedCertificates(std::string pemFile) { Current().trustedCertificates = std::move(pemFile); }

const std::string& Http::TrustedCertificates() { return Current().trustedCertificates; }

bool Http::WaitForTransport(double maxSeconds) {
    // A copy of the shared pointers keeps these requests alive during the wait.
    const auto inFlight = Current().inFlight;
    if (inFlight.empty()) return false;
    return HttpExchange::WaitForNews(
        [&] {
            for (const auto& request : inFlight) {
                const auto& exchange = *request->exchange_;
                if (exchange.IsAborted() || exchange.HasResult() ||
                    exchange.BytesReceived() != request->BytesReceived())
                    return true;
            }
            return false;
        },
        maxSeconds);
}

void Http::Start(std::shared_ptr<HttpRequest> request) {
    auto& state = Current();
    state.inFlight.push_back(request);
    state.transport->Start(request->exchange_);
}

void Http::DeliverFrame() {
    auto& state = State();
    // State skips the setup in Current, so there may be no transport yet.
    if (!state.transport) return;
    state.transport->Update();
    // Callbacks can call Start while this loop runs, so it walks a separate list; their new
    // requests wait for the next frame.
    auto polled = std::move(state.inFlight);
    state.inFlight.clear();
    for (auto& request : polled)
        if (!request->Poll()) state.inFlight.push_back(std::move(request));  // callbacks may have sent more
}

}  // namespace Engine
