/*
 * Plays a scenario text file against the app, one command per line, and ends at the first line
 * that fails. run installs the stop signals and hands over to runLines, which reads each line,
 * splits it and lets execute look its first word up in commands(); expect goes on to the table in
 * checks(). Game time passes only through step, one fixed frame per call, so commands that touch
 * the game need a start before them. The log sink and the audio hook fill log_ and cues_
 * meanwhile, and the checks search those from a cursor. A command reports trouble by throwing
 * Failure, which runLines turns into one line with file and line number and status 1.
 */
#include "engine/scenario/scenario.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/ads/ad_overlay.hpp"
#include "engine/ads/local_ads.hpp"
#include "engine/ads/local_consent.hpp"
#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/printable.hpp"
#include "engine/input/pointer_router.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/store/progress_store.hpp"

namespace engine {

namespace {

// The fixed length of a frame: game time depends on how many frames were stepped, not on how fast
// the machine ran them.
constexpr float kFrame = 1.0F / 60.0F;
// An hour of game time: longer waits are typing mistakes, not tests.
constexpr double kMaxWaitSeconds = 3600.0;
// The same hour as kMaxWaitSeconds, counted in frames: 3600 * 60 = 216000.
constexpr long kMaxFrames = 216000;
// The blanks that >> skips in the classic locale, so trim and restOf see the same word borders as
// splitWords.
constexpr const char* kSpace = " \t\r\n\v\f";

// The signal handler only stores the number, as little more is allowed inside one; step reads it
// between frames and throws from ordinary code.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void onStopSignal(int sig) { stopSignal = sig; }

// run catches just these three signals, so what is neither SIGINT nor SIGHUP is SIGTERM.
const char* signalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGHUP ? "SIGHUP" : "SIGTERM"; }

// A failure line quotes the scenario and the game: never more than this, and
// no control bytes or broken UTF-8 from either (one echoed text gets the
// printable length of its own).
constexpr std::size_t kFailureLength = 1000;

// A whole-word number: finite, at least 0, at most `max`; nothing else.
bool parseBounded(const std::string& word, double max, bool whole, double& out) {
    // strtod would skip leading blanks by itself, and for an empty word the end test below would
    // pass with the value 0; the part after the comma in "5," is such a word.
    if (word.empty() || word.find_first_of(kSpace) != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(word.c_str(), &end);
    // The end test refuses "12px", ERANGE refuses "1e999", and isfinite refuses "inf" and "nan",
    // which strtod reads as numbers.
    if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(v) || v < 0 || v > max) return false;
    // Digits only: "5.0", "+5" and "1e3" have whole values but are refused here.
    if (whole && (v != std::floor(v) || word.find_first_not_of("0123456789") != std::string::npos)) return false;
    // Written only on success; after a refusal the caller's value is as it was.
    out = v;
    return true;
}

// A run of blanks parts two words and there is no quoting, so a name with a space in it cannot be
// one word. Commands that take free text read it with restOf.
std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Also takes the \r off lines that end in CRLF. A line of blanks becomes empty, which runLines
// skips.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(kSpace);
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(kSpace);
    return s.substr(a, b - a + 1);
}

// Compares the part of a binding before '@', either whole or from after its first dot. A binding
// "Door.Open@x" is cut to "Door.Open" and so matches both "Door.Open" and "Open", but not "Door".
bool bindsHandler(const std::vector<Listener>& listeners, const std::string& handler) {
    for (const auto& l : listeners) {
        std::string b = l.binding.substr(0, l.binding.find('@'));
        if (b == handler) return true;
        const auto dot = b.find('.');
        if (dot != std::string::npos && b.substr(dot + 1) == handler) return true;
    }
    return false;
}

}  // namespace

// The sink holds this, so the runner has to stay at its address until the destructor removes the
// sink. Every log line is kept for the log checks; errors are counted too, since monkey compares
// the count before and after each action.
ScenarioRunner::ScenarioRunner(std::filesystem::path file, Launcher& launcher, std::optional<std::filesystem::path> screenshotsDir,
                               std::string language)
    : file_(std::move(file)), launcher_(launcher), screenshots_(std::move(screenshotsDir)), language_(std::move(language)) {
    launcher_.platform().language = language_;
    logSink_ = Log::addSink([this](LogLevel level, const std::string& text) {
        log_.push_back(text);
        if (level == LogLevel::Error) {
            ++errors_;
            lastError_ = text;
        }
    });
}

