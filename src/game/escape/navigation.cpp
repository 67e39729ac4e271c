/*
 * Moves the player between views from two tables: routes, which list the views to show and hide,
 * and transitions, which add an animated overlay to the routes that enter another world.
 * describeNavigation joins the two by handler name and registers one handler per route. A press
 * shows, hides, runs the route's extra step and then starts the transition, if there is one; a
 * timed sequence later hides the overlay. The current view is not recorded here, so a route leaves
 * correctly only from the views in its hides list.
 */
#include "game/escape/navigation.hpp"

#include "game/escape/closet1_manager.hpp"
#include "game/escape/object_names.hpp"
#include "game/escape/rules.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

// The objects the routes' extra steps put back, held apart from the chains' own handles of the
// same objects so that the files also build as one unit.
const struct {
    // The number in a name tells the state: the closing steps below show perfdoor1, suitcase1,
    // cabidoor1 and bluedoor1, and hide the pictures with higher numbers.
    ObjectId perfdoor1{"perfdoor1"}, perfdoor2{"perfdoor2"}, perfs{"perfs"}, positions{"positions"}, suitcase1{"suitcase1"},
        suitcase2{"suitcase2"}, suitcase3{"suitcase3"}, cabidoor1{"cabidoor1"}, cabidoor2{"cabidoor2"}, matchmask{"matchmask"},
        bluedoor1{"bluedoor1"}, bluedoor2{"bluedoor2"};
} put{};

// Leaving the close views of the first wall closes the perfume cabinet and the suitcase.
void closeCabinetAndSuitcase(Closet1Manager& m) {
    // PushBackto1 runs this from whichever close view is being left, so it sets every part
    // outright instead of testing what was open. Pushtosuitcase does not run it, so coming back
    // from a pocket or sticker view leaves the suitcase as it was.
    m.hide(put.perfdoor2);
    m.hide(put.perfs);
    m.hide(put.positions);
    m.show(put.perfdoor1);
    m.hide(put.suitcase3);
    m.hide(put.suitcase2);
    m.show(put.suitcase1);
}

// Runs on each PushBackto2, even when the view being left is not the cabinet. Both doors are set
// together so that exactly one of them remains shown.
void closeRoom2Cabinet(Closet1Manager& m) {
    m.show(put.cabidoor1);
    m.hide(put.cabidoor2);
}

// Part of Pushtosuitcase, so it runs both on arriving from the first wall and on coming back from
// the suitcase's inner views.
void hideMatchmask(Closet1Manager& m) { m.hide(put.matchmask); }

// Records the visit as soon as the palms view opens; the player has to do nothing further there
// for the flag to be set.
void seePalms(Closet1Manager& m) { m.progress().set(flags::Gotseepalms); }

// Pushtocat also hides Roomcatup, so this runs on coming down from the upper view as well as on
// arriving from the door or the embroidery. lookUpAtCat is its counterpart on the way up. Both are
// called after the views have been switched.
void restartCat(Closet1Manager& m) { m.embroidery().restartCat(m); }
void lookUpAtCat(Closet1Manager& m) { m.embroidery().lookUpAtCat(m); }
// Tied to Pushtodesert, the route that also leads back from the cactus. Pushtosand opens the same
// Roomdesert with a transition and without this reset, so the two routes are not interchangeable.
void resetDesert(Closet1Manager& m) { m.suitcase().resetDesert(m); }

// Runs whenever the entrance is opened by Pushtoentrace, from the inn or from Roommag, so the door
// is found closed each time.
void closeBlueDoor(Closet1Manager& m) {
    m.hide(put.bluedoor2);
    m.show(put.bluedoor1);
}

// Music changes on the routes that cross a world's edge: Pushtonight goes in and PushBacktocloset
// comes out. Moves inside the embroidery, such as PushBacktoemb, carry no music step, so the music
// is not touched between its views.
void enterEmbroidery(Closet1Manager& m) { m.enterEmbroideryMusic(); }
void leaveEmbroidery(Closet1Manager& m) { m.leaveEmbroideryMusic(); }
void enterForest(Closet1Manager& m) { m.enterForestMusic(); }

}  // namespace

