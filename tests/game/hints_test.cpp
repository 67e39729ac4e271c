#include <gtest/gtest.h>

#include "game/escape/hints.hpp"
#include "game/progress/flags.hpp"
#include "game_world.hpp"

namespace {
struct HintsTest : ::testing::Test, GameWorld {
    std::vector<int> shownPages() {
        std::vector<int> out;
        for (int n = 1; n <= 16; ++n)
            if (w.obj("hint" + std::to_string(n)).activeSelf()) out.push_back(n);
        return out;
    }
};
}  // namespace

TEST_F(HintsTest, PagesHideOnlyTheirNeighbours) {
    start();
    for (int n = 2; n <= 5; ++n) call("Pushtohint" + std::to_string(n));
    EXPECT_EQ(shownPages(), std::vector<int>{5});
    call("Pushtohint4");
    EXPECT_EQ(shownPages(), std::vector<int>{4});
    call("Pushtohint16");  // a jump leaves the page shown before
    EXPECT_EQ(shownPages(), (std::vector<int>{4, 16}));
    call("Pushtohint15");
    call("Pushtohint1");
    EXPECT_EQ(shownPages(), (std::vector<int>{1, 4, 15})) << "the first page hides only the second";
    // Secret pages follow the same rule, with the second one's odd spelling.
    call("Pushtoschint2");
    EXPECT_FALSE(active("sechint1"));
    EXPECT_TRUE(active("sechint2"));
}

TEST_F(HintsTest, CoversStayRemovedAndThePanelKeepsItsStateWhenClosed) {
    start();
    call("PushhintBtn");
    call("PushCv3");
    call("Pushtohint2");
    call("Pushhintclose");
    EXPECT_FALSE(active("hintPanel"));
    call("PushhintBtn");
    EXPECT_FALSE(active("cv3"));
    EXPECT_TRUE(active("cv2"));
    EXPECT_EQ(shownPages(), std::vector<int>{2});
}

namespace {
struct WhereIAm {
    const char* name;
    std::vector<std::string_view> flags;  // the saved game
    bool secretsOut;                      // the last door's secret pages are in the panel
    int page;                             // the hint page shown afterwards
    int secretPage;                       // the secret page shown afterwards (0: as it was, the first)
};
}  // namespace

// The panel's "next step" control turns to the first page whose step is not done,
// from any page, leaving only that page shown and the covers as they were.
TEST_F(HintsTest, TheNextStepControlTurnsToTheFirstPageNotDone) {
    using namespace game::flags;
    const std::vector<WhereIAm> cases = {
        {"a fresh game", {}, false, 1, 0},
        {"the match taken", {Gotmatch}, false, 2, 0},
        {"a step half done stays open", {Gotmatch, Gotsetmatch}, false, 2, 0},
        {"a later step done, an earlier not", {Gotmatch, Gotsocklock, Gotsetwater}, false, 2, 0},
        {"all but the last door",
         {Gotmatch, Gotsetmatch, Gotwaterlock, Gotsocklock, Gotsetwater, Gotbothdress, Gotperflock, Gotsetperf, Gotsetcrab,
          Gotelelock, Gotcat, Gotallnails, Gotpalmlock, Gotsettap, Gotstar, Gotsetstar, Gotcamera, Gotpic2, Gotinnlock, Gotlit,
          Gotnecklock, Gotseeicecream, Gotseebench, Gotcralock, Gotsetallcrayons, Gotglovekey, Gotglove, Gotsetglove, Gotballpin},
         false, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld g;
        for (auto f : c.flags) g.preset({f});
        g.start();
        auto pages = [&g] {
            std::vector<int> out;
            for (int n = 1; n <= 16; ++n)
                if (g.w.obj("hint" + std::to_string(n)).activeSelf()) out.push_back(n);
            return out;
        };
        g.call("PushhintBtn");
        g.call("Pushtohint6");  // a page shown elsewhere: a jump hides it too
        g.call("PushCv2");
        g.call(game::kHintWhereIAm);
        EXPECT_EQ(pages(), std::vector<int>{c.page});
        EXPECT_FALSE(g.active("cv2")) << "covers stay as the player left them";
        EXPECT_TRUE(g.active("cv1"));
        g.call("Pushhintclose");
        g.call("PushhintBtn");
        EXPECT_EQ(pages(), std::vector<int>{c.page}) << "the hint button leaves the page as it was";
    }
}

// After the last door, with every page's step done, the control turns the secret pages.
TEST_F(HintsTest, TheNextStepControlGoesOnIntoTheSecretPages) {
    using namespace game::flags;
    std::vector<std::string_view> all;
    for (const auto& p : game::hintPages()) all.insert(all.end(), p.doneWhen.begin(), p.doneWhen.end());
    // The shot writes no flag: the way to the crack it opens says it was made.
    struct Case {
        std::vector<std::string_view> extra;
        bool shot;
        int want;
    };
    const std::vector<Case> cases = {
        {{}, false, 1},
        {{Gotspikey}, false, 2},
        {{Gotspikey}, true, 3},
        {{Gotspikey, Gotcoin3}, true, 4},
        {{Gotspikey, Gotcoin3, Gotsetpic3, Gotice1}, true, 5},
        {{Gotspikey, Gotcoin3, Gotsetpic3, Gotsh, Gotst, Gotice1, Gotice2, Gotice3, Gotcock}, true, 5},
    };
    for (const auto& [extra, shot, want] : cases) {
        GameWorld g;
        for (auto f : all) g.preset({f});
        for (auto f : extra) g.preset({f});
        g.start();
        ASSERT_TRUE(g.active("secretpanel"));
        if (shot) g.manager().show("tocrack");
        g.call("Pushtosechint3");
        g.call(game::kHintWhereIAm);
        EXPECT_TRUE(g.active("hint16")) << "every page's step is done";
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(g.active(("sechint" + std::to_string(n)).c_str()), n == want) << "secret page " << n << " with " << extra.size()
                                                                                  << " more flags";
    }
}