// Takes back the callbacks that hold this. The write watcher is cleared only if keepSaves set it,
// and only after the pending writes have passed through it.
ScenarioRunner::~ScenarioRunner() {
    Log::removeSink(logSink_);
    if (keepSaves_) {
        ProgressStore::waitForAllWrites();  // the last saves are kept too
        ProgressStore::watchWrites({});
    }
}

void ScenarioRunner::keepSaves(const std::filesystem::path& dir) {
    // An existing folder only: a scenario line never makes folders of its own.
    std::error_code ec;
    // With an error code the test gives false instead of throwing, so a folder that cannot be
    // looked at ends in the same Failure as a missing one.
    if (!std::filesystem::is_directory(dir, ec)) throw Failure{"expected an existing folder after keepsaves, found '" + dir.string() + "'"};
    keepSaves_ = true;
    // Every distinct save in the order written, each under the next number.
    ProgressStore::watchWrites([this, dir](const std::filesystem::path&, std::string_view bytes) {
        // emplace tells whether these bytes are new. A repeated save returns here and uses up no
        // number.
        if (!keptSaves_.emplace(bytes).second) return;
        char name[16];
        // The set already holds this save, so its size is the number: the first file is 00001.
        // Above 99999 the name just grows wider, and the buffer has room for 15 digits.
        std::snprintf(name, sizeof name, "%05zu", keptSaves_.size());
        std::ofstream(dir / name, std::ios::binary) << bytes;
    });
}

// Keeps the spacing inside the text, which joining the split words would lose. For "expect log  a
// b" and 2 words, pos goes to 6, then to 10, and the result is "a  b" with both inner spaces.
std::string ScenarioRunner::restOf(const std::string& line, size_t words) const {
    // The text after the first `words` words, as written (it may hold spaces).
    size_t pos = 0;
    const std::string t = trim(line);
    for (size_t i = 0; i < words; ++i) {
        pos = t.find_first_not_of(kSpace, pos);
        pos = t.find_first_of(kSpace, pos);
        // The line ended within the words to skip or right after them, so no text follows. This
        // also keeps npos out of the next round.
        if (pos == std::string::npos) return {};
    }
    const auto start = t.find_first_not_of(kSpace, pos);
    return start == std::string::npos ? std::string() : t.substr(start);
}

// Asks the launcher each time, because a close, kill or launch between two calls changes the
// answer. Do not hold the reference across a launch.
Engine& ScenarioRunner::engine() {
    Engine* e = launcher_.running();
    if (!e) throw Failure{"the app is not running (use start first)"};
    return *e;
}

// The one place where a frame runs, for waits, presses and start-up alike. The signal is tested
// before each frame, so even an hour's wait stops promptly.
void ScenarioRunner::step(std::vector<InputEvent> events) {
    if (stopSignal != 0) throw Failure{std::string("stopped by ") + signalName(stopSignal)};
    Engine& e = engine();
    // The clock is this count times the frame length, not a running sum, so rounding does not pile
    // up. launch does not reset it, so time goes on across a restart.
    ++frames_;
    e.frame(events, kFrame, static_cast<double>(frames_) * kFrame);
}

// Shared by start, restart, kill and monkey. The audio hook and the service modes are set on the
// engine just started, and before its first frame, so that cues and ads of the scene's start-up
// already meet them.
void ScenarioRunner::launch(const std::string& scene) {
    Engine& e = launcher_.start(scene, language_);
    e.audio().onAudible = [this](const std::string& clip) { cues_.push_back(clip); };
    // restart and kill pass lastScene_ itself as the argument, so this can be a self-assignment,
    // which std::string allows.
    lastScene_ = scene;
    started_ = true;
    applyServices();
    step();  // the first frame runs the scene's start-up
}

// Without a running app this does nothing: the choice waits in services_ until launch calls here
// again. So ads and consent may stand before start in a scenario.
void ScenarioRunner::applyServices() {
    Engine* e = launcher_.running();
    if (!e) return;
    // Both optionals are read without a test, so services_ must hold known mode names only. The
    // ads and consent commands check a word before they store it.
    e->localAds().setMode(*adsModeFrom(services_.ads));
    e->localConsent().setMode(*consentModeFrom(services_.consent));
}