// A route's hides list has to cover each view it can be pressed from. Pushtoroom1 hides Room2 and
// Room4, its neighbours in the ring; pressed from Room3 it would leave Room3 shown together with
// Room1. When a view gains a new way out, add it to the hides of the route it leads to. Back
// routes such as PushBackto1 list all the close views they serve, so one handler is enough for
// several back buttons.
const std::vector<NavRoute>& navigationRoutes() {
    static const std::vector<NavRoute> routes = {
        // The four closet walls form a ring.
        {.handler = "Pushtoroom1", .shows = {"Room1"}, .hides = {"Room2", "Room4"}},
        {.handler = "Pushtoroom2", .shows = {"Room2"}, .hides = {"Room1", "Room3"}},
        {.handler = "Pushtoroom3", .shows = {"Room3"}, .hides = {"Room2", "Room4"}},
        {.handler = "Pushtoroom4", .shows = {"Room4"}, .hides = {"Room1", "Room3"}},
        // Close views of the first wall.
        {.handler = "Pushtostarwall", .shows = {"Roomstarwall"}, .hides = {"Room1"}},
        {.handler = "Pushtoperf", .shows = {"Roomperf"}, .hides = {"Room1"}},
        {.handler = "Pushtolastkey", .shows = {"Roomlastkey"}, .hides = {"Room1"}},
        {.handler = "Pushtocrack", .shows = {"Roomcrack"}, .hides = {"Room1"}},
        {.handler = "Pushtosuitcase",
         .shows = {"Roomsuitcase"},
         .hides = {"Room1", "Roomhotelsticker", "Roomsuitsticker", "Roompocket1", "Roompocket2", "Roompocket3", "Roomdesert",
                   "Roominn"},
         .also = hideMatchmask},
        {.handler = "Pushtoending", .shows = {"Roomlast"}},
        {.handler = "PushBackto1",
         .shows = {"Room1"},
         .hides = {"Roomperf", "Roomlastkey", "Roomsuitcase", "Roomstarwall", "Roomcrack"},
         .also = closeCabinetAndSuitcase},
        // Close views of the second wall.
        {.handler = "Pushtohand", .shows = {"Roomhand"}, .hides = {"Room2"}},
        {.handler = "Pushtosocklock", .shows = {"Roomsocklock"}, .hides = {"Room2"}},
        {.handler = "Pushtocardi", .shows = {"Roomcardi"}, .hides = {"Room2"}},
        {.handler = "Pushtocabinet", .shows = {"Roomcabinet"}, .hides = {"Room2"}},
        {.handler = "Pushtodenim", .shows = {"Roomdenim"}, .hides = {"Room2", "Roomdenimup"}},
        {.handler = "Pushpatch", .shows = {"Roomdenimup"}, .hides = {"Roomdenim"}},
        {.handler = "PushBackto2",
         .shows = {"Room2"},
         .hides = {"Roomhand", "Roomcabinet", "Roomdenim", "Roomcardi", "Roomsocklock"},
         .also = closeRoom2Cabinet},
        // Close views of the third and fourth walls.
        {.handler = "Pushtogown", .shows = {"Roomgown"}, .hides = {"Room3"}},
        {.handler = "Pushtoblazer", .shows = {"Roomblazer"}, .hides = {"Room3"}},
        {.handler = "Pushtomex", .shows = {"Roommex"}, .hides = {"Room3"}},
        {.handler = "Pushtoisland", .shows = {"Roomisland"}, .hides = {"Room3"}},
        {.handler = "Pushtomarble", .shows = {"Roommarble"}, .hides = {"Room3"}},
        {.handler = "PushBackto3",
         .shows = {"Room3"},
         .hides = {"Roomgown", "Roommarble", "Roomisland", "Roommex", "Roomblazer"}},
        {.handler = "Pushtofuguta", .shows = {"Roomfuguta"}, .hides = {"Room4"}},
        {.handler = "Pushtotennis", .shows = {"Roomtennis"}, .hides = {"Room4"}},
        {.handler = "Pushtowater", .shows = {"Roomwater"}, .hides = {"Room4"}},
        {.handler = "Pushtowindow", .shows = {"Roomwindow"}, .hides = {"Room4", "Roompalms"}},
        {.handler = "Pushtopalms", .shows = {"Roompalms"}, .hides = {"Roomwindow"}, .also = seePalms},
        {.handler = "PushBackto4", .shows = {"Room4"}, .hides = {"Roomfuguta", "Roomwindow", "Roomwater", "Roomtennis"}},
        // The embroidery world.
        {.handler = "Pushtonight", .shows = {"Roomemb"}, .hides = {"Roomdenimup"}, .also = enterEmbroidery},
        {.handler = "Pushtoclaw", .shows = {"Roomclaw"}, .hides = {"Roomemb"}},
        {.handler = "Pushtoelectro", .shows = {"Roomelectro"}, .hides = {"Roomemb"}},
        {.handler = "Pushtobucket", .shows = {"Roombucket"}, .hides = {"Roomemb"}},
        {.handler = "Pushtotripod", .shows = {"Roomtripod"}, .hides = {"Roomemb", "Roomtriup", "Roomembdoor"}},
        {.handler = "Pushtotripodup", .shows = {"Roomtriup"}, .hides = {"Roomtripod"}},
        {.handler = "Pushtoembdoor", .shows = {"Roomembdoor"}, .hides = {"Roomtripod", "Roomcat"}},
        {.handler = "Pushtocat",
         .shows = {"Roomcat"},
         .hides = {"Roomembdoor", "Roomemb", "Roomcatup"},
         .also = restartCat},
        {.handler = "Pushtocatup", .shows = {"Roomcatup"}, .hides = {"Roomcat"}, .also = lookUpAtCat},
        {.handler = "PushBacktoemb",
         .shows = {"Roomemb"},
         .hides = {"Roomelectro", "Roombucket", "Roomclaw", "Roomcat", "Roomtripod"}},
        {.handler = "PushBacktocloset", .shows = {"Roomdenimup"}, .hides = {"Roomembdoor", "Roomdenim"}, .also = leaveEmbroidery},
        // The suitcase's close views.
        {.handler = "Pushtosuitsticker", .shows = {"Roomsuitsticker"}, .hides = {"Roomsuitcase"}},
        {.handler = "Pushtohotelsticker", .shows = {"Roomhotelsticker"}, .hides = {"Roomsuitcase"}},
        {.handler = "Pushpocket1", .shows = {"Roompocket1"}, .hides = {"Roomsuitcase", "Roomdesert"}},
        {.handler = "Pushpocket2", .shows = {"Roompocket2"}, .hides = {"Roomsuitcase"}},
        {.handler = "Pushpocket3", .shows = {"Roompocket3"}, .hides = {"Roomsuitcase"}},
        // The desert.
        {.handler = "Pushtosand", .shows = {"Roomdesert"}, .hides = {"Roomsuitcase"}},
        {.handler = "Pushtodesert", .shows = {"Roomdesert"}, .hides = {"Roomsuitcase", "Roomcactus"}, .also = resetDesert},
        {.handler = "Pushtocactus", .shows = {"Roomcactus"}, .hides = {"Roomdesert"}},
        // The inn world.
        {.handler = "Pushtoinn", .shows = {"Roominn"}, .hides = {"Roomsuitcase"}},
        {.handler = "Pushgrasscase", .shows = {"Roominn"}, .hides = {"Roomsuitcase", "Roomentrance", "Roomforest"}},
        {.handler = "Pushtoentrace", .shows = {"Roomentrance"}, .hides = {"Roominn", "Roommag"}, .also = closeBlueDoor},
        {.handler = "Pushtoforest", .shows = {"Roomforest"}, .hides = {"Roominn"}},
        {.handler = "Pushtounder", .shows = {"Roomunder"}, .hides = {"Roomentrance", "Roomcouch", "Roomcandle"}},
        {.handler = "Pushtocouch", .shows = {"Roomcouch"}, .hides = {"Roomunder", "Roommag", "Roomcrayon", "Roombench"}},
        {.handler = "Pushtocrayon", .shows = {"Roomcrayon"}, .hides = {"Roomcouch"}},
        {.handler = "Pushtobench", .shows = {"Roombench"}, .hides = {"Roomcouch"}},
        {.handler = "Pushtomag", .shows = {"Roommag"}, .hides = {"Roomcouch", "Roomcandle", "Roombro", "Roomvase"}},
        {.handler = "Pushtobro", .shows = {"Roombro"}, .hides = {"Roommag"}},
        {.handler = "Pushtovase", .shows = {"Roomvase"}, .hides = {"Roommag"}},
        {.handler = "Pushtocandle",
         .shows = {"Roomcandle"},
         .hides = {"Roommag", "Roomunder", "Roomcandleup", "Roomhyd", "Roomicecream"}},
        {.handler = "Pushtocandleup", .shows = {"Roomcandleup"}, .hides = {"Roomcandle"}},
        {.handler = "Pushtohyd", .shows = {"Roomhyd"}, .hides = {"Roomcandle"}},
        {.handler = "Pushtoicecream", .shows = {"Roomicecream"}, .hides = {"Roomcandle"}},
        // The deep forest and the dinner.
        {.handler = "Pushforestcase", .shows = {"Roomdforst"}, .hides = {"Roomsuitcase"}, .also = enterForest},
        {.handler = "Pushtoforest2", .shows = {"Roomdforst2"}, .hides = {"Roomdforst"}},
        {.handler = "Pushfdoor2", .shows = {"Roomdinner"}, .hides = {"Roomdforst2"}},
        {.handler = "Pushtodinner", .shows = {"Roomdinner"}, .hides = {"Roomdforst2", "Roomdinnerup", "Roomlastart"}},
        {.handler = "Pushdinnertable", .shows = {"Roomdinnerup"}, .hides = {"Roomdinner"}},
        {.handler = "Pushtolastart", .shows = {"Roomlastart"}, .hides = {"Roomdinner"}},
    };
    return routes;
}

