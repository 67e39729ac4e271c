// The game scene keeps the bottom edge for the banner: nothing the player
// presses lies under it, and the menu's way back to the title takes it away.
#include <gtest/gtest.h>

#include "engine/ads/local_ads.hpp"
#include "engine/scene/scene.hpp"
#include "game_world.hpp"

namespace {
struct BannerRoomTest : ::testing::Test, GameWorld {};

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

TEST_F(BannerRoomTest, NothingToPressLiesUnderTheBannerOnAnyView) {
    start();
    w.frames(40);
    const auto banners = w.engine().localAds().shownBanners();
    ASSERT_EQ(banners.size(), 1U);
    const engine::Rect banner = banners[0];
    EXPECT_EQ(banner.y + banner.h, engine::kCanvasHeight);
    std::vector<std::string> under;
    for (engine::SceneObject* o : w.scene().allObjects()) {
        if (!(o->button || o->toggle || o->isPiece())) continue;
        engine::Rect r = o->canvasRect();
        if (r.w >= engine::kCanvasWidth && r.h >= engine::kCanvasHeight) continue;  // tap-anywhere layers
        if (o->toggle) r.x = 0;  // the item bar places its slots along the bar as items come
        if (overlaps(r, banner)) under.push_back(o->name());
    }
    EXPECT_EQ(under, std::vector<std::string>{});
}

TEST_F(BannerRoomTest, TheMenusWayBackTakesTheBannerAway) {
    start();
    w.frames(40);
    ASSERT_EQ(w.engine().localAds().bannerViews(), 1U);
    call("PushsetBtn");
    auto& menu = *w.obj("menuPanel").behaviours().front();
    menu.classInfo().handlers.find("PushbackBtn")->second(menu);
    EXPECT_EQ(w.engine().localAds().bannerViews(), 0U);
    w.frames(1);
    EXPECT_EQ(w.scene().name(), "TitleScene");
}

// Whatever the player does, at most one banner exists, and only in the game scene.
TEST_F(BannerRoomTest, OneBannerAtMostWhateverThePlayerDoes) {
    start();
    w.frames(40);
    auto menu = [this](const char* handler) {
        auto& m = *w.obj("menuPanel").behaviours().front();
        m.classInfo().handlers.find(handler)->second(m);
        w.frames(40);  // the switch, then the new scene's banner loads
    };
    auto banners = [this] { return w.engine().localAds().bannerViews(); };
    for (int i = 0; i < 5; ++i) {
        menu(i % 2 == 0 ? "PushlangJa" : "PushlangEn");  // each switch loads the scene again
        ASSERT_EQ(w.scene().name(), "Closet1");
        EXPECT_EQ(banners(), 1U) << "after language switch " << i + 1;
        EXPECT_EQ(w.engine().localAds().shownBanners().size(), 1U);
    }
    menu("PushbackBtn");
    ASSERT_EQ(w.scene().name(), "TitleScene");
    EXPECT_EQ(banners(), 0U) << "on the title";
    w.frames(1, {engine::InputEvent(engine::InputEvent::Kind::Background, {})});
    w.engine().loadScene("Closet1");  // what Continue ends in
    w.frames(40);
    EXPECT_EQ(banners(), 1U) << "after Continue";
    w.frames(40, {engine::InputEvent(engine::InputEvent::Kind::Background, {})});
    EXPECT_EQ(banners(), 1U) << "after the background and back";
}