// Presses a point the way a player would, by input events, after checking that the target is what
// lies there. With requireControl the target is found by the handler it calls, otherwise by name.
void ScenarioRunner::pressAt(const std::string& name, bool requireControl, const std::string& handler, std::optional<Vec2> at) {
    Scene* scene = engine().scene();
    SceneObject* target = nullptr;
    if (requireControl) {
        for (SceneObject* o : scene->allObjects()) {
            if (!o->activeInHierarchy()) continue;
            // A button counts through its onClick list and a toggle through onChange; hidden
            // controls were passed over above.
            const bool binds = (o->button && bindsHandler(o->button->onClick, handler)) ||
                               (o->toggle && bindsHandler(o->toggle->onChange, handler));
            if (binds) target = o;  // the last in drawing order is the topmost
        }
        if (!target) throw Failure{"expected a shown control that calls " + handler + ", found none"};
    } else {
        target = scene->find(name);
        if (!target) throw Failure{"expected an object named " + name + ", found none"};
        if (!target->activeInHierarchy()) throw Failure{"expected " + name + " shown, found it hidden"};
    }
    // A given point is in canvas pixels, as the centre is; both are turned into screen pixels only
    // for the events.
    const Vec2 centre = at ? *at : target->canvasRect().centre();
    // The overlay is asked separately, since hitTest below gets only the scene and cannot know of
    // a card, form or banner above it.
    if (const AdOverlay& overlay = engine().adOverlay(); overlay.modal() || overlay.covers(centre))
        throw Failure{"expected " + target->name() + " to take the press, found the " +
                      (engine().localAds().card() ? "advertisement card" : engine().localConsent().formShowing() ? "consent form" : "banner") +
                      " on top at that point"};
    // It must be the target itself: if another object comes out on top, the press would go there
    // and the scenario would test the wrong thing.
    SceneObject* hit = PointerRouter::hitTest(*scene, centre);
    if (hit != target)
        throw Failure{"expected " + target->name() + " to take the press, found " + (hit ? "'" + hit->name() + "'" : "nothing") +
                      " on top at that point"};
    const Vec2 screen = engine().view().canvasToScreen(centre);
    // Without this, an earlier click on the same control would satisfy the test after the release.
    engine().pointer().clearLastClicked();
    // Each press is sent both as pointer and as finger events. Down and up go in separate frames,
    // so the game runs one frame with the press held.
    step({{InputEvent::Kind::PointerDown, screen, 0}, {InputEvent::Kind::FingerDown, screen, 1}});
    step({{InputEvent::Kind::PointerUp, screen, 0}, {InputEvent::Kind::FingerUp, screen, 1}});
    // The click may have ended the app or changed the scene, and then target may be gone; so both
    // are tested before it is used. running() comes first because engine() throws without an app.
    if (requireControl && launcher_.running() && engine().scene() == scene && engine().pointer().lastClicked() != target)
        throw Failure{"expected the press to click " + target->name() + ", but it did not (not interactable?)"};
}

// Drags from the centre of one object to another object's centre or to a world point. It takes 14
// frames: one for the press, twelve for the moves, one for the release.
void ScenarioRunner::dragTo(const std::string& name, const std::string& to) {
    Scene* scene = engine().scene();
    SceneObject* piece = scene->find(name);
    if (!piece) throw Failure{"expected an object named " + name + ", found none"};
    if (!piece->activeInHierarchy()) throw Failure{"expected " + name + " shown, found it hidden"};
    const Vec2 from = piece->canvasRect().centre();
    SceneObject* hit = PointerRouter::hitTest(*scene, from);
    if (hit != piece)
        throw Failure{"expected " + name + " to take the press, found " + (hit ? "'" + hit->name() + "'" : "nothing") + " on top"};
    Vec2 dest;
    // A name wins over a number pair. The pair is in world units and goes through the scene's
    // camera, unlike the canvas pixels of tap ... at.
    if (SceneObject* t = scene->find(to)) {
        dest = t->canvasRect().centre();
    } else {
        const auto comma = to.find(',');
        try {
            // Thrown into the catch below, so a missing comma gives the same message as a number
            // stof cannot read.
            if (comma == std::string::npos) throw std::invalid_argument("no comma");
            const Vec2 world{std::stof(to.substr(0, comma)), std::stof(to.substr(comma + 1))};
            dest = scene->camera.worldToCanvas(world);
        } catch (const std::exception&) {
            throw Failure{"expected an object name or world X,Y after 'to', found '" + to + "'"};
        }
    }
    const ViewTransform& v = engine().view();
    step({{InputEvent::Kind::PointerDown, v.canvasToScreen(from), 0}, {InputEvent::Kind::FingerDown, v.canvasToScreen(from), 1}});
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        // Runs from 1/12 to 1, so the first move already leaves the start and the last one lands
        // on dest. From x 100 to x 220 the moves go to 110, 120 and so on up to 220.
        const float t = static_cast<float>(i) / kSteps;
        const Vec2 at = v.canvasToScreen({from.x + (dest.x - from.x) * t, from.y + (dest.y - from.y) * t});
        step({{InputEvent::Kind::PointerMove, at, 0}, {InputEvent::Kind::FingerMove, at, 1}});
    }
    const Vec2 end = v.canvasToScreen(dest);
    step({{InputEvent::Kind::PointerUp, end, 0}, {InputEvent::Kind::FingerUp, end, 1}});
}