// Each handler here must equal a route's handler, since the join is by name: an entry without a
// matching route would have its sequence registered but never be started by a press. Overlay and
// clip are separate names, and four of the entries play forestAnim on different overlays. With
// showOverlay false the press plays the clip without showing the overlay itself, though the
// sequence still hides it afterwards.
const std::vector<Transition>& transitions() {
    static const std::vector<Transition> list = {
        {.handler = "Pushtonight", .overlay = "nightAnim", .clip = "forestAnim", .showOverlay = true, .sequence = "coroutineNight"},
        {.handler = "Pushtosand", .overlay = "desAnim", .clip = "forestAnim", .showOverlay = true, .sequence = "coroutineDes"},
        {.handler = "Pushtoinn", .overlay = "innAnim", .clip = "forestAnim", .showOverlay = true, .sequence = "coroutineInn"},
        {.handler = "Pushforestcase", .overlay = "forestAnim", .clip = "forestAnim", .showOverlay = false, .sequence = "coroutineForest"},
        {.handler = "Pushfdoor2", .overlay = "dinnerAnim", .clip = "dinnerAnim", .showOverlay = false, .sequence = "coroutineDinner"},
    };
    return list;
}

// Pushtonight, traced through: the press shows Roomemb, hides Roomdenimup, switches to the
// embroidery music, shows nightAnim, plays forestAnim on it and starts coroutineNight, which hides
// nightAnim a second later.
void describeNavigation(engine::ClassBuilder<Closet1Manager>& c) {
    // Views: one handler per route; the world entries add their transition.
    for (const auto& route : navigationRoutes()) {
        // Stays null for a plain route. Should two transitions name the same handler, the later
        // one would win.
        const Transition* transition = nullptr;
        for (const auto& t : transitions())
            if (t.handler == route.handler) transition = &t;
        // For a plain route this is a default handle, which the handler leaves unused because each
        // use sits behind the transition test.
        const ObjectId overlay = transition ? ObjectId(transition->overlay) : ObjectId();
        // The route reference and the transition pointer outlive this call because both point into
        // static tables that are not changed once built. The view handles are made here, once, and
        // copied into the handler, so a press does not go through the names again.
        c.handler(std::string(route.handler), [&route, transition, overlay, shows = declareObjects(route.shows),
                                               hides = declareObjects(route.hides)](Closet1Manager& m) {
            // Showing comes before hiding, so a view named in both lists would end up hidden; keep
            // a route's two lists apart.
            for (auto n : shows) m.show(n);
            for (auto n : hides) m.hide(n);
            // Optional, and run once the views are switched, so an extra step has the last word
            // over the two lists on any object it shares with them.
            if (route.also) route.also(m);
            if (transition) {
                // The overlay is shown before its clip starts, so the animation is not begun on an
                // overlay that is still hidden.
                if (transition->showOverlay) m.show(overlay);
                m.clip(overlay).play(transition->clip);
                // Started by name: the string has to be the one registered from the same table at
                // the end of this function.
                m.startSequence(transition->sequence);
            }
        });
    }
    // Each world's transition sequence waits a second, then hides its overlay.
    static const std::vector<Later> transitionSequences = [] {
        std::vector<Later> list;
        // Takes its names from the transition table, so a new entry there gets its closing
        // sequence with no further edit. The one second is the same for each and is not measured
        // from the clip, so a longer clip would be cut off when its overlay is hidden.
        for (const auto& t : transitions()) list.push_back({.sequence = t.sequence, .seconds = 1.0F, .acts = {game::hide(t.overlay)}});
        return list;
    }();
    describeLater(c, transitionSequences);
}

}  // namespace game
