// What a frame draws: only frames that look different are drawn, what an
// opaque full-canvas picture hides is skipped, and prepared pictures read back
// exactly or not at all.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/prepared_picture.hpp"
#include "engine/render/scene_drawer.hpp"
#include "test_world.hpp"

using testing_support::TestWorld;

namespace {

// Wall covers the full 1080 by 1920 canvas, which the hiding test relies on, and Box has its
// centre at (200, 200), where the press test aims.
constexpr const char* kScene = R"({"objects": [
  {"name": "Wall", "rect": [0, 0, 1080, 1920], "image": "art/wall.svg"},
  {"name": "Box", "rect": [100, 100, 200, 200], "fill": "#336699", "button": {},
   "clips": [{"name": "pulse", "length": 1, "tracks": [{"property": "scale", "keys": [[0, 1], [1, 2]]}]}]},
  {"name": "Label", "rect": [100, 400, 600, 100], "text": {"text": "one"}},
  {"name": "Hidden", "rect": [0, 0, 10, 10], "fill": "#ff0000", "active": false}]})";

/// Records the pictures and fills it is asked to draw; says which pictures are opaque.
class Recorder final : public engine::Renderer {
public:
    [[nodiscard]] engine::Vec2 outputSize() const override { return {1080, 1920}; }
    void beginFrame() override {}
    void setClip(const engine::Rect&) override {}
    // Text is not recorded, so Label is missing from the expected lists although it is shown.
    void drawText(const engine::Text&, const engine::Rect&, float) override {}
    std::vector<std::string> layoutText(const engine::Text& t, float) override { return {t.text}; }
    void drawLine(engine::Vec2, engine::Vec2, float, engine::Color) override {}
    void endFrame() override {}
    bool screenshot(const std::filesystem::path&, std::string&) override { return false; }
    // Fills and pictures go into one list in call order, so comparing the list checks the stacking
    // order too.
    void fillRect(const engine::Rect&, engine::Color c, float) override { drawn.push_back("fill " + c.hex()); }
    void drawPicture(const std::string& p, const engine::Rect&, engine::Color, float) override { drawn.push_back(p); }
    bool pictureIsOpaque(const std::string& p) override { return p == opaque; }
    // Keeps one layer, as the SDL renderer does.
    bool beginLayer(std::uint64_t key) override {
        pending = key;
        // True tells the drawer that the layer is still there and its contents need no drawing.
        // With layers off the answer is false each time.
        if (layers && kept == key) drawn.push_back("kept layer");
        return layers && kept == key;
    }
    // The key counts as kept only once the layer is finished; after a hit both keys are already
    // equal.
    void endLayer() override { kept = pending; }
    std::vector<std::string> drawn;
    std::string opaque;
    bool layers = false;
    std::uint64_t kept = 0, pending = 0;
};

}  // namespace

TEST(Drawing, AFrameIsDrawnOnlyWhenSomethingOnScreenChanged) {
    TestWorld w;
    w.addPicture("art/wall.svg");
    w.writeScene("T", kScene);
    w.start("T");
    w.frames(1);
    ASSERT_EQ(w.engine().framesDrawn(), 1) << "the first frame is drawn";
    w.frames(30);
    EXPECT_EQ(w.engine().framesDrawn(), 1) << "an idle view draws nothing";

    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    };
    // The cases share one world and run in this order: "hidden object changed" needs the case
    // before it to have hidden the object again.
    const Case cases[] = {
        {"moved", [&] { w.obj("Box").rect.x += 1; }, true},
        {"recoloured", [&] { w.obj("Box").image->color.r = 0; }, true},
        {"new text", [&] { w.obj("Label").text->text = "two"; }, true},
        {"shown", [&] { w.obj("Hidden").setActive(true); }, true},
        {"hidden again", [&] { w.obj("Hidden").setActive(false); }, true},
        {"hidden object changed", [&] { w.obj("Hidden").rect.x += 5; }, false},
        {"faded on past full", [&] { w.obj("Box").image->color.a = 1.4F; }, false},
        {"window resized", [&] { w.frames(1, {{engine::InputEvent::Kind::Resized, {540, 960}, 0}}); }, true},
        {"asked to redraw", [&] { w.engine().redraw(); }, true},
    };
    for (const auto& c : cases) {
        const long before = w.engine().framesDrawn();
        c.change();
        // Three frames for one expected draw: the change must show once and the following frames
        // must rest.
        w.frames(3);
        EXPECT_EQ(w.engine().framesDrawn() - before, c.draws ? 1 : 0) << c.what;
    }

    // A playing clip draws every frame until it ends, then the view rests again.
    w.obj("Box").animator.play("pulse");
    long before = w.engine().framesDrawn();
    // The clip lasts one second, so at sixty frames a second it is still playing after these 30
    // frames.
    w.frames(30);
    EXPECT_GE(w.engine().framesDrawn() - before, 29) << "every frame but the one at its start, which looks as before";
    // Brings the total to 90 frames, past the clip's end, before the count is taken again.
    w.frames(60);
    before = w.engine().framesDrawn();
    w.frames(30);
    EXPECT_EQ(w.engine().framesDrawn() - before, 0);

    // A press darkens the control: that is a change too.
    before = w.engine().framesDrawn();
    // The resize case above changed the window, so the point is converted from the canvas to keep
    // the press on Box.
    const auto at = w.engine().view().canvasToScreen({200, 200});
    w.frames(1, {{engine::InputEvent::Kind::PointerDown, at, 0}});
    EXPECT_EQ(w.engine().framesDrawn() - before, 1);
}