// One row per command: the words it takes (0: it checks them itself), the usage shown when
// the count is wrong, and what it does.
struct ScenarioRunner::Command {
    std::string_view name;
    // Counts the command word too: "wait 5" is 2.
    size_t words;
    // Only a view: the text must live as long as the table, as a literal or a static string does.
    std::string_view usage;
    // A plain function pointer, so the lambdas in the tables cannot capture anything; the runner
    // comes in as r.
    void (*run)(ScenarioRunner& r, const Words& w, const std::string& line);
};

namespace {
[[nodiscard]] std::string malformedUsage(std::string_view usage) { return "malformed line: expected '" + std::string(usage) + "'"; }
/// The language table's codes, joined by `between`.
[[nodiscard]] std::string languageChoices(std::string_view between) {
    std::string out;
    // out is empty only before the first code, so the separator comes between codes and not in
    // front.
    for (const auto& code : languageCodes()) out += (out.empty() ? "" : std::string(between)) + code;
    return out;
}
}  // namespace

// For checks that need the object to exist: a missing name becomes a Failure, so callers can use
// the reference without a test.
SceneObject& ScenarioRunner::object(const std::string& name) {
    SceneObject* o = engine().scene()->find(name);
    if (!o) throw Failure{"expected an object named " + name + ", found none in scene " + engine().scene()->name()};
    return *o;
}

