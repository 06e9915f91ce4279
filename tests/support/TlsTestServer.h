/*
 * Runs a real https server inside the test process, so that client code can be tested against
 * genuine TLS. The constructor writes a new key and certificate to disk and loads them into the
 * server; Start then binds a port and listens on a second thread. Handlers may block in
 * StallUntilStopped, which shares a mutex, a condition variable and a flag with the destructor. A
 * client needs CertificateFile to accept the connection and Url to find the port.
 */
#pragma once
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace TestSupport {

// Writes a fresh self-signed certificate for 127.0.0.1 and localhost, valid for a day, and its private key as
// PEM files.
inline void WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile) {
    // The deleters free the key and the certificate on the throwing paths below as well.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert) throw std::runtime_error("OpenSSL could not make a key or a certificate");
    // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting an hour in the past keeps the certificate valid for a client whose clock runs
    // slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // Issuer and subject are the same name, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    // Clients match the host against the alternative names, so both the address and localhost are
    // listed. CA:TRUE lets the certificate serve as its own trust root.
    const std::pair<int, const char*> extensions[] = {{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                                      {NID_basic_constraints, "critical,CA:TRUE"}};
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (!extension) throw std::runtime_error("OpenSSL refused a certificate extension");
        // X509_add_ext stores a copy, so the extension made here must still be freed; -1 appends
        // it at the end.
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers each field and extension set above; a later
    // change would invalidate it.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("OpenSSL could not sign");

    // Both files are flushed and closed when these leave scope, before the constructor below hands
    // their names to the server.
    std::unique_ptr<BIO, decltype(&BIO_free)> certOut(BIO_new_file(certFile.c_str(), "w"), &BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyOut(BIO_new_file(keyFile.c_str(), "w"), &BIO_free);
    if (!certOut || !keyOut || PEM_write_bio_X509(certOut.get(), cert.get()) != 1 ||
        PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw std::runtime_error("could not write the certificate files");
}

// An https server on 127.0.0.1 with a free port and a self-signed certificate made in `folder`. Add handlers
// to server(), then Start; the destructor releases stalled handlers and stops the server.
class TlsTestServer {
public:
    explicit TlsTestServer(const std::filesystem::path& folder)
        : certFile_((folder / "test-server.crt").string()), keyFile_((folder / "test-server.key").string()) {
        std::filesystem::create_directories(folder);
        WriteSelfSignedCertificate(certFile_, keyFile_);
        server_ = std::make_unique<httplib::SSLServer>(certFile_.c_str(), keyFile_.c_str());
        if (!server_->is_valid()) throw std::runtime_error("the test server refused its certificate");
    }
    ~TlsTestServer() {
        {
            // Setting the flag under the mutex prevents a handler from checking it, finding false
            // and then missing the notification.
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        // Stalled handlers are released first, because the listener's thread waits for its workers
        // before it returns and the join would otherwise hang.
        server_->stop();
        // Not joinable if Start wasn't called or failed to bind.
        if (thread_.joinable()) thread_.join();
    }
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    httplib::Server& server() { return *server_; }
    void Start() {
        // Binding on the caller's thread means the port is known, and a failure can be thrown,
        // before the second thread exists.
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the test server could not bind");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop before the listener runs would be lost, and the join would never end.
        while (!server_->is_running()) std::this_thread::yield();
    }
    // For handlers: holds the answer until the server goes away.
    void StallUntilStopped() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return released_; });
    }

    // Holds a usable port after Start; before that the port is 0.
    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    // The certificate a client must trust.
    const std::string& CertificateFile() const { return certFile_; }

private:
    std::string certFile_;
    std::string keyFile_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
};

}  // namespace TestSupport
