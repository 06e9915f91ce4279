#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// A native call that could not be made: the class or the method is missing, or the plug-in refused it.
struct NativeError : std::runtime_error {
    using runtime_error::runtime_error;
};

// An object that implements one of a plug-in's listener interfaces (named like
// "com.tavroplugins.review.AppReviewListener"). The plug-in calls its methods by name, on the plug-in's own
// thread, so an implementation hands what it does over to the main thread itself.
class NativeProxy {
public:
    explicit NativeProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~NativeProxy() = default;

    const std::string& InterfaceName() const { return interfaceName_; }
    // Any thread. False when the proxy has no method of that name.
    virtual bool Invoke(std::string_view method, std::span<const int64_t> args) = 0;

private:
    std::string interfaceName_;
};

// A native plug-in class, reached through its static methods.
class NativePlugin {
public:
    virtual ~NativePlugin() = default;
    // Throws NativeError when the class has no such method or the call fails.
    virtual void CallStatic(std::string_view method, std::shared_ptr<NativeProxy> listener) = 0;
    // A static method taking 64-bit integers. Throws NativeError as above; a class without such methods
    // reports the method missing.
    virtual void CallStatic(std::string_view method, std::span<const int64_t> args);
};

// The named plug-in classes the game can call. A desktop run has none; tests register fakes
// (ScriptedNativePlugin). Main thread only.
class NativeBridge {
public:
    // Throws NativeError when no plug-in of that class is registered, or as the plug-in's call does.
    static void CallStatic(const std::string& className, std::string_view method,
                           std::shared_ptr<NativeProxy> listener);
    static void CallStatic(const std::string& className, std::string_view method, std::span<const int64_t> args);

    // Replaces the class's plug-in; a null plug-in removes it.
    static void Register(const std::string& className, std::shared_ptr<NativePlugin> plugin);
    static bool HasClass(const std::string& className);

    // No plug-ins, as on the desktop.
    static void ResetForTests();
};

}  // namespace Engine
