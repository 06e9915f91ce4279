/*
 * Builds the race HUD in code: small helpers place anchored rectangles, and BuildLevelHud hangs
 * components on them and connects those through their fields. The reward label and the bonus icons
 * are templates, registered with Engine::Resources during static initialisation and fetched by the
 * same names when the HUD is built. The kBonusIcons table drives both the icon registration and
 * the row of magnets, so one entry yields a template, a magnet and a view. BuildLevelHud returns
 * the three components the race code still has to connect, and passes the caller's input senders
 * on to the restart panel.
 */
#include "content/scenes/LevelHud.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/input/InputSender.h"
#include "game/levels/LevelRewardView.h"
#include "game/levels/OvertakeRewardView.h"
#include "game/levels/bonuses/BonusType.h"
#include "game/levels/bonuses/BonusViewSystem.h"
#include "game/levels/bonuses/TemporaryBonusView.h"
#include "game/levels/ui/LevelView.h"
#include "game/levels/ui/RestartPanel.h"
#include "game/levels/ui/UserInputSelectFirstTime.h"
#include "game/levels/ui/VehicleRPMImage.h"
#include "game/levels/ui/VehicleSpeedText.h"
#include "game/screenview/CanvasScreenView.h"
#include "game/screenview/ScreenView.h"
#include "game/screenview/ScreenViewManager.h"
#include "game/ui/CanvasGroupAnimation.h"
#include "game/ui/NumericTextAnimation.h"
#include "tavro/core/gui/CanvasConstructor.h"

