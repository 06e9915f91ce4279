/*
 * Fetches an account's store page and passes the app id found by the platform's parser to the
 * result callback.
 */
#include "tavro/core/appstore/AccountInfo.h"

#include "engine/io/Log.h"
#include "tavro/core/StoreEndpoints.h"
#include "tavro/core/appstore/ApplicationInfoLoader.h"
#include "tavro/core/appstore/StorePageParser.h"

namespace Tavro::AppStore {

Engine::HttpRequestPtr AccountInfo::LoadMostImportantApp(std::string_view account_id) {
    // Fixed once for both the address and the parser, so a later change of the public platform
    // field cannot mismatch them.
    const bool android = platform == Engine::RuntimePlatform::Android;
    // On Android the account id has to bring its own path and query, since "&hl=en" continues it.
    std::string url = android ? std::string(StoreEndpoints::androidStoreSite) + "/" + std::string(account_id) + "&hl=en"
                              : std::string(StoreEndpoints::iosStoreSite) + "/us/developer/id" + std::string(account_id);
    auto request = Engine::HttpRequest::Get(std::move(url));
    request->SetUserAgent(std::string(ApplicationInfoLoader::userAgent));
    request->SetOnDone([self = shared_from_this(), android](Engine::HttpRequest& done) {
        std::optional<std::string> answer;
        if (done.IsError()) {
            Engine::Log::Warning("Load Account page error:" + done.ErrorText());
        } else {
            answer = android ? StorePageParser::ParseAndroidAccountPage(done.Body())
                             : StorePageParser::ParseiOSAccountPage(done.Body());
        }
        // Also called after a failed request, then with no id.
        if (self->result) self->result(std::move(answer));
    });
    request->Send();
    return request;
}

}  // namespace Tavro::AppStore