const std::vector<ScenarioRunner::Command>& ScenarioRunner::commands() {
    using R = ScenarioRunner;
    // Static, and built before the list, because the lang row keeps a view of it.
    static const std::string langUsage = "lang " + languageChoices("|");
    static const std::vector<Command> list = {
        {"lang", 2, langUsage,
         [](R& r, const Words& w, const std::string&) {
             if (!findLanguage(w[1])) throw Failure{"malformed line: lang takes " + languageChoices(" or ")};
             // The platform changes at once, while language_ is what the next launch passes to the
             // launcher.
             r.language_ = w[1];
             r.launcher_.platform().language = w[1];
         }},
        {"network", 2, "network online|offline",
         [](R& r, const Words& w, const std::string&) {
             if (w[1] == "online") r.launcher_.platform().network = Reachability::ViaLocalNetwork;
             else if (w[1] == "offline") r.launcher_.platform().network = Reachability::NotReachable;
             else throw Failure{"malformed line: network takes online or offline"};
         }},
        {"browser", 2, "browser opens|fails",
         [](R& r, const Words& w, const std::string&) {
             if (w[1] == "opens") r.launcher_.platform().browserOpens = true;
             else if (w[1] == "fails") r.launcher_.platform().browserOpens = false;
             else throw Failure{"malformed line: browser takes opens or fails"};
         }},
        {"ads", 2, "ads fill|nofill|failshow",
         [](R& r, const Words& w, const std::string&) {
             if (!adsModeFrom(w[1])) throw Failure{"malformed line: ads takes " + choiceNames(kAdsModes)};
             r.services_.ads = w[1];
             r.applyServices();
         }},
        {"ad", 2, "ad finish|close",
         [](R& r, const Words& w, const std::string&) {
             if (w[1] != "finish" && w[1] != "close") throw Failure{"malformed line: ad takes finish or close"};
             LocalAdService& ads = r.engine().localAds();
             if (!ads.card()) throw Failure{"expected an advertisement card showing, found none"};
             if (w[1] == "finish") ads.finishCard();
             else ads.closeCard();
             r.step();  // the card goes, its reward and events arrive
         }},
        {"consent", 2, "consent required|notrequired|denied|updateerror|formerror|accept|decline",
         [](R& r, const Words& w, const std::string&) {
             // Two kinds of word share this command. accept and decline answer a form that is
             // showing now and return before anything is stored; the others choose a mode that
             // lasts over later launches.
             if (w[1] == "accept" || w[1] == "decline") {
                 LocalConsentService& consent = r.engine().localConsent();
                 if (!consent.formShowing()) throw Failure{"expected a consent form showing, found none"};
                 consent.answer(w[1] == "accept");
                 r.step();  // the form's dismissal arrives
                 return;
             }
             if (!consentModeFrom(w[1]))
                 throw Failure{"malformed line: consent takes " + choiceNames(kConsentModes, ", ", ", ") + ", accept or decline"};
             r.services_.consent = w[1];
             r.applyServices();
         }},
        {"start", 0, "start [SCENE]",
         [](R& r, const Words& w, const std::string&) {
             if (w.size() > 2) throw Failure{malformedUsage("start [SCENE]")};
             // start may follow another start: the running app is closed in the ordinary way
             // first, not killed.
             if (r.launcher_.running()) r.launcher_.close();
             r.launch(w.size() == 2 ? w[1] : std::string());
         }},
        {"restart", 1, "restart",
         [](R& r, const Words&, const std::string&) {
             // started_ says that some launch has happened, not that the app runs now. Before
             // that, lastScene_ holds no scene to go back to.
             if (!r.started_) throw Failure{"restart before any start"};
             r.launcher_.close();
             r.launch(r.lastScene_);
         }},
        {"kill", 1, "kill",
         [](R& r, const Words&, const std::string&) {
             if (!r.started_) throw Failure{"kill before any start"};
             r.launcher_.kill();
             r.launch(r.lastScene_);
         }},
        {"keepsaves", 2, "keepsaves FOLDER",
         [](R& r, const Words& w, const std::string&) { r.keepSaves(w[1]); }},
        {"call", 2, "call NAME", [](R& r, const Words& w, const std::string&) { r.callHandler(w[1]); }},
        {"press", 2, "press NAME", [](R& r, const Words& w, const std::string&) { r.pressAt(w[1], true, w[1]); }},
        {"tap", 0, "tap NAME [at X,Y]",
         [](R& r, const Words& w, const std::string&) {
             // A tap names an object, not a handler, and does not demand that a click came of it,
             // so it also suits objects that are no controls.
             if (w.size() == 2) return r.pressAt(w[1], false, "");
             if (w.size() != 4 || w[2] != "at") throw Failure{malformedUsage("tap NAME [at X,Y]")};
             // A point where the object is drawn, in canvas pixels: a tap off its centre.
             const auto comma = w[3].find(',');
             double x = 0;
             double y = 0;
             // Fractions are allowed and both canvas edges count as inside: "10.5,20" gives x 10.5
             // and y 20. "-1,20" is refused, and so is "10,20,30", whose second part would be
             // "20,30".
             if (comma == std::string::npos || !parseBounded(w[3].substr(0, comma), kCanvasWidth, false, x) ||
                 !parseBounded(w[3].substr(comma + 1), kCanvasHeight, false, y))
                 throw Failure{"malformed line: tap ... at takes canvas X,Y, found '" + w[3] + "'"};
             r.pressAt(w[1], false, "", Vec2{static_cast<float>(x), static_cast<float>(y)});
         }},
        {"drag", 0, "drag NAME to NAME2|X,Y",
         [](R& r, const Words& w, const std::string&) {
             if (w.size() != 4 || w[2] != "to") throw Failure{malformedUsage("drag NAME to NAME2|X,Y")};
             r.dragTo(w[1], w[3]);
         }},
        {"wait", 2, "wait SECONDS",
         [](R& r, const Words& w, const std::string&) {
             double s = 0;
             if (!parseBounded(w[1], kMaxWaitSeconds, false, s))
                 throw Failure{"malformed line: wait takes a number of seconds from 0 to 3600, found '" + w[1] + "'"};
             // Rounded to the nearest frame: 0.5 s is 30 frames and 0.005 s is none. kFrame as a
             // float is a little over 1/60, so cutting off the fraction would make 29 of the 30.
             const long n = std::lround(s / kFrame);
             for (long i = 0; i < n; ++i) r.step();
         }},
        {"frames", 2, "frames N",
         [](R& r, const Words& w, const std::string&) {
             double n = 0;
             if (!parseBounded(w[1], static_cast<double>(kMaxFrames), true, n))
                 throw Failure{"malformed line: frames takes a whole number from 0 to " + std::to_string(kMaxFrames) + ", found '" +
                               w[1] + "'"};
             for (long i = 0; i < static_cast<long>(n); ++i) r.step();
         }},
        {"monkey", 3, "monkey SEED N",
         [](R& r, const Words& w, const std::string&) {
             double seed = 0;
             double n = 0;
             // The limits keep both casts below in range: 1e18 fits 64 bits, and 1e9 fits even a
             // 32-bit long.
             if (!parseBounded(w[1], 1e18, true, seed) || !parseBounded(w[2], 1e9, true, n))
                 throw Failure{"malformed line: expected 'monkey SEED N' with whole numbers"};
             r.monkey(static_cast<std::uint64_t>(seed), static_cast<long>(n));
         }},
        {"key", 2, "key NAME", [](R& r, const Words& w, const std::string&) { r.step({InputEvent::keyDown(w[1])}); }},
        {"background", 1, "background",
         [](R& r, const Words&, const std::string&) { r.step({InputEvent(InputEvent::Kind::Background, {})}); }},
        {"screenshot", 2, "screenshot FILE",
         [](R& r, const Words& w, const std::string&) {
             // A relative FILE goes under the screenshots folder when the runner was given one,
             // otherwise under the working directory.
             std::filesystem::path out = r.screenshots_ ? *r.screenshots_ / w[1] : std::filesystem::path(w[1]);
             std::string error;
             if (!r.engine().screenshot(out, error)) throw Failure{"could not write screenshot " + out.string() + ": " + error};
         }},
        {"expect", 0, "expect WHAT ...",
         [](R& r, const Words& w, const std::string& line) {
             // Makes w[1] and w[2] present for every check, also for those with a count of 0,
             // which rely on it. "expect text NAME" passes with three words and expects an empty
             // text.
             if (w.size() < 3) throw Failure{"malformed line: expect what?"};
             for (const Command& check : checks())
                 if (check.name == w[1]) {
                     if (check.words && w.size() != check.words) throw Failure{malformedUsage(check.usage)};
                     check.run(r, w, line);
                     return;
                 }
             throw Failure{"malformed line: unknown check 'expect " + printable(w[1]) + "'"};
         }},
    };
    return list;
}

