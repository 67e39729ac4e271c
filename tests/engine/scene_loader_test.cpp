/*
 * Starts small scenes written as JSON in a temporary world and checks the exact wording of what
 * the loader reports about them. Most tests go through problemsOf, which turns the loader's
 * exception into a list of lines, and then search that list with mentions or compare it whole. Two
 * tests take other ways in: one asks a running engine to check all its scene files, and one calls
 * readSceneDocument directly to see what is known before names are looked up. Behaviour classes
 * must be registered in the world before the scene starts, because scenes name them by string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/scene/scene_document.hpp"
#include "engine/scene/scene_loader.hpp"
#include "fixture_behaviours.hpp"
#include "test_world.hpp"

using testing_support::TestWorld;
namespace fs = std::filesystem;

namespace {

// Saves the text as the scene Broken, overwriting one of that name, and tries to start it. The
// problems arrive inside a SceneError; another exception type is not caught and fails the test. An
// empty result therefore means that the scene started.
std::vector<std::string> problemsOf(TestWorld& w, const std::string& json) {
    w.writeScene("Broken", json);
    try {
        w.start("Broken");
    } catch (const engine::SceneError& e) {
        return e.problems();
    }
    return {};
}

// Substring search, so a caller can leave out the file path in front of a problem. An EXPECT_FALSE
// on it is only as strong as the text is short: "object 'Fine'" rules out each line that names
// that object.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(SceneLoader, SyntaxErrorNamesFileLineAndColumn) {
    TestWorld w;
    // Columns count from 1. In the third line four spaces come first, the brace is column 5,
    // "name" fills 6 to 11, "A" fills 14 to 16, the first comma is 17 and the stray second comma
    // is 18.
    const auto problems = problemsOf(w, "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}");
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_NE(problems[0].find("Broken.json:3:18: syntax error"), std::string::npos) << problems[0];
}

TEST(SceneLoader, NumberOutOfRangeIsAProblemNotACrash) {
    TestWorld w;
    // 1e999 is correct JSON but too large for a double, whose limit is about 1.8e308. The parser
    // reports this as an error of a different kind from bad syntax, and the message carries no
    // line or column. It must still come back as a SceneError, or problemsOf would let it through.
    const auto problems = problemsOf(w, R"({"objects": [{"name": "A", "position": [1e999, 0]}]})");
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_NE(problems[0].find("Broken.json: cannot be read: number overflow"), std::string::npos) << problems[0];
}

TEST(SceneLoader, ListsEveryProblemAtOnce) {
    TestWorld w;
    fixture::registerFixture(w.registry);
    // Each object breaks different rules, so a loader that stopped at the first bad object or the
    // first bad field would lose lines. Object C alone gives four: a door that names nothing, a
    // speed of the wrong type, a field the class lacks, and lamp, which is not mentioned in the
    // scene at all but is looked up under its own name.
    const auto problems = problemsOf(w, R"({"objects": [
      {"name": "A", "image": "art/missing.svg", "colour": "#ffffff"},
      {"name": "B", "button": {"onClick": ["Probe.Nope", "Ghost.Open", "NoDot"]}},
      {"name": "C", "behaviours": [{"class": "Probe", "fields": {"door": "Nowhere", "speed": "fast", "extra": 1}}]},
      {"name": "D", "behaviours": [{"class": "Unknown"}]},
      {"name": "E", "sounds": ["Silence"], "clips": [{"name": "c", "tracks": [{"target": "nobody", "property": "shown", "keys": [[0, true]]}]}]}
    ]})");
    const std::vector<std::string> expected = {
        "picture \"art/missing.svg\" not found",
        "unknown key \"colour\"",
        "class 'Probe' has no handler 'Nope'",
        "no behaviour of class 'Ghost'",
        "'NoDot' must be written Class.Handler",
        "Probe.door: no object named 'Nowhere'",
        "Probe.speed must be a number",
        "Probe has no field 'extra'",
        "Probe.lamp: no object named 'lamp'",
        "unknown behaviour class \"Unknown\"",
        "sound \"Silence\" not found",
        "track target 'nobody' is not below this object",
    };
    // EXPECT rather than ASSERT, so one run shows all the missing messages. Only presence is
    // checked here, neither order nor the total number.
    for (const auto& e : expected) EXPECT_TRUE(mentions(problems, e)) << "missing: " << e;
    EXPECT_TRUE(mentions(problems, "object 'C': ")) << "problems name their object";
}

TEST(SceneLoader, FieldsFallBackToSameNamedObjectsAndDefaults) {
    TestWorld w;
    fixture::registerFixture(w.registry);
    w.writeScene("T", R"({"objects": [
      {"name": "door"}, {"name": "doorClosed"}, {"name": "lamp"}, {"name": "counter", "text": "x"}, {"name": "bar", "slider": {}},
      {"name": "Ctl", "behaviours": [{"class": "Probe"}]}]})");
    // The Probe gets no fields at all, yet the start must not throw. An object field left out
    // takes the object with the field's own name, so door finds "door", and a number left out
    // keeps its default of 2.
    w.start("T");
    auto* probe = w.obj("Ctl").behaviour<fixture::Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->door, &w.obj("door"));
    EXPECT_FLOAT_EQ(probe->speed, 2.0F);
}

TEST(SceneLoader, PicturesAndSoundsStayInsideTheDataFolder) {
    TestWorld w;
    // Real files outside the data folder: only the path makes them a problem.
    w.addPicture("art/inside.svg");
    std::filesystem::create_directories(w.root / "outside");
    std::ofstream(w.root / "outside" / "secret.svg") << "<svg/>";
    std::ofstream(w.root / "outside" / "secret.wav") << "RIFF";
    const std::string absolute = (w.root / "outside" / "secret.svg").string();
    // Three spellings reach the same picture. "art/../../outside" climbs one level to leave art
    // and a second to leave the data folder, so a check of only the first path part would miss it.
    // Fine shows that a dot segment alone is no reason to refuse a path. The sound has its own
    // rule: it is a clip name, not a path.
    const auto problems = problemsOf(w, R"({"objects": [
      {"name": "Up", "image": "../outside/secret.svg"},
      {"name": "Deep", "image": "art/../../outside/secret.svg"},
      {"name": "Abs", "image": ")" + absolute + R"("},
      {"name": "Fine", "image": "art/./inside.svg"},
      {"name": "Noise", "sounds": ["../../outside/secret"]}
    ]})");
    EXPECT_TRUE(mentions(problems, "object 'Up': picture \"../outside/secret.svg\" is outside the data folder"));
    EXPECT_TRUE(mentions(problems, "object 'Deep': picture \"art/../../outside/secret.svg\" is outside the data folder"));
    EXPECT_TRUE(mentions(problems, "object 'Abs': picture \"" + absolute + "\" is outside the data folder"));
    EXPECT_TRUE(mentions(problems, "object 'Noise': sound \"../../outside/secret\" must be a clip name"));
    EXPECT_FALSE(mentions(problems, "object 'Fine'"));
    // The exact count shows that each refused path gives one line only, without a second "not
    // found" line beside it.
    EXPECT_EQ(problems.size(), 4U);
}

namespace {

// Needs of its own object and of the objects its fields name.
struct Needy : engine::Behaviour {
    engine::SceneObject* gauge = nullptr;
    engine::SceneObject* label = nullptr;
    static void describe(engine::ClassBuilder<Needy>& c) {
        // needs directly on the builder speaks of the object that carries the behaviour. needing
        // speaks of the object field declared just before it, so the order of the chain matters:
        // the slider belongs to gauge and the text to label.
        c.needs(engine::needs::button())
            .needs(engine::needs::sounds(3))
            .object("gauge", &Needy::gauge)
            .needing(engine::needs::slider())
            .object("label", &Needy::label)
            .needing(engine::needs::text());
    }
};

}  // namespace

TEST(SceneLoader, UnmetNeedsAreListedWithTheOtherProblems) {
    TestWorld w;
    w.registry.add<Needy>("Needy");
    w.addSounds({"a", "b", "c"});
    // Short names no fields, so gauge and label fall back to the objects of those names. The
    // object gauge has no slider and is reported, while label has its text and is not. Short also
    // lacks a button and has two sounds of three. Whole points gauge at bar, which has a slider,
    // and meets everything. With the stray colour key that makes four problems.
    const auto problems = problemsOf(w, R"({"objects": [
      {"name": "gauge"}, {"name": "label", "text": "x"}, {"name": "stray", "colour": "#ffffff"},
      {"name": "Short", "sounds": ["a", "b"], "behaviours": [{"class": "Needy"}]},
      {"name": "Whole", "button": {}, "sounds": ["a", "b", "c"], "behaviours": [{"class": "Needy", "fields": {"gauge": "bar"}}]},
      {"name": "bar", "slider": {}}
    ]})");
    EXPECT_TRUE(mentions(problems, "object 'Short': Needy needs a button on its object"));
    EXPECT_TRUE(mentions(problems, "object 'Short': Needy needs 3 sound sources on its object"));
    EXPECT_TRUE(mentions(problems, "object 'Short': Needy.gauge: object 'gauge' needs a slider"));
    EXPECT_TRUE(mentions(problems, "unknown key \"colour\""));
    EXPECT_FALSE(mentions(problems, "object 'Whole'"));
    EXPECT_FALSE(mentions(problems, "needs a text"));
    EXPECT_EQ(problems.size(), 4U);
}

namespace {

// One field of every kind, each required, for the wiring's messages.
struct EveryKind : engine::Behaviour {
    engine::SceneObject* one = nullptr;
    std::vector<engine::SceneObject*> two;
    std::string face;
    std::vector<std::string> faces;
    std::string word;
    float size = 0;
    engine::Color tint;
    fixture::Probe* probe = nullptr;
    std::vector<std::function<void()>> onDone;
    // The last argument of namedObjects and namedPictures is the number of entries the list must
    // have. These two kinds hand their result to a setter, while the others write straight into a
    // member.
    static void describe(engine::ClassBuilder<EveryKind>& c) {
        c.object("one", &EveryKind::one)
            .namedObjects("two", [](EveryKind& k, const std::vector<engine::SceneObject*>& v) { k.two = v; }, 2)
            .picture("face", &EveryKind::face)
            .namedPictures("faces", [](EveryKind& k, const std::vector<std::string>& v) { k.faces = v; }, 2)
            .string("word", &EveryKind::word)
            .number("size", &EveryKind::size)
            .colour("tint", &EveryKind::tint)
            .behaviour("probe", "Probe", &EveryKind::probe)
            .handlers("onDone", &EveryKind::onDone);
    }
};

}  // namespace

TEST(SceneLoader, EveryFieldKindNamesWhatIsWrongWithItsValue) {
    struct Case {
        const char* fields;
        std::vector<std::string> problems;  // after "object 'K': "
    };
    // The three cases are fields left out, values of the wrong type, and values of the right type
    // with wrong contents. The first gives eight lines for nine fields, as leaving out onDone is
    // accepted. In the third, a list is checked entry by entry and then counted: "two" has a 5
    // that is no name, a Z that does not exist, and three entries instead of two, so it gives
    // three lines.
    const std::vector<Case> cases = {
        {R"({})",
         {"EveryKind.one: no object named 'one'", "EveryKind.two must be an array of object names",
          "EveryKind.face must be a picture path", "EveryKind.faces must be an array of picture paths",
          "EveryKind.word is missing", "EveryKind.size is missing", "EveryKind.tint is missing",
          "EveryKind.probe: name the object with the Probe (the scene has 0)"}},
        {R"({"one": 1, "two": "a", "face": 2, "faces": "p.svg", "word": 3, "size": "big", "tint": "red", "probe": 4, "onDone": "x"})",
         {"EveryKind.one must name an object", "EveryKind.two must be an array of object names",
          "EveryKind.face must be a picture path", "EveryKind.faces must be an array of picture paths",
          "EveryKind.word must be a string", "EveryKind.size must be a number",
          "\"EveryKind.tint\" must be a colour \"#rrggbb\" or \"#rrggbbaa\"", "EveryKind.probe must name an object",
          "EveryKind.onDone must be an array of \"Class.Handler\" names"}},
        {R"({"one": "A", "two": ["A", 5, "Z"], "face": "art/p.svg", "faces": ["art/p.svg", 6, "art/q.svg"], "word": "w", "size": 1,
             "tint": "#ffffff", "probe": "A", "onDone": [7, "Nobody.Go"]})",
         {"EveryKind.two must hold object names", "EveryKind.two: no object named 'Z'",
          "EveryKind.two must list 2 objects, found 3", "EveryKind.faces must hold picture paths",
          "picture \"art/q.svg\" not found in DATA", "EveryKind.faces must list 2 pictures, found 3",
          "EveryKind.probe: object 'A' has no Probe", "EveryKind.onDone: must be a \"Class.Handler\" name",
          "EveryKind.onDone: \"Nobody.Go\": no behaviour of class 'Nobody' in the scene"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        TestWorld w;
        w.registry.add<EveryKind>("EveryKind");
        w.addPicture("art/p.svg");
        // The text ends right after "fields": so that the case's own object can be put in, and the
        // tail then closes the behaviour, its array, object K, the objects array and the scene.
        const auto problems = problemsOf(
            w, std::string(R"({"objects": [{"name": "A"}, {"name": "K", "behaviours": [{"class": "EveryKind", "fields": )") +
                   c.fields + "}]}]}");
        std::vector<std::string> expected;
        for (const auto& p : c.problems) {
            std::string line = (w.data / "scenes" / "Broken.json").string() + ": object 'K': " + p;
            // The data folder's path is different for each world and cannot be written in the
            // table, so the word DATA stands for it there and is replaced here.
            if (auto at = line.find("DATA"); at != std::string::npos) line.replace(at, 4, w.data.string());
            expected.push_back(line);
        }
        // Whole lists are compared, so the order of the problems counts as well as their wording,
        // and an extra line fails. Problems follow the order in which describe declares the
        // fields.
        EXPECT_EQ(problems, expected);
    }
}

TEST(SceneLoader, TheCheckOfEverySceneListsFilesOfTheWrongShapeWithTheOtherProblems) {
    alarm(20);  // a FIFO opened as a file would wait for good: end the run instead
    TestWorld w;
    fs::create_directories(w.data / "strings");
    std::ofstream(w.data / "strings" / "en.json") << R"({"hello": "Hello"})";
    ASSERT_EQ(::mkfifo((w.data / "strings" / "ja.json").c_str(), 0644), 0);
    w.writeScene("Good", R"({"objects": [{"name": "A", "text": {"key": "hello"}}]})");
    w.writeScene("Broken", R"({"objects": [{"name": "A", "image": "art/missing.svg"}]})");
    fs::create_directories(w.data / "scenes" / "Folder.json");
    // Good has to start without a problem, since an exception here would end the test before the
    // check runs. That is why en.json holds the one key it uses. The check then covers the scenes
    // that were never started, and the strings file of the other language.
    const auto problems = w.start("Good").validateScenes();
    EXPECT_TRUE(mentions(problems, (w.data / "strings" / "ja.json").string() + " is not a regular file (it is a FIFO)"));
    EXPECT_TRUE(mentions(problems, (w.data / "scenes" / "Folder.json").string() + " is a folder, not a file"));
    EXPECT_TRUE(mentions(problems, "Broken.json: object 'A': picture \"art/missing.svg\" not found"));
    // Cancels the pending alarm; otherwise its signal would end whichever test is running when the
    // 20 seconds are up.
    alarm(0);
}

TEST(SceneLoader, NoStringsFileIsNamedOnceNotAsEveryKeyItLacks) {
    TestWorld w;
    // The world has no strings file here, so neither key can be found. One missing file must give
    // one line, not one for each of the two keys.
    const auto problems = problemsOf(w, R"({"objects": [{"name": "A", "text": {"key": "hello"}}, {"name": "B", "text": {"key": "bye"}}]})");
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_NE(problems[0].find((w.data / "strings" / "en.json").string() + " does not exist"), std::string::npos) << problems[0];
}

TEST(SceneLoader, ReadingChecksTheShapeOnlyAndKeepsEveryNameForTheResolving) {
    // Nothing here exists: no picture, class, handler, sound, text key or track target. Reading
    // knows none of them, so only the two values of the wrong shape are its problems.
    engine::SceneProblems problems("T.json");
    // Problems are collected in the object passed in and nothing is thrown, so a document comes
    // back even when some values are wrong. The last argument is filled during the call and must
    // be read after it.
    const engine::SceneDocument doc = engine::readSceneDocument(R"({"objects": [{"name": "A", "children": [
      {"name": "B", "image": "art/none.svg", "text": {"key": "none"}, "button": {"onClick": ["Ghost.Go"]}, "sounds": ["Hush"],
       "clips": [{"name": "c", "tracks": [{"target": "nobody", "property": "picture", "keys": [[1, "art/b.svg"], [0, "art/a.svg"]]}]}],
       "behaviours": [{"class": "Ghost", "fields": {"door": "Nowhere"}}], "depth": "deep"},
      {"name": "C", "rect": [1, 2]}]}]})",
                                                                problems);
    EXPECT_EQ(problems.lines(), (std::vector<std::string>{"T.json: object 'A/B': \"depth\" must be a number",
                                                          "T.json: object 'A/C': \"rect\" must be [x, y, width, height]"}));
    ASSERT_EQ(doc.objects.size(), 1U);
    ASSERT_EQ(doc.objects[0].children.size(), 2U);
    const engine::ObjectDoc& b = doc.objects[0].children[0];
    EXPECT_EQ(b.path, "A/B");
    EXPECT_EQ(b.image->picture, "art/none.svg");
    EXPECT_EQ(b.textKey, "none");
    EXPECT_EQ(b.button->onClick.at(0).binding, "Ghost.Go");
    EXPECT_EQ(b.sounds.at(0).clip, "Hush");
    EXPECT_EQ(b.behaviours.at(0).className, "Ghost");
    EXPECT_EQ(b.behaviours.at(0).fields.at("door"), "Nowhere");
    const engine::ClipTrack& track = b.clips.at(0).tracks.at(0);
    EXPECT_EQ(track.target, "nobody");
    // The target is still only a name at this stage; reading leaves the pointer to the object
    // unset.
    EXPECT_EQ(track.resolved, nullptr);
    ASSERT_EQ(track.keys.size(), 2U);
    // The keys are written with time 1 before time 0. Had reading sorted them by time, art/a.svg
    // would be first.
    EXPECT_EQ(track.keys[0].picture, "art/b.svg") << "keys stay in the file's order until their pictures are checked";
    EXPECT_FALSE(doc.objects[0].children[1].rect) << "a rect of the wrong shape leaves the object filling its parent";
}
