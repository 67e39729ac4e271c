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