TEST(Drawing, WhatAnOpaqueFullCanvasPictureHidesIsNotDrawn) {
    TestWorld w;
    w.addPicture("art/wall.svg");
    w.writeScene("T", kScene);
    w.start("T");
    Recorder r;
    drawScene(w.scene(), r, w.engine().view(), nullptr);
    // The canvas colour comes first, then Wall and Box; Hidden is inactive and leaves no entry.
    const std::vector<std::string> all{"fill #14141aff", "art/wall.svg", "fill #336699ff"};
    EXPECT_EQ(r.drawn, all) << "not known to be opaque: the canvas under it is drawn";

    r.drawn.clear();
    // From now on the recorder reports Wall as opaque, and the canvas fill beneath it must drop
    // out of the list.
    r.opaque = "art/wall.svg";
    drawScene(w.scene(), r, w.engine().view(), nullptr);
    EXPECT_EQ(r.drawn, (std::vector<std::string>{"art/wall.svg", "fill #336699ff"}));

    // Moved off one edge, it no longer hides the whole canvas.
    r.drawn.clear();
    // Leaves a strip 10 units wide uncovered at the left, so the canvas colour is needed again
    // although the picture is still opaque.
    w.obj("Wall").rect.x = 10;
    drawScene(w.scene(), r, w.engine().view(), nullptr);
    EXPECT_EQ(r.drawn, all);
}

