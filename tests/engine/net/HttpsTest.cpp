/*
 * Checks certificate verification of HTTPS requests against a local TLS server with a self-signed
 * certificate. Each test sets or clears the trusted certificate file first and then fetches, so
 * the outcome depends on that setting alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "support/EngineFixture.h"
#include "support/TlsTestServer.h"

using namespace Engine;

namespace {

class HttpsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tls = std::make_unique<TestSupport::TlsTestServer>(dataDir + "/tls");
        tls->server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        tls->Start();
    }
    void TearDown() override {
        // Destroys the server before the base fixture is torn down.
        tls.reset();
        EngineTest::TearDown();
    }

    // Returns the request even if it did not finish within the frame limit, so callers assert
    // IsDone before reading the result.
    HttpRequestPtr Fetch(const std::string& path) {
        auto request = HttpRequest::Get(tls->Url(path));
        request->SetTimeout(10.0);
        request->Send();
        Runner().RunUntil(
            [&] {
                if (!request->IsDone()) Http::WaitForTransport(10.0);
                return request->IsDone();
            },
            100000);
        return request;
    }

    std::unique_ptr<TestSupport::TlsTestServer> tls;
};

TEST_F(HttpsTest, ATrustedCertificateAnswers) {
    Http::SetTrustedCertificates(tls->CertificateFile());
    auto request = Fetch("/hello");
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsError()) << request->ErrorText();
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Body(), "hello");
}

TEST_F(HttpsTest, TheSystemStoreRefusesASelfSignedCertificateAlsoAfterAReset) {
    // Trust is set and then dropped by the reset; if it survived, the fetch below would succeed.
    Http::SetTrustedCertificates(tls->CertificateFile());
    Application::ResetForTests();
    EXPECT_EQ(Http::TrustedCertificates(), "");
    auto request = Fetch("/hello");
    ASSERT_TRUE(request->IsDone());
    // A refused certificate is reported as Other, not as a connection error, and no status was
    // received.
    EXPECT_EQ(request->Error(), HttpError::Other) << request->ErrorText();
    EXPECT_EQ(request->Status(), 0);
}

}  // namespace
