/*
 * Checks that sound, advert, analytics and cross-promotion requests made through each service's
 * static get() end up as log lines while no manager is registered, and reach the registered
 * component once there is one. The fixture builds a test engine that also knows the fake sound
 * manager, so a test can add it to an object. The fake enters the slot when created and leaves it
 * when destroyed, so the answer from get() follows that object's life. The last test needs no
 * engine and checks how placements convert to numbers and text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AdvertService.h"
#include "core/AnalyticsService.h"
#include "core/CrossPromotionService.h"
#include "core/ServiceSlot.h"
#include "core/SoundService.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// A sound manager that registers itself the way the real one does.
class FakeSoundManager : public Component, public SoundService {
  public:
    static constexpr const char* kTypeName = "FakeSoundManager";
    std::vector<std::string> played;

    void onCreated() override { ServiceSlot<SoundService>::provide(*this, *this); }
    void onDestroyed() override { ServiceSlot<SoundService>::withdraw(*this); }

    void PlaySound(std::string_view fileName) override { played.emplace_back(fileName); }
    void PlayBtnClickSound() override { played.emplace_back("click"); }
    void PlayBGMusic(std::string_view fileName) override {
        // The prefix keeps a music request apart from an effect of the same name, since one list
        // holds them all in call order.
        played.push_back("music " + std::string(fileName));
    }
    void StopBgMusic() override { played.emplace_back("stop"); }
};

class ServicesTest : public ::testing::Test {
  protected:
    // The callback adds the fake to the engine's component types before a test asks for one with
    // addComponent.
    test::TestEngine engine_{{}, [](ComponentRegistry& r) { r.add<FakeSoundManager>(); }};
    const Log& log() { return engine_->log(); }
};

TEST_F(ServicesTest, WithoutManagersEveryRequestIsRecordedInTheLog) {
    SoundService::get().PlaySound("Failed");
    SoundService::get().PlayBtnClickSound();
    SoundService::get().PlayBGMusic("Music_MainMenu");
    SoundService::get().StopBgMusic();
    AdvertService::get().ShowInterstitial(PlaceholderName::PauseBtn);
    // Only the reward callback sets this, so finding it still false at the end shows that the
    // callback was not run.
    bool rewarded = false;
    AdvertService::get().ShowRewardedVideo(PlaceholderName::RewardedLocation1,
                                           [&](std::string_view, std::string_view) { rewarded = true; });
    AdvertService::get().showBanner();
    AdvertService::get().hideBanner();
    AnalyticsService::get().LogEvent("PlayBtn");
    CrossPromotionService::get().ShowIcons(ScreeName::ItemSelection);
    CrossPromotionService::get().HideIcons();
    for (const char* line :
         {"Sound: Failed", "Sound: button click", "Sound: music Music_MainMenu", "Sound: stop music",
          "Advert: interstitial PauseBtn", "Advert: rewarded video RewardedLocation1", "Advert: show banner",
          "Advert: hide banner", "Analytics event: PlayBtn", "Cross promotion: show icons ItemSelection",
          "Cross promotion: hide icons"}) {
        // Exactly one is required, so a request logged twice fails just as a missing one does.
        EXPECT_EQ(log().count(line), 1u) << line;
    }
    EXPECT_FALSE(rewarded) << "no video is watched headless";
}

TEST_F(ServicesTest, ARegisteredManagerAnswersUntilItIsDestroyed) {
    GameObject& object = engine_->world().createObject("Sound");
    FakeSoundManager* manager = object.addComponent<FakeSoundManager>();
    engine_->frame(1.0f / 60);
    SoundService::get().PlaySound("Failed");
    SoundService::get().PlayBtnClickSound();
    EXPECT_EQ(manager->played, (std::vector<std::string>{"Failed", "click"}));
    EXPECT_FALSE(log().contains("Sound: Failed"));

    engine_->world().destroy(object);
    // A frame passes between destroying the object and the next sound, so the slot is not required
    // to empty at once.
    engine_->frame(1.0f / 60);
    SoundService::get().PlaySound("Failed");
    EXPECT_TRUE(log().contains("Sound: Failed"));
}

TEST_F(ServicesTest, ASecondManagerDoesNotTakeTheSlot) {
    FakeSoundManager* first = engine_->world().createObject("A").addComponent<FakeSoundManager>();
    FakeSoundManager* second = engine_->world().createObject("B").addComponent<FakeSoundManager>();
    engine_->frame(1.0f / 60);
    SoundService::get().StopBgMusic();
    // One request gives one entry, and it goes to the manager created first.
    EXPECT_EQ(first->played.size(), 1u);
    EXPECT_TRUE(second->played.empty());
}

TEST(PlaceholderNames, NamesAndNumbersMatchTheConfigurationKeys) {
    const struct {
        PlaceholderName placement;
        // Written out by hand, so that inserting or reordering an enumerator fails here.
        int number;
        const char* name;
    } cases[] = {
        {PlaceholderName::MainMenuPlay, 0, "MainMenuPlay"},
        {PlaceholderName::PauseBtn, 8, "PauseBtn"},
        {PlaceholderName::MainMenuRewarded, 13, "MainMenuRewarded"},
        {PlaceholderName::RewardedLocation3, 19, "RewardedLocation3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.placement), c.number) << c.name;
        EXPECT_EQ(placeholderNameText(c.placement), c.name);
        EXPECT_EQ(placeholderNameFromText(c.name), c.placement);
    }
    // The lookup respects case: "PauseBtn" is found, "pausebtn" gives NONE.
    EXPECT_EQ(placeholderNameFromText("pausebtn"), PlaceholderName::NONE);
    EXPECT_EQ(placeholderNameText(PlaceholderName::NONE), "NONE");
}

}  // namespace
}  // namespace fl
