/*
 * Answers consent requests through a queue of timed callbacks. Each request posts a closure, and
 * advance() runs the ones that are due, so a result does not arrive inside the call that asked for
 * it. A successful update turns the mode and the kept choice into the status, the ads permission
 * and the privacy option, and the form calls check the state when their closure runs. A form
 * counts as on screen while dismissed_ holds its callback; answer() keeps the choice, derives the
 * state again and hands that callback back to the queue.
 */
#include "engine/ads/local_consent.hpp"

#include "engine/core/log.hpp"
#include "engine/store/durable_file.hpp"

namespace engine {

namespace {
const ServiceError kUpdateFailed{"The consent information could not be updated."};
const ServiceError kFormFailed{"The consent form could not be loaded."};
const ServiceError kFormOnScreen{"A consent form is already on screen."};
const ServiceError kFormSpent{"This consent form was shown already."};
const ServiceError kNotUpdated{"The consent information has not been updated."};
}  // namespace

// The kept answer is read at once, but status_ and options_ stay Unknown and ads stay off until an
// update applies it.
LocalConsentService::LocalConsentService(std::filesystem::path choiceFile, ConsentMode mode, float delay)
    : file_(std::move(choiceFile)), mode_(mode), delay_(delay) {
    readChoice();
}

void LocalConsentService::readChoice() {
    // "accepted\n" or "declined\n": a longer file is damaged, and a few bytes of it tell so.
    constexpr std::size_t kMaxChoiceBytes = 64;
    const ReadResult r = readWholeFile(file_, kMaxChoiceBytes);
    // No file means not asked yet: choice_ stays empty and nothing is logged.
    if (r.status == ReadResult::Status::Missing) return;
    if (r.status == ReadResult::Status::Failed) {
        Log::error("The consent choice " + file_.string() + " cannot be read (" + r.error + "); the player will be asked again");
        return;
    }
    if (r.bytes == "accepted\n" || r.bytes == "declined\n") {
        choice_ = r.bytes == "accepted\n";
        return;
    }
    // Set aside, never overwritten: the next answer is written to a fresh file.
    for (int n = 1; n < 100; ++n) {
        auto aside = file_;
        // The names tried are ".damaged", ".damaged2" and so on up to ".damaged99", ending at the
        // first rename that succeeds.
        aside += ".damaged" + (n == 1 ? std::string() : std::to_string(n));
        if (renameNoReplace(file_, aside)) {
            Log::error("The consent choice " + file_.string() + " is damaged; it was moved to " + aside.string() +
                       " and the player will be asked again");
            return;
        }
    }
    Log::error("The consent choice " + file_.string() + " is damaged and could not be moved aside");
}

void LocalConsentService::keepChoice(bool accept) {
    choice_ = accept;
    std::error_code ec;
    // The overload taking ec does not throw, and ec is not read: the result of the write is what
    // gets logged.
    std::filesystem::create_directories(file_.parent_path(), ec);
    const FileResult r = writeFileDurably(file_, accept ? "accepted\n" : "declined\n");
    if (!r) Log::error("The consent choice could not be kept: " + r.error);  // it still holds for this run
}

void LocalConsentService::applyChoice() {
    switch (mode_) {
        case ConsentMode::Required:
        case ConsentMode::FormError:
            // This tests whether there is an answer, not which one. A declined choice (false)
            // gives Obtained with ads off; no answer gives Required, also with ads off.
            status_ = choice_ ? ConsentStatus::Obtained : ConsentStatus::Required;
            canRequestAds_ = choice_.value_or(false);
            options_ = PrivacyOptions::Required;
            break;
        case ConsentMode::NotRequired:
        case ConsentMode::Denied:
            status_ = ConsentStatus::NotRequired;
            // The one difference between the two modes: Denied needs no form either, yet allows no
            // ads.
            canRequestAds_ = mode_ == ConsentMode::NotRequired;
            options_ = PrivacyOptions::NotRequired;
            break;
        case ConsentMode::UpdateError: break;
    }
}

// With now_ at 3.0 and after at 0.5 the closure is due at 3.5. Even with after at 0 it waits for a
// pass of advance().
void LocalConsentService::post(double after, std::function<void()> run) { due_.push_back({now_ + after, std::move(run)}); }

void LocalConsentService::update(const ConsentParameters& parameters, ConsentDone done) {
    parameters_ = parameters;
    post(delay_, [this, done = std::move(done)] {
        if (mode_ == ConsentMode::UpdateError) {
            done(kUpdateFailed);
            return;
        }
        // The state is set before done runs, so the callback already reads the new status.
        updated_ = true;
        applyChoice();
        done(std::nullopt);
    });
}

void LocalConsentService::loadAndShowFormIfRequired(ConsentDone dismissed) {
    post(delay_, [this, dismissed = std::move(dismissed)] {
        if (!updated_) return dismissed(kNotUpdated);
        if (mode_ == ConsentMode::FormError) return dismissed(kFormFailed);
        // Nothing to ask, for instance when an answer was kept: the caller gets success without a
        // form.
        if (status_ != ConsentStatus::Required) return dismissed(std::nullopt);
        if (dismissed_) return dismissed(kFormOnScreen);
        // A copy, because what a non-mutable lambda captures is const and cannot be moved from.
        dismissed_ = dismissed;  // on screen until answered
    });
}

void LocalConsentService::loadForm(std::function<void(ConsentFormHandle, std::optional<ServiceError>)> done) {
    post(delay_, [this, done = std::move(done)] {
        if (mode_ == ConsentMode::FormError) return done(0, kFormFailed);
        loadedForms_.push_back(nextForm_);
        // Handles count up from 1, so the 0 passed with an error is never a loaded form.
        done(nextForm_++, std::nullopt);
    });
}

void LocalConsentService::showForm(ConsentFormHandle form, ConsentDone dismissed) {
    post(0, [this, form, dismissed = std::move(dismissed)] {
        auto it = std::find(loadedForms_.begin(), loadedForms_.end(), form);
        if (it == loadedForms_.end()) return dismissed(kFormSpent);
        // Taking the handle out makes a form good for one showing: a second call with it finds
        // nothing and gets kFormSpent, as does a handle that was never loaded.
        loadedForms_.erase(it);
        if (dismissed_) return dismissed(kFormOnScreen);
        dismissed_ = dismissed;
    });
}

void LocalConsentService::answer(bool accept) {
    if (!dismissed_) return;
    // The choice has to be set first, since applyChoice() derives the status from it.
    keepChoice(accept);
    applyChoice();
    // The callback is taken out and the slot emptied before it is queued, so by the time it runs
    // the form no longer counts as showing and another may open.
    ConsentDone done = std::move(*dismissed_);
    dismissed_.reset();
    post(0, [done = std::move(done)] { done(std::nullopt); });
}

void LocalConsentService::advance(float dt) {
    now_ += dt;
    // Due entries are moved out before any runs, because a callback may post() again, and growing
    // due_ would invalidate the iterators. What it posts waits for the next call.
    std::vector<Due> ready;
    for (auto it = due_.begin(); it != due_.end();) {
        // The small margin absorbs rounding in the summed frame times.
        if (it->at <= now_ + 1e-9) {
            ready.push_back(std::move(*it));
            it = due_.erase(it);
        } else {
            ++it;
        }
    }
    // They run in the order they were posted, not by due time: entries due at 1.2 and then 1.0,
    // both reached in this call, run 1.2 first.
    for (auto& d : ready) d.run();
}

}  // namespace engine
