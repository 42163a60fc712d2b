/*
 * Records events in a journal that start opens and logEvent appends to; until the journal exists,
 * events are dropped silently.
 */
#include "analytics/SqliteEventSink.h"

#include "platform/services/Log.h"

namespace fl {

SqliteEventSink::SqliteEventSink(std::filesystem::path file, Log& log, EventJournal::Limits limits)
    : file_(std::move(file)), log_(log), limits_(limits) {}

SqliteEventSink::~SqliteEventSink() {
    journal_.reset();  // writes what is still waiting
}

void SqliteEventSink::start(const StartSettings& settings) {
    // A failed open is remembered, so later starts neither retry nor repeat the warning. An empty
    // key is not remembered, and a later start with a key can still open the journal.
    if (journal_ != nullptr || startFailed_ || settings.applicationKey.empty()) {
        return;
    }
    std::string error;
    journal_ = EventJournal::open(file_, error, limits_);
    if (journal_ == nullptr) {
        startFailed_ = true;
        log_.warning("Analytics: events are not recorded: " + error);
        return;
    }
    logEnabled_ = settings.logEnabled;
    if (logEnabled_) {
        log_.info("Analytics: session " + std::to_string(journal_->session()) + " recorded in " +
                  file_.string());
    }
}

void SqliteEventSink::logEvent(std::string_view name) {
    if (journal_ == nullptr) {
        return;
    }
    // A full queue is reported only with client logging on, but a journal failure is reported
    // regardless.
    if (!journal_->append(name) && logEnabled_) {
        log_.warning("Analytics: an event was dropped, the journal's queue is full");
    }
    reportFailure();
}

void SqliteEventSink::reportFailure() {
    // Needs an open journal, which logEvent has checked.
    if (const std::optional<std::string> failure = journal_->takeFailure()) {
        log_.warning("Analytics: " + *failure);
    }
}

}  // namespace fl
