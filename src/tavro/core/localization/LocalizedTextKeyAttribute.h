#pragma once

namespace Tavro::Localization {

// Marks a text field as a localization key, so the editor offers a key picker. No run-time behaviour.
struct LocalizedTextKeyAttribute {};

}  // namespace Tavro::Localization
