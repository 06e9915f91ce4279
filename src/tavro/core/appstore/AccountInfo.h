#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Platform.h"
#include "engine/net/HttpRequest.h"

namespace Tavro::AppStore {

// Reads an account's store page and answers the id of its most important app. Main thread only.
class AccountInfo : public std::enable_shared_from_this<AccountInfo> {
public:
    // Takes the app id, or none when the page could not be read.
    using Result = std::function<void(std::optional<std::string>)>;

    AccountInfo(Result result_, Engine::RuntimePlatform platform_)
        : result(std::move(result_)), platform(platform_) {}

    Result result;
    Engine::RuntimePlatform platform;

    // Made with std::make_shared: the request keeps the account reader until it answers.
    Engine::HttpRequestPtr LoadMostImportantApp(std::string_view account_id);
};

}  // namespace Tavro::AppStore
