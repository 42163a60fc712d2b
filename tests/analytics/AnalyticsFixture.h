#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsSink.h"
#include "analytics/OrvAnalyticsManager.h"
#include "analytics/OrvAnalyticsServerController.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl::test {

// The analytics client as tests see it: how it was started and what it was handed, each also written to
// the engine's log ("sink: …") so its order against the framework's lines shows.
class RecordingSink : public AnalyticsSink {
  public:
    struct Record {
        std::optional<StartSettings> startedWith;
        int starts = 0;
        std::vector<std::string> events;
    };

    RecordingSink(Record& record, Log& log) : record_(record), log_(log) {}
    void start(const StartSettings& settings) override {
        record_.startedWith = settings;
        ++record_.starts;
        log_.info("sink: started");
    }
    bool started() const override { return record_.starts > 0; }
    void logEvent(std::string_view name) override {
        record_.events.emplace_back(name);
        log_.info("sink: " + std::string(name));
    }

  private:
    Record& record_;
    Log& log_;
};

// A splash-like scene with the framework: the holder (domain `domain`), the ads manager (its logs on, so
// the framework's lines show) and the analytics manager with the scene values given. The settings file
// points domain 1 at `baseUrl`; the packaged analytics copy is `packaged` (none when absent). start() loads
// the scene, hands the manager a recording sink and runs the frame in which it downloads and starts.
class AnalyticsFixture {
  public:
    static constexpr const char* kPackage = "com.test.shooter";

    explicit AnalyticsFixture(std::string baseUrl, std::optional<std::string> packaged = std::nullopt,
                              int domain = 1, std::string managerFields = "")
        : engine_({{0, scene(domain, managerFields)}}, registerGameTypes) {
        writeFile("settings.json",
                  R"({"application": {"packageIdentifier": ")" + std::string(kPackage) +
                      R"(", "version": "2.5"}, "configurationServers": {"KEY_ALDER_DOT_COM": ")" + baseUrl +
                      R"("}})");
        std::filesystem::create_directories(engine_.assetsDir() / "documents");
        if (packaged) {
            writeFile("documents/AnalyticsData.json", *packaged);
        }
        OrvAnalyticsServerController::Instance().setCacheBreaker(42.5f);
        subscription_ =
            OrvAnalyticsServerController::onPopulateOrvAdsParmsCallback.subscribe([this] { ++notified_; });
    }
    ~AnalyticsFixture() {
        OrvAnalyticsServerController::onPopulateOrvAdsParmsCallback.unsubscribe(subscription_);
        OrvAnalyticsServerController::Instance().setCacheBreaker(std::nullopt);
    }

    void start() {
        EXPECT_FALSE(engine_->loadSceneNow(0));
        manager().useSink(std::make_unique<RecordingSink>(sink_, engine_->log()));
        engine_->frame(1.0f / 60.0f);
    }

    Engine& engine() { return *engine_; }
    TestEngine& testEngine() { return engine_; }
    OrvAnalyticsManager& manager() { return *OrvAnalyticsManager::Instance(); }
    const RecordingSink::Record& sink() const { return sink_; }
    int notified() const { return notified_; }

    // The analytics classes' framework lines and the sink's, prefixes dropped, errors marked "E ".
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        const std::string framework = "OrvLogsManager: ";
        for (const LogLine& line : const_cast<TestEngine&>(engine_)->log().lines()) {
            std::string text = line.text;
            if (text.starts_with(framework)) {
                text = text.substr(framework.size());
                if (!text.starts_with("OrvAnalytics")) {
                    continue;  // the ads manager's own
                }
            } else if (!text.starts_with("sink: ")) {
                continue;
            }
            out.push_back((line.level == LogLevel::Error ? "E " : "") + text);
        }
        return out;
    }
    void clearLog() { engine_->log().clear(); }

    static std::string scene(int domain, const std::string& managerFields) {
        return R"({"name": "Analytics", "settings": {"navigation": false}, "objects": [
          {"name": "Framework", "components": [
             {"type": "OrvAllPluginsDonotDestroy", "_domianNameURL": )" +
               std::to_string(domain) + R"(},
             {"type": "OrvAdsManager"},
             {"type": "OrvAnalyticsManager")" +
               (managerFields.empty() ? "" : ", " + managerFields) + "}]}]}";
    }

  private:
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(engine_.assetsDir() / name, std::ios::binary) << text;
    }

    // Before the engine, which reports the quit event to the sink as it goes.
    RecordingSink::Record sink_;
    TestEngine engine_;
    NotificationList<>::Token subscription_ = 0;
    int notified_ = 0;
};

}  // namespace fl::test
