/*
 * Holds the moves between the scene's views as two constant tables rather than as code that acts.
 * A route pairs a handler name with the views to show and hide and, where that is not enough, a
 * function from the anonymous namespace that takes the manager and does the rest. Those functions
 * keep no state of their own: they work on scene objects through handles and on the manager's
 * fields, flags and music. Transitions are matched to routes by handler name, so a renamed handler
 * must change in both tables.
 */
#include "game/escape/navigation.hpp"

#include "game/escape/closet1_manager.hpp"
#include "game/escape/object_names.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

// The objects the routes' extra steps put back, held apart from the chains' own handles of the
// same objects so that the files also build as one unit.
const struct {
    // Constructing a handle declares its name during static start-up. A name that a rule chain
    // declares too, such as suitcase1, gives the same index, so both handles reach the same object
    // whichever is built first.
    ObjectId perfdoor1{"perfdoor1"}, perfdoor2{"perfdoor2"}, perfs{"perfs"}, positions{"positions"}, suitcase1{"suitcase1"},
        suitcase2{"suitcase2"}, suitcase3{"suitcase3"}, cabidoor1{"cabidoor1"}, cabidoor2{"cabidoor2"}, matchmask{"matchmask"},
        pawAnim{"pawAnim"}, tailAnim{"tailAnim"}, earAnim{"earAnim"}, bluedoor1{"bluedoor1"}, bluedoor2{"bluedoor2"};
} put{};
// The two lists split the fourteen ring pictures, five shown and nine hidden, with none in both.
// The reset therefore gives the same picture whatever was pressed before.
const std::vector<ObjectId> kDesertShown = declareObjects({"cac1", "f2", "h1", "h3", "cloud1"});
const std::vector<ObjectId> kDesertHidden = declareObjects({"cac2", "cac3", "cac4", "f1", "f3", "f4", "h2", "h4", "cloud2"});

// Leaving the close views of the first wall closes the perfume cabinet and the suitcase.
void closeCabinetAndSuitcase(Closet1Manager& m) {
    // Runs on leaving any of the five close views, so it sets every object outright instead of
    // toggling; what is already closed just stays closed.
    m.hide(put.perfdoor2);
    m.hide(put.perfs);
    m.hide(put.positions);
    m.show(put.perfdoor1);
    // Pushopensuit shows suitcase3 once Gotspikey is set and suitcase2 before that, so both
    // insides are hidden here.
    m.hide(put.suitcase3);
    m.hide(put.suitcase2);
    m.show(put.suitcase1);
}

// PushBackto2 calls this from whichever close view is left, not just the cabinet, so neither
// door's present state may be assumed.
void closeRoom2Cabinet(Closet1Manager& m) {
    m.show(put.cabidoor1);
    m.hide(put.cabidoor2);
}

// Pushtosuitcase is both the way in from Room1 and the way back from the suitcase's own close
// views, so either one hides the mask.
void hideMatchmask(Closet1Manager& m) { m.hide(put.matchmask); }

void seePalms(Closet1Manager& m) { m.progress().set(flags::Gotseepalms); }

// Also runs on the way back from Roomcatup, so steps made there are lost, including the first one
// that prepareCatUp fills in.
void resetCatForRoute(Closet1Manager& m) {
    m.cstep.fill(false);
    m.clip(put.pawAnim).stop("pawAnim");
    m.clip(put.tailAnim).stop("tailAnim");
}

// Once Gotcat is set the first step counts as done on entry. It has to be marked again each time,
// because Pushtocat clears the whole array.
void prepareCatUp(Closet1Manager& m) {
    if (m.progress().has(flags::Gotcat)) {
        m.clip(put.earAnim).stop("earAnim");
        m.cstep[0] = true;
    } else {
        m.clip(put.earAnim).play("earAnim");
    }
}

// Pictures and states must be reset together: pressRing lifts the cover from the four states
// alone, so one left true would count for a ring whose pictures are back at the start.
void resetDesert(Closet1Manager& m) {
    for (auto n : kDesertShown) m.show(n);
    for (auto n : kDesertHidden) m.hide(n);
    // From this start the cac ring turns on at the second press (cac1, cac2), the f ring at the
    // third (f2, f3, f4) and the cloud ring at the first.
    m.cacon = m.floweron = m.hanaon = m.cloudon = false;
}

// Undoes Pushbluedoor1, so the entrance begins with bluedoor1 on every arrival by Pushtoentrace,
// from the inn or from Roommag.
void closeBlueDoor(Closet1Manager& m) {
    m.hide(put.bluedoor2);
    m.show(put.bluedoor1);
}