namespace Content::Levels {
namespace {

using Engine::Vector2;
using namespace Game::Scripts;
namespace Race = Game::Scripts::Levels;

// Key of both the amount entry and the multiplier entry in the reward view, so the two refer to
// the same currency.
constexpr const char* kCoins = "Coins";
// Serves as the registration key, the object's name and the key BuildLevelHud loads, so the three
// can't diverge.
constexpr const char* kRewardLabel = "OvertakeRewardLabel";

// Anchors are fractions of the parent's rectangle. With zero size delta and zero anchored position
// the rectangle fills exactly the span between them and follows the parent's size: {0.4, 0.6} to
// {0.6, 0.68} covers the middle fifth of the width and 8% of the height. A null parent is used for
// templates, which get theirs after instantiation.
Engine::RectTransform* Place(const char* name, Engine::RectTransform* parent, Vector2 min, Vector2 max) {
    auto* rect = Engine::UI::CreateObject(name, parent);
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetSizeDelta(Vector2(0, 0));
    rect->SetAnchoredPosition(Vector2(0, 0));
    return rect;
}

Engine::Text* Label(const char* name, Engine::RectTransform* parent, Vector2 min, Vector2 max, const char* text,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter) {
    auto* label = Place(name, parent, min, max)->gameObject()->AddComponent<Engine::Text>();
    label->SetAlignment(alignment);
    label->SetColor(Engine::Color::White());
    // MakeButton stretches a caption over the whole button, so text is kept out of raycasts and
    // presses land on the button's own image.
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

Engine::Button* MakeButton(const char* name, const char* caption, Engine::RectTransform* parent, Vector2 min,
                           Vector2 max) {
    auto* rect = Place(name, parent, min, max);
    auto* background = rect->gameObject()->AddComponent<Engine::Image>();
    background->SetColor(Engine::Color(0.2f, 0.45f, 0.8f, 1.0f));
    auto* button = rect->gameObject()->AddComponent<Engine::Button>();
    // The image sits on the button's own object and serves as its target graphic, so the button's
    // state tint applies to the background and not to the caption.
    button->SetTargetGraphic(background);
    Label("Text", rect, {0, 0}, {1, 1}, caption);
    return button;
}

// A "+N" label that fades in and out in place.
Engine::GameObject* BuildRewardLabel() {
    // The template has no parent yet, so these fractions apply to whatever parent a copy is given.
    auto* rect = Place(kRewardLabel, nullptr, {0.4f, 0.6f}, {0.6f, 0.68f});
    auto* go = rect->gameObject();
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    // Fully transparent at first, so a copy shows nothing until its group's alpha is raised.
    group->SetAlpha(0.0f);
    auto* fade = go->AddComponent<UI::CanvasGroupAnimation>();
    fade->m_group = group;
    fade->m_animationTime = 0.2f;
    auto* label = go->AddComponent<Race::OvertakeRewardView>();
    label->m_holder = rect;
    label->m_groupAnimation = fade;
    // The text is a child of the object with the canvas group, so fading the group fades the text
    // with it.
    label->m_rewardText = Label("Value", rect, {0, 0}, {1, 1}, "");
    label->m_stayTime = 0.6f;
    return go;
}

// Runs during static initialisation, ahead of any scene building, and hands over the builder
// function instead of a finished object.
const Engine::TemplateRegistration s_rewardLabel(kRewardLabel, &BuildRewardLabel);

// The timer icons, one template per temporary bonus: a tinted badge with a caption under a radial filler that
// empties as the bonus runs out. The HUD gives each its magnet and spawn position.
struct BonusIcon {
    Race::BonusType type;
    // Registration key and object name of the icon; with "Magnet" appended it also names the
    // icon's place in the row.
    const char* templateName;
    const char* caption;
    Engine::Color tint;
};
constexpr float kBonusIconSize = 64.0f;  // canvas units
// The registered builders keep references to these elements, so the table needs static storage and
// must stay above s_bonusIconsRegistered, because initialisation within a file runs from top to
// bottom. The five types are the ones BuildBonuses in LevelRace.cpp gives temporary activators; a
// new temporary bonus needs an entry in both places.
const BonusIcon kBonusIcons[] = {
    {Race::BonusType::DoublePoints, "DoublePointsBonusView", "x2", Engine::Color(0.95f, 0.75f, 0.1f, 1.0f)},
    {Race::BonusType::MaxPower, "MaxPowerBonusView", "MAX", Engine::Color(0.9f, 0.25f, 0.15f, 1.0f)},
    {Race::BonusType::NoTraffic, "NoTrafficBonusView", "FREE", Engine::Color(0.2f, 0.7f, 0.3f, 1.0f)},
    {Race::BonusType::FastMotion, "FastMotionBonusView", "FAST", Engine::Color(0.2f, 0.5f, 0.95f, 1.0f)},
    {Race::BonusType::SlowMotion, "SlowMotionBonusView", "SLOW", Engine::Color(0.6f, 0.3f, 0.9f, 1.0f)},
};

// Anchored at the top left of its parent, as the magnets' row places them.
Engine::RectTransform* IconRect(const char* name, Engine::RectTransform* parent) {
    auto* rect = Engine::UI::CreateObject(name, parent);
    rect->SetAnchorMin({0.0f, 1.0f});
    // Both anchors on one point mean no stretching, so the size delta is the full size, 64 by 64
    // units. With the centred pivot, an anchored position is that of the icon's centre.
    rect->SetAnchorMax({0.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({kBonusIconSize, kBonusIconSize});
    return rect;
}

Engine::GameObject* BuildBonusIcon(const BonusIcon& icon) {
    auto* rect = IconRect(icon.templateName, nullptr);
    auto* go = rect->gameObject();
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    // Hidden until the bonus view shows it, and never in the way of touches meant for something
    // beneath.
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    auto* badge = go->AddComponent<Engine::Image>();
    badge->SetColor(icon.tint);
    badge->SetRaycastTarget(false);
    auto* filler = Place("Filler", rect, {0, 0}, {1, 1})->gameObject()->AddComponent<Engine::Image>();
    filler->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.45f));
    filler->SetRaycastTarget(false);
    // The fill method, origin and amount only count for the Filled type. The amount is the share
    // of the circle drawn, starting from the top, so 0 draws nothing and 0.25 a quarter.
    filler->SetType(Engine::Image::Type::Filled);
    filler->SetFillMethod(Engine::Image::FillMethod::Radial360);
    filler->SetFillOrigin(static_cast<int32_t>(Engine::Image::Origin360::Top));
    filler->SetFillAmount(0.0f);
    Label("Caption", rect, {0, 0}, {1, 1}, icon.caption);
    auto* view = go->AddComponent<Race::TemporaryBonusView>();
    // The magnet and the spawn position stay unset here, since they belong to one HUD;
    // BuildBonusViews fills them in on each instance.
    view->_bonusType = icon.type;
    view->_canvasGroup = group;
    view->_filler = filler;
    view->_rectTransformSelf = rect;
    return go;
}

// The bool exists only to make the loop run during static initialisation. Capturing icon by
// reference is valid after the loop because it names an element of kBonusIcons, not a local copy.
const bool s_bonusIconsRegistered = [] {
    for (const BonusIcon& icon : kBonusIcons)
        Engine::Resources::RegisterTemplate(icon.templateName, [&icon] { return BuildBonusIcon(icon); });
    return true;
}();

// A row of magnets, one per icon, that lays out the running ones left to right in the order they started,
// and above it the icons that fly from the spawn position to their magnets.
Race::BonusViewSystem* BuildBonusViews(Engine::RectTransform* parent) {
    constexpr Vector2 kMin(0.02f, 0.7f), kMax(0.6f, 0.8f);
    auto* row = Place("BonusMagnets", parent, kMin, kMax);
    auto* layout = row->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetSpacing(8.0f);
    // The layout group positions its children but leaves their size alone, so magnets keep their
    // 64 units and stay packed: with 8 units of spacing, neighbouring centres are 72 units apart.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // The same rectangle as the row, so an icon and its magnet share anchored positions.
    auto* icons = Place("BonusViews", parent, kMin, kMax);
    auto* views = icons->gameObject()->AddComponent<Race::BonusViewSystem>();
    for (const BonusIcon& icon : kBonusIcons) {
        auto* magnet = IconRect((std::string(icon.templateName) + "Magnet").c_str(), row);
        // A layout group ignores inactive children, so the row starts empty and a magnet takes up
        // room only while it is active.
        magnet->gameObject()->SetActive(false);
        auto* go = Engine::Resources::Instantiate(icon.templateName);
        ENGINE_ASSERT(go, "every bonus icon template is registered with this file");
        // An icon that can't be instantiated is left out of the view list; its magnet stays
        // inactive in the row with no view pointing at it.
        if (!go) continue;
        // Passing false keeps the local rectangle from IconRect instead of preserving the world
        // placement.
        go->transform()->SetParent(icons->transform(), false);
        auto* view = go->GetComponent<Race::TemporaryBonusView>();
        view->_magnet = magnet;
        // Counted from the top left corner of the shared rectangle, where IconRect anchors the
        // icon: 260 units right and 160 down.
        view->_spawnPosition = Vector2(260.0f, -160.0f);  // below the row, towards the middle of the screen
        views->_temporaryBonusViews.emplace_back(view);
    }
    return views;
}

// The animation goes on the text's own object. The format puts the number where {0} stands, so
// "x{0}" turns 2 into "x2".
Games::Scripts::UI::NumericTextAnimation* Counter(Engine::Text* text, const char* format) {
    auto* counter = text->gameObject()->AddComponent<Games::Scripts::UI::NumericTextAnimation>();
    counter->m_text = text;
    counter->m_format = format;
    return counter;
}

}  // namespace

// Creates the screens first and LevelView last, because LevelView takes pointers into all of them.
// The senders must outlive the panel's use of them.
LevelHud BuildLevelHud(const std::vector<Input::InputSender*>& senders) {
    auto* canvas = Tavro::CanvasConstructor::CreateCanvas("LevelCanvas", Engine::RenderMode::ScreenSpaceOverlay, 0);
    auto* hudRect = Place("Hud", canvas, {0, 0}, {1, 1});
    // One manager on the HUD's root is shared by the restart panel, the steering choice and
    // LevelView, so they all switch views through the same object.
    auto* views = hudRect->gameObject()->AddComponent<ScreenViews::ScreenViewManager>();
    views->m_animationSmoothing = 0.0f;

    // The riding screen.
    auto* gameRect = Place("GameView", hudRect, {0, 0}, {1, 1});
    auto* gameView = gameRect->gameObject()->AddComponent<ScreenViews::ScreenView>();
    views->m_defaultView = gameView;
    auto* speed = gameRect->gameObject()->AddComponent<Race::VehicleSpeedText>();
    speed->m_text = Label("Speed", gameRect, {0.4f, 0.02f}, {0.6f, 0.12f}, "0");
    speed->m_unitsText = Label("SpeedUnits", gameRect, {0.6f, 0.02f}, {0.7f, 0.12f}, "km/h",
                               Engine::TextAnchor::MiddleLeft);
    // Both x anchors are 0.35, so the bar starts with no width; with the pivot on its left edge,
    // any width it is given extends to the right.
    auto* rpmRect = Place("Rpm", gameRect, {0.35f, 0.13f}, {0.35f, 0.16f});
    rpmRect->SetPivot({0.0f, 0.5f});
    auto* rpmBar = rpmRect->gameObject()->AddComponent<Engine::Image>();
    rpmBar->SetRaycastTarget(false);
    auto* rpm = rpmRect->gameObject()->AddComponent<Race::VehicleRPMImage>();
    rpm->m_image = rpmBar;
    // Colour keys come first, then alpha keys: green at 0 blends to red at 1, opaque throughout.
    rpm->m_gradient = Engine::Gradient({{Engine::Color(0.3f, 0.9f, 0.3f, 1.0f), 0.0f},
                                        {Engine::Color(0.95f, 0.2f, 0.15f, 1.0f), 1.0f}},
                                       {{1.0f, 0.0f}, {1.0f, 1.0f}});
    auto* rewards = gameRect->gameObject()->AddComponent<Race::LevelRewardView>();
    rewards->m_rewardTexts.push_back({kCoins, Counter(Label("Coins", gameRect, {0.75f, 0.9f}, {0.98f, 0.98f}, "0"), "{0}")});
    rewards->m_multiplierTexts.push_back(
        {kCoins, Counter(Label("CoinMultiplier", gameRect, {0.75f, 0.84f}, {0.98f, 0.9f}, "x1"), "x{0}")});
    rewards->m_overtakeViewTemplate = Engine::Resources::LoadTemplate(kRewardLabel);
    // Spans the whole game view, so labels put under it keep their anchors as fractions of the
    // full screen area.
    rewards->m_overtakeViewsHolder = Place("RewardLabels", gameRect, {0, 0}, {1, 1});
    auto* bonusViews = BuildBonusViews(gameRect);

    // A child of the HUD and not of the game view, so hiding the game view's object doesn't hide
    // the warning. It stays inactive until it is needed.
    auto* wrongWay = Label("WrongWay", hudRect, {0.3f, 0.7f}, {0.7f, 0.8f}, "WRONG WAY");
    wrongWay->SetColor(Engine::Color(0.95f, 0.2f, 0.15f, 1.0f));
    wrongWay->gameObject()->SetActive(false);

    // After a crash.
    auto* panelRect = Place("RestartPanel", hudRect, {0.2f, 0.1f}, {0.8f, 0.9f});
    panelRect->gameObject()->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    auto* panelView = panelRect->gameObject()->AddComponent<ScreenViews::ScreenView>();
    auto* panel = panelRect->gameObject()->AddComponent<Race::RestartPanel>();
    panel->_screenViewManager = views;
    panel->_restartPanelScreenView = panelView;
    Label("ScoreCaption", panelRect, {0.05f, 0.8f}, {0.5f, 0.9f}, "Score");
    panel->_currentScore = Label("Score", panelRect, {0.5f, 0.8f}, {0.95f, 0.9f}, "0");
    Label("BestScoreCaption", panelRect, {0.05f, 0.7f}, {0.5f, 0.8f}, "Best");
    panel->_maxScore = Label("BestScore", panelRect, {0.5f, 0.7f}, {0.95f, 0.8f}, "0");
    Label("SpeedCaption", panelRect, {0.05f, 0.6f}, {0.5f, 0.7f}, "Top speed");
    panel->_currentMaxSpeed = Label("TopSpeed", panelRect, {0.5f, 0.6f}, {0.95f, 0.7f}, "0");
    Label("BestSpeedCaption", panelRect, {0.05f, 0.5f}, {0.5f, 0.6f}, "Best speed");
    panel->_maxSpeed = Label("BestSpeed", panelRect, {0.5f, 0.5f}, {0.95f, 0.6f}, "0");
    panel->_restartButton = MakeButton("Restart", "Restart", panelRect, {0.3f, 0.25f}, {0.7f, 0.4f});
    panel->_homeButton = MakeButton("Home", "Garage", panelRect, {0.05f, 0.05f}, {0.45f, 0.2f});
    panel->_rewardedButton = MakeButton("Rewarded", "x2 coins", panelRect, {0.55f, 0.05f}, {0.95f, 0.2f});
    // Keeps the caller's order and doesn't take ownership.
    for (auto* sender : senders) panel->_inputSenderArray.emplace_back(sender);
    // Switched off only after its children and fields are in place; LevelView still reaches it
    // through the pointer stored below.
    panelRect->gameObject()->SetActive(false);

    // The first race's steering choice.
    auto* choiceRect = Place("SteeringChoice", hudRect, {0.1f, 0.1f}, {0.9f, 0.9f});
    auto* choiceObject = choiceRect->gameObject();
    choiceObject->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 0.7f));
    // The choice wakes before its view hides the object.
    auto* choice = choiceObject->AddComponent<Race::UserInputSelectFirstTime>();
    auto* choiceView = choiceObject->AddComponent<ScreenViews::CanvasScreenView>();
    choiceView->m_canvasGroup = choiceObject->AddComponent<Engine::CanvasGroup>();
    // Unlike the restart panel, this object is left active here and is hidden by its own view on
    // waking, which gives the choice component added above its turn first.
    choiceView->m_disableOnAwake = true;
    Label("Title", choiceRect, {0.1f, 0.7f}, {0.9f, 0.9f}, "Choose your steering");
    choice->_continueButton = MakeButton("Continue", "Continue", choiceRect, {0.35f, 0.1f}, {0.65f, 0.25f});
    choice->_screenViewManager = views;
    choice->_canvasScreenView = choiceView;

    auto* view = hudRect->gameObject()->AddComponent<Race::LevelView>();
    view->m_screenViewManager = views;
    view->m_vehicleSpeedText = speed;
    view->m_vehicleRPMImage = rpm;
    view->m_restartPanel = panel;
    view->m_userInputSelectFirstTime = choice;
    view->m_wrongWayText = wrongWay;
    // Filled by position, so the order must match the fields of LevelHud.
    return {view, rewards, bonusViews};
}

}  // namespace Content::Levels
