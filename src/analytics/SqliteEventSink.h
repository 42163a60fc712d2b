#pragma once

#include <filesystem>
#include <memory>

#include "analytics/AnalyticsSink.h"
#include "platform/services/EventJournal.h"

namespace fl {

class Log;

// The analytics client this platform has: each event goes, with its time and session, to the event
// journal inside the game's own SQLite file, where `fireline --events` reads the last session back.
// Nothing leaves the device; the application key is only checked to be set.
class SqliteEventSink : public AnalyticsSink {
  public:
    // The file is the game's SQLite file; the log must outlive the sink.
    SqliteEventSink(std::filesystem::path file, Log& log, EventJournal::Limits limits = {});
    ~SqliteEventSink() override;

    void start(const StartSettings& settings) override;
    bool started() const override { return journal_ != nullptr; }
    void logEvent(std::string_view name) override;

    // The journal once started, else none.
    EventJournal* journal() const { return journal_.get(); }

  private:
    void reportFailure();

    std::filesystem::path file_;
    Log& log_;
    EventJournal::Limits limits_;
    std::unique_ptr<EventJournal> journal_;
    bool startFailed_ = false;
    bool logEnabled_ = false;
};

}  // namespace fl