// A route's extra step is a plain function pointer, which cannot hold a member function, hence
// these wrappers. Pushtonight and PushBacktocloset use the embroidery pair; no route leads back
// from Roomdforst, so the forest has only an entry.
void enterEmbroidery(Closet1Manager& m) { m.enterEmbroideryMusic(); }
void leaveEmbroidery(Closet1Manager& m) { m.leaveEmbroideryMusic(); }
void enterForest(Closet1Manager& m) { m.enterForestMusic(); }

}  // namespace

// A row must hide every view its handler can be pressed from, or the old view stays shown with the
// new one. Pushtocouch, for example, hides four views because the couch is reached from each of
// them. A row without an extra step leaves the pointer null, so test it before calling.
const std::vector<NavRoute>& navigationRoutes() {
    // Built on the first call and kept until the program ends. The string views point at literals,
    // so rows can be held by reference or copied freely.
    static const std::vector<NavRoute> routes = {
        // The four closet walls form a ring.
        {"Pushtoroom1", {"Room1"}, {"Room2", "Room4"}},
        {"Pushtoroom2", {"Room2"}, {"Room1", "Room3"}},
        {"Pushtoroom3", {"Room3"}, {"Room2", "Room4"}},
        {"Pushtoroom4", {"Room4"}, {"Room1", "Room3"}},
        // Close views of the first wall.
        {"Pushtostarwall", {"Roomstarwall"}, {"Room1"}},
        {"Pushtoperf", {"Roomperf"}, {"Room1"}},
        {"Pushtolastkey", {"Roomlastkey"}, {"Room1"}},
        {"Pushtocrack", {"Roomcrack"}, {"Room1"}},
        {"Pushtosuitcase",
         {"Roomsuitcase"},
         {"Room1", "Roomhotelsticker", "Roomsuitsticker", "Roompocket1", "Roompocket2", "Roompocket3", "Roomdesert", "Roominn"},
         hideMatchmask},
        {"Pushtoending", {"Roomlast"}, {}},
        {"PushBackto1", {"Room1"}, {"Roomperf", "Roomlastkey", "Roomsuitcase", "Roomstarwall", "Roomcrack"}, closeCabinetAndSuitcase},
        // Close views of the second wall.
        {"Pushtohand", {"Roomhand"}, {"Room2"}},
        {"Pushtosocklock", {"Roomsocklock"}, {"Room2"}},
        {"Pushtocardi", {"Roomcardi"}, {"Room2"}},
        {"Pushtocabinet", {"Roomcabinet"}, {"Room2"}},
        {"Pushtodenim", {"Roomdenim"}, {"Room2", "Roomdenimup"}},
        {"Pushpatch", {"Roomdenimup"}, {"Roomdenim"}},
        {"PushBackto2", {"Room2"}, {"Roomhand", "Roomcabinet", "Roomdenim", "Roomcardi", "Roomsocklock"}, closeRoom2Cabinet},
        // Close views of the third and fourth walls.
        {"Pushtogown", {"Roomgown"}, {"Room3"}},
        {"Pushtoblazer", {"Roomblazer"}, {"Room3"}},
        {"Pushtomex", {"Roommex"}, {"Room3"}},
        {"Pushtoisland", {"Roomisland"}, {"Room3"}},
        {"Pushtomarble", {"Roommarble"}, {"Room3"}},
        {"PushBackto3", {"Room3"}, {"Roomgown", "Roommarble", "Roomisland", "Roommex", "Roomblazer"}},
        {"Pushtofuguta", {"Roomfuguta"}, {"Room4"}},
        {"Pushtotennis", {"Roomtennis"}, {"Room4"}},
        {"Pushtowater", {"Roomwater"}, {"Room4"}},
        {"Pushtowindow", {"Roomwindow"}, {"Room4", "Roompalms"}},
        {"Pushtopalms", {"Roompalms"}, {"Roomwindow"}, seePalms},
        {"PushBackto4", {"Room4"}, {"Roomfuguta", "Roomwindow", "Roomwater", "Roomtennis"}},
        // The embroidery world.
        {"Pushtonight", {"Roomemb"}, {"Roomdenimup"}, enterEmbroidery},
        {"Pushtoclaw", {"Roomclaw"}, {"Roomemb"}},
        {"Pushtoelectro", {"Roomelectro"}, {"Roomemb"}},
        {"Pushtobucket", {"Roombucket"}, {"Roomemb"}},
        {"Pushtotripod", {"Roomtripod"}, {"Roomemb", "Roomtriup", "Roomembdoor"}},
        {"Pushtotripodup", {"Roomtriup"}, {"Roomtripod"}},
        {"Pushtoembdoor", {"Roomembdoor"}, {"Roomtripod", "Roomcat"}},
        {"Pushtocat", {"Roomcat"}, {"Roomembdoor", "Roomemb", "Roomcatup"}, resetCatForRoute},
        {"Pushtocatup", {"Roomcatup"}, {"Roomcat"}, prepareCatUp},
        {"PushBacktoemb", {"Roomemb"}, {"Roomelectro", "Roombucket", "Roomclaw", "Roomcat", "Roomtripod"}},
        {"PushBacktocloset", {"Roomdenimup"}, {"Roomembdoor", "Roomdenim"}, leaveEmbroidery},
        // The suitcase's close views.
        {"Pushtosuitsticker", {"Roomsuitsticker"}, {"Roomsuitcase"}},
        {"Pushtohotelsticker", {"Roomhotelsticker"}, {"Roomsuitcase"}},
        {"Pushpocket1", {"Roompocket1"}, {"Roomsuitcase", "Roomdesert"}},
        {"Pushpocket2", {"Roompocket2"}, {"Roomsuitcase"}},
        {"Pushpocket3", {"Roompocket3"}, {"Roomsuitcase"}},
        // The desert.
        {"Pushtosand", {"Roomdesert"}, {"Roomsuitcase"}},
        {"Pushtodesert", {"Roomdesert"}, {"Roomsuitcase", "Roomcactus"}, resetDesert},
        {"Pushtocactus", {"Roomcactus"}, {"Roomdesert"}},
        // The inn world.
        {"Pushtoinn", {"Roominn"}, {"Roomsuitcase"}},
        {"Pushgrasscase", {"Roominn"}, {"Roomsuitcase", "Roomentrance", "Roomforest"}},
        {"Pushtoentrace", {"Roomentrance"}, {"Roominn", "Roommag"}, closeBlueDoor},
        {"Pushtoforest", {"Roomforest"}, {"Roominn"}},
        {"Pushtounder", {"Roomunder"}, {"Roomentrance", "Roomcouch", "Roomcandle"}},
        {"Pushtocouch", {"Roomcouch"}, {"Roomunder", "Roommag", "Roomcrayon", "Roombench"}},
        {"Pushtocrayon", {"Roomcrayon"}, {"Roomcouch"}},
        {"Pushtobench", {"Roombench"}, {"Roomcouch"}},
        {"Pushtomag", {"Roommag"}, {"Roomcouch", "Roomcandle", "Roombro", "Roomvase"}},
        {"Pushtobro", {"Roombro"}, {"Roommag"}},
        {"Pushtovase", {"Roomvase"}, {"Roommag"}},
        {"Pushtocandle", {"Roomcandle"}, {"Roommag", "Roomunder", "Roomcandleup", "Roomhyd", "Roomicecream"}},
        {"Pushtocandleup", {"Roomcandleup"}, {"Roomcandle"}},
        {"Pushtohyd", {"Roomhyd"}, {"Roomcandle"}},
        {"Pushtoicecream", {"Roomicecream"}, {"Roomcandle"}},
        // The deep forest and the dinner.
        {"Pushforestcase", {"Roomdforst"}, {"Roomsuitcase"}, enterForest},
        {"Pushtoforest2", {"Roomdforst2"}, {"Roomdforst"}},
        {"Pushfdoor2", {"Roomdinner"}, {"Roomdforst2"}},
        {"Pushtodinner", {"Roomdinner"}, {"Roomdforst2", "Roomdinnerup", "Roomlastart"}},
        {"Pushdinnertable", {"Roomdinnerup"}, {"Roomdinner"}},
        {"Pushtolastart", {"Roomlastart"}, {"Roomdinner"}},
    };
    return routes;
}

// Each handler here also has a route, which does the showing and hiding of views. Overlay and clip
// are separate names: the night, desert and inn overlays all play a clip called forestAnim.
const std::vector<Transition>& transitions() {
    // Names are plain text here and declare nothing; ObjectId::find throws for an overlay that no
    // other code has declared.
    static const std::vector<Transition> list = {
        {"Pushtonight", "nightAnim", "forestAnim", true, "coroutineNight"},
        {"Pushtosand", "desAnim", "forestAnim", true, "coroutineDes"},
        {"Pushtoinn", "innAnim", "forestAnim", true, "coroutineInn"},
        {"Pushforestcase", "forestAnim", "forestAnim", false, "coroutineForest"},
        {"Pushfdoor2", "dinnerAnim", "dinnerAnim", false, "coroutineDinner"},
    };
    return list;
}

}  // namespace game