TEST(Drawing, WhatLiesUnderALargeVeilIsKeptAsOneLayerWhileItStaysTheSame) {
    TestWorld w;
    w.addPicture("art/wall.svg");
    w.writeScene("T", R"({"objects": [
      {"name": "Wall", "rect": [0, 0, 1080, 1920], "image": "art/wall.svg"},
      {"name": "Veil", "rect": [0, 200, 1080, 1500], "fill": "#00000080"},
      {"name": "Card", "rect": [200, 600, 600, 600], "fill": "#ffffff"},
      {"name": "Disc", "rect": [90, 240, 900, 900], "fill": "#884422", "active": false,
       "clips": [{"name": "spin", "length": 2, "loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0], [2, 360]]}]}]}]})");
    w.start("T");
    Recorder r;
    r.layers = true;
    // Each call clears the list but not the recorder's kept key, so one call can find the layer
    // that an earlier one left.
    auto draw = [&] {
        r.drawn.clear();
        drawScene(w.scene(), r, w.engine().view(), nullptr);
        return r.drawn;
    };
    // The first draw finds no layer, so canvas, wall and veil are drawn in full, followed by the
    // card.
    const std::vector<std::string> all{"fill #14141aff", "art/wall.svg", "fill #00000080", "fill #ffffffff"};
    EXPECT_EQ(draw(), all);
    // One entry now stands for three: canvas, wall and veil all come from the layer.
    const std::vector<std::string> kept{"kept layer", "fill #ffffffff"};
    EXPECT_EQ(draw(), kept) << "nothing under the veil changed";
    // Green at zero turns the card from #ffffff to #ff00ff without touching anything inside the
    // layer.
    w.obj("Card").image->color.g = 0;
    EXPECT_EQ(draw(), (std::vector<std::string>{"kept layer", "fill #ff00ffff"})) << "what is over it is drawn afresh";
    w.obj("Wall").rect.y = 1;
    EXPECT_EQ(draw(), (std::vector<std::string>{"fill #14141aff", "art/wall.svg", "fill #00000080", "fill #ff00ffff"}))
        << "the wall under the veil moved: the layer is drawn again";
    // The draw before this one stored the layer with the moved wall, so it can be found again
    // here.
    w.obj("Disc").setActive(true);
    ASSERT_TRUE(w.obj("Disc").animator.play("spin"));
    EXPECT_EQ(draw(), (std::vector<std::string>{"kept layer", "fill #ff00ffff", "fill #884422ff"}))
        << "a large picture whose turn starts, still at 0 degrees, is drawn over the layer, not into it";
}

TEST(PreparedPicture, ReadsBackExactlyAndRejectsDamage) {
    engine::Pixels px;
    px.width = 7;
    px.height = 3;
    // Runs, lone pixels and a run across the end of a row.
    px.argb = {1, 1, 1, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9};
    // Sets every alpha to full, which is what makes the header report the picture as opaque below.
    for (auto& p : px.argb) p |= 0xff000000U;
    // The hash fills all 64 bits, so losing either half on the way would show in the comparison.
    const std::string bytes = engine::encodePrepared(px, 0x1234567890abcdefULL);
    engine::PreparedHeader h;
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(engine::decodePrepared(bytes, h, back));
    EXPECT_EQ(back, px.argb);
    EXPECT_EQ(h.width, 7);
    EXPECT_EQ(h.height, 3);
    EXPECT_TRUE(h.opaque);
    EXPECT_EQ(h.sourceHash, 0x1234567890abcdefULL);

    EXPECT_FALSE(engine::decodePrepared(bytes.substr(0, bytes.size() - 3), h, back)) << "cut short";
    EXPECT_FALSE(engine::decodePrepared(bytes + "xxxx", h, back)) << "too long";
    // Each kind of damage gets its own copy, so the cases do not add up.
    std::string wrong = bytes;
    wrong[0] = 'X';
    EXPECT_FALSE(engine::decodePrepared(wrong, h, back)) << "not a prepared picture";

    std::string bent = bytes;
    // Flipping bits with a nonzero mask is certain to change the byte, whatever it held.
    bent[bent.size() / 2 + 12] ^= 0x5a;
    EXPECT_FALSE(engine::decodePrepared(bent, h, back)) << "damaged inside its deflated runs";

    // One pixel at half alpha is enough to make the whole picture count as not opaque.
    px.argb[3] = 0x80000000U;
    EXPECT_TRUE(engine::decodePrepared(engine::encodePrepared(px, 1), h, back));
    EXPECT_FALSE(h.opaque);

    // Files of plain runs (written before the runs were deflated) still read.
    const std::uint32_t plain[] = {2, 1, 1, 7, 0, 0x80000002U, 0xff102030U};
    std::string old = "WPX1";
    old.append(reinterpret_cast<const char*>(plain), sizeof plain);
    // The word 0x80000002 followed by one colour must read back as that colour twice, and the 7 as
    // the source hash.
    ASSERT_TRUE(engine::decodePrepared(old, h, back));
    EXPECT_EQ(back, (std::vector<std::uint32_t>{0xff102030U, 0xff102030U}));
    EXPECT_EQ(h.sourceHash, 7U);
}

TEST(PreparedPicture, IndexRoundTripsAndSkipsLinesThatDoNotRead) {
    std::map<std::string, engine::PreparedEntry> entries;
    entries["art/a.svg"] = {0xabcULL, true, {300, 1080}};
    // The space in the path checks that it is read whole and not cut at the first blank.
    entries["art/some dir/b.svg"] = {0x1ULL, false, {64}};
    const std::string text = engine::formatPreparedIndex(entries);
    // The first added line lacks the fields of an entry, and the second has letters where widths
    // belong. Both must be dropped without losing the two good entries before them.
    const auto back = engine::parsePreparedIndex(text + "garbage\n12 1 x,y art/c.svg\n");
    ASSERT_EQ(back.size(), 2U);
    EXPECT_EQ(back.at("art/a.svg").widths, (std::vector<int>{300, 1080}));
    EXPECT_TRUE(back.at("art/a.svg").opaque);
    EXPECT_EQ(back.at("art/some dir/b.svg").sourceHash, 0x1ULL);
}
