#pragma once
#include <memory>
#include <string>

namespace Engine {

class HttpRequest;
class IHttpTransport;
struct HttpState;

// The requests in flight and the transport that carries them. The real transport is the default, again
// after every engine reset.
class Http {
public:
    static void SetTransport(std::unique_ptr<IHttpTransport> transport);
    static IHttpTransport& Transport();
    // The certificate authorities that https requests sent from now on trust: a PEM file, or empty for the
    // system's store (the default, again after every engine reset).
    static void SetTrustedCertificates(std::string pemFile);
    static const std::string& TrustedCertificates();
    // Blocks until the transport has news for the next frame (bytes received, a request ended or aborted),
    // or the time passes; true when it has. Headless runs use it so what a frame sees does not depend on
    // the machine's speed. A scripted transport has news only at frames.
    static bool WaitForTransport(double maxSeconds);

private:
    friend class HttpRequest;
    static HttpState& Current();
    static void Start(std::shared_ptr<HttpRequest> request);
    static void DeliverFrame();  // frame hook: the transport's update, then the requests that ended
};

}  // namespace Engine
