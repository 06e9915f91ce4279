#pragma once
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/gui/OrderedViewsManager.h"
#include "tavro/core/services/ServicesFixture.h"

namespace TavroTests {

// ServicesTest with an empty ordered-views list that follows the full-screen-ad flag.
class OrderedViewsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Tavro::OrderedViewsManager::ResetForTests();
    }
    void TearDown() override {
        Tavro::OrderedViewsManager::ResetForTests();
        ServicesTest::TearDown();
    }
};

}  // namespace TavroTests
