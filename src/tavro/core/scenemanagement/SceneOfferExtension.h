#pragma once

namespace Tavro {
class ISceneOffer;
}

namespace Tavro::SceneManagement {

class SceneOfferExtension {
public:
    // The switch resumes after the offer has closed: the running transition goes on, or, when none runs, a
    // new switch to the scene the offer stood in for starts with the default fade.
    static void CompleteOffer(ISceneOffer& offer);
};

}  // namespace Tavro::SceneManagement