// The checks of `expect`, in the same form: the words counted include "expect" and the check's name.
const std::vector<ScenarioRunner::Command>& ScenarioRunner::checks() {
    using R = ScenarioRunner;
    // One function for a pair of opposite checks; the word in w[1] says which was asked. For a
    // shown object under "hidden" the test is true != false, so it fails.
    static const auto shownOrHidden = [](R& r, const Words& w, const std::string&) {
        const bool shown = r.object(w[2]).activeInHierarchy();
        if (shown != (w[1] == "shown")) throw Failure{"expected " + w[2] + " " + w[1] + ", found it " + (shown ? "shown" : "hidden")};
    };
    static const auto activeOrNot = [](R& r, const Words& w, const std::string&) {
        // Asks for the object's own state, where shownOrHidden asks activeInHierarchy, the test
        // that pressAt uses too.
        const bool active = r.object(w[2]).activeSelf();
        if (active != (w[1] == "active")) throw Failure{"expected " + w[2] + " " + w[1] + ", found it " + (active ? "active" : "inactive")};
    };
    static const auto flagOrNot = [](R& r, const Words& w, const std::string&) {
        // Reads the file and not the store in memory, so the check is about what was really saved.
        const auto flags = ProgressStore::readFlagsOnDisk(r.engine().store().filePath());
        const bool has = flags.count(w[2]) > 0;
        if (has != (w[1] == "flag"))
            throw Failure{"expected " + w[2] + (w[1] == "flag" ? " in " : " not in ") + "the save file, found it " + (has ? "there" : "missing")};
    };
    // Compares whole lines, from logCursor_ on. A found log line moves the cursor past itself, so
    // a series of expect log must match in order; nolog sees only the lines since the last match
    // and moves nothing. With lines a, b, a: expecting b sets the cursor to 2, then a is found at
    // index 2, and a further a fails.
    static const auto logOrNot = [](R& r, const Words& w, const std::string& line) {
        const std::string text = r.restOf(line, 2);
        auto it = std::find(r.log_.begin() + static_cast<long>(r.logCursor_), r.log_.end(), text);
        if (w[1] == "log") {
            if (it == r.log_.end()) {
                // The last line is quoted only if it came after the cursor; an older one has been
                // dealt with and would mislead.
                const std::string last = r.logCursor_ < r.log_.size() ? r.log_.back() : std::string("nothing");
                throw Failure{"expected log line \"" + printable(text) + "\", found none since the last match (last line: \"" +
                              printable(last) + "\")"};
            }
            r.logCursor_ = static_cast<size_t>(it - r.log_.begin()) + 1;
        } else if (it != r.log_.end()) {
            throw Failure{"expected no log line \"" + printable(text) + "\", found one"};
        }
    };
    // Works as logOrNot does, on the clips that onAudible reported and with a cursor of its own.
    // launch does not empty the list, so nocue can also find a cue from before a restart.
    static const auto cueOrNot = [](R& r, const Words& w, const std::string&) {
        auto it = std::find(r.cues_.begin() + static_cast<long>(r.cueCursor_), r.cues_.end(), w[2]);
        if (w[1] == "cue") {
            if (it == r.cues_.end()) throw Failure{"expected cue " + w[2] + " to play, found it silent since the last match"};
            r.cueCursor_ = static_cast<size_t>(it - r.cues_.begin()) + 1;
        } else if (it != r.cues_.end()) {
            throw Failure{"expected cue " + w[2] + " silent, found it played"};
        }
    };
    static const std::vector<Command> list = {
        {"scene", 3, "expect scene NAME",
         [](R& r, const Words& w, const std::string&) {
             if (r.engine().scene()->name() != w[2]) throw Failure{"expected scene " + w[2] + ", found " + r.engine().scene()->name()};
         }},
        {"shown", 3, "expect shown|hidden NAME", shownOrHidden},
        {"hidden", 3, "expect shown|hidden NAME", shownOrHidden},
        {"active", 3, "expect active|inactive NAME", activeOrNot},
        {"inactive", 3, "expect active|inactive NAME", activeOrNot},
        {"flag", 3, "expect flag|noflag KEY", flagOrNot},
        {"noflag", 3, "expect flag|noflag KEY", flagOrNot},
        {"log", 0, "expect log TEXT", logOrNot},
        {"nolog", 0, "expect nolog TEXT", logOrNot},
        {"cue", 3, "expect cue|nocue NAME", cueOrNot},
        {"nocue", 3, "expect cue|nocue NAME", cueOrNot},
        {"clip", 4, "expect clip OBJECT CLIP",
         [](R& r, const Words& w, const std::string&) {
             if (!r.object(w[2]).animator.isPlaying(w[3])) throw Failure{"expected clip " + w[3] + " playing on " + w[2] + ", found it not playing"};
         }},
        {"text", 0, "expect text NAME TEXT",
         [](R& r, const Words& w, const std::string& line) {
             // Blanks inside the text count, but those at its ends are gone, since the line was
             // trimmed. A text that begins or ends with a blank cannot be matched here.
             const std::string text = r.restOf(line, 3);
             SceneObject& o = r.object(w[2]);
             if (!o.text) throw Failure{"expected " + w[2] + " to have a text, found none"};
             if (o.text->text != text)
                 throw Failure{"expected text \"" + printable(text) + "\" on " + printable(w[2]) + ", found \"" + printable(o.text->text) + "\""};
         }},
        {"lines", 0, "expect lines NAME LINE | LINE ...",
         [](R& r, const Words& w, const std::string& line) {
             SceneObject& o = r.object(w[2]);
             if (!o.text) throw Failure{"expected " + w[2] + " to have a text, found none"};
             std::vector<std::string> want;
             const std::string rest = r.restOf(line, 3);
             // Splits at a bar with a space on each side; a bar without them stays part of its
             // line. For "a | b" the bar is at 1, the next start is 4, and the list is "a", "b".
             // The list has at least one entry, which is empty if no text was given.
             for (size_t at = 0;;) {
                 const auto bar = rest.find(" | ", at);
                 want.push_back(rest.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
                 if (bar == std::string::npos) break;
                 at = bar + 3;
             }
             // Laid out by the app's own renderer at the object's width, so this checks where the
             // text wraps and not just what it says.
             const auto found = r.engine().renderer().layoutText(*o.text, o.canvasRect().w);
             if (found != want) {
                 auto joined = [](const std::vector<std::string>& v) {
                     std::string s;
                     for (const auto& l : v) s += (s.empty() ? "" : " | ") + l;
                     return s;
                 };
                 throw Failure{"expected the lines \"" + printable(joined(want)) + "\" on " + printable(w[2]) + ", found \"" +
                               printable(joined(found)) + "\""};
             }
         }},
        {"banners", 3, "expect banners N",
         [](R& r, const Words& w, const std::string&) {
             size_t want = 0;
             try {
                 size_t used = 0;
                 want = std::stoul(w[2], &used);
                 // stoul stops at the first character that is no digit, so "2x" would pass as 2
                 // without this. Its own exceptions end in the same message.
                 if (used != w[2].size()) throw std::invalid_argument(w[2]);
             } catch (const std::exception&) {
                 throw Failure{"malformed line: expect banners takes a whole number"};
             }
             const LocalAdService& ads = r.engine().localAds();
             const size_t views = ads.bannerViews();
             // Compares the number of banner views; how many of them are on screen only helps to
             // explain a failure.
             if (views != want)
                 throw Failure{"expected " + w[2] + " banner view(s), found " + std::to_string(views) + " (" +
                               std::to_string(ads.shownBanners().size()) + " on screen)"};
         }},
        {"value", 4, "expect value NAME NUMBER",
         [](R& r, const Words& w, const std::string&) {
             float want = 0;
             try {
                 want = std::stof(w[3]);
             } catch (const std::exception&) {
                 throw Failure{"malformed line: expect value takes a number"};
             }
             SceneObject& o = r.object(w[2]);
             float found = 0;
             // The slider is asked first, so an object with both is judged by its slider. A toggle
             // counts as 1 when on and 0 when off.
             if (o.slider) found = o.slider->value;
             else if (o.toggle) found = o.toggle->isOn ? 1.0F : 0.0F;
             else throw Failure{"expected " + w[2] + " to be a slider or toggle, found neither"};
             // Slider values come out of float arithmetic and seldom match exactly: 0.5004 passes
             // for 0.5, 0.502 does not.
             if (std::fabs(found - want) > 1e-3F) {
                 std::ostringstream s;
                 s << "expected value " << want << " on " << w[2] << ", found " << found;
                 throw Failure{s.str()};
             }
         }},
    };
    return list;
}

// Calls a handler directly, with no press, hit test or shown control needed. No frame runs here,
// so what the handler leaves for the next frame shows only after another command steps.
void ScenarioRunner::callHandler(const std::string& name) {
    Scene* scene = engine().scene();
    const auto dot = name.find('.');
    if (dot != std::string::npos) {
        std::string why;
        auto fn = scene->resolveHandler(name, why);
        if (!fn) throw Failure{"expected handler " + name + ", found " + why};
        fn();
        return;
    }
    std::vector<std::string> classes;
    Behaviour* target = nullptr;
    for (Behaviour* b : scene->allBehaviours()) {
        if (!b->classInfo().handlers.count(name)) continue;
        // Classes are listed once each, however many objects have them. Several objects of one
        // class are no conflict: the first in the scene's order takes the call. Two different
        // classes are, and the message asks for the Class.Name form.
        if (std::find(classes.begin(), classes.end(), b->classInfo().name) == classes.end()) classes.push_back(b->classInfo().name);
        if (!target) target = b;
    }
    if (classes.empty()) throw Failure{"expected a handler " + name + " in scene " + scene->name() + ", found none"};
    if (classes.size() > 1) throw Failure{name + " is a handler of " + classes[0] + " and " + classes[1] + ": write Class." + name};
    // find cannot miss: target was chosen because its class has this name among its handlers.
    target->classInfo().handlers.find(name)->second(*target);
}

// w has at least one word, as runLines skips blank lines. The word count is checked before the
// command runs, so commands with a fixed count can index w without a test of their own.
void ScenarioRunner::execute(const Words& w, const std::string& line) {
    for (const Command& c : commands())
        if (c.name == w[0]) {
            if (c.words && w.size() != c.words) throw Failure{malformedUsage(c.usage)};
            c.run(*this, w, line);
            return;
        }
    throw Failure{"malformed line: unknown command '" + printable(w[0]) + "'"};
}

int ScenarioRunner::run(std::ostream& err) {
    // SIGTERM, SIGHUP (and Ctrl-C) end the run at the next frame, with its line.
    struct sigaction stop {};
    struct sigaction oldTerm {};
    struct sigaction oldInt {};
    struct sigaction oldHup {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    // Cleared before the handlers go in, so a signal from an earlier run does not stop this one.
    stopSignal = 0;
    sigaction(SIGTERM, &stop, &oldTerm);
    sigaction(SIGINT, &stop, &oldInt);
    sigaction(SIGHUP, &stop, &oldHup);
    // runLines turns Failure and standard exceptions into a status, so they cannot jump over the
    // lines that put the old handlers back.
    const int status = runLines(err);
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGHUP, &oldHup, nullptr);
    return status;
}

// Returns 0 when every line was carried out, which includes a file with nothing but comments, and
// 1 at the first failure; lines after that are not read.
int ScenarioRunner::runLines(std::ostream& err) {
    std::ifstream in(file_);
    if (!in) {
        err << file_.string() << ":0: cannot open the scenario file\n";
        return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number agrees with an
        // editor's.
        ++number;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        try {
            execute(splitWords(t), t);
        } catch (const Failure& f) {
            err << file_.string() << ":" << number << ": " << printable(f.what, kFailureLength) << "\n";
            return 1;
        } catch (const std::exception& e) {
            // Library exceptions may end in a line break, so the text is trimmed to keep the
            // report on one line.
            err << file_.string() << ":" << number << ": " << printable(trim(e.what()), kFailureLength) << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace engine
