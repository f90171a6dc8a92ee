// The island and character catalogues: registrations, theme loads, and the picks by area.
#include "track_run_support.h"

#include "track/run/character_catalogue.h"

#include <algorithm>

using namespace track_test;

TEST_F(TrackTest, IslandRecordsAndThemeLoads) {
    BMXEnvironmentManager& env = BMXEnvironmentManager::Instance();
    env.Initialise();
    env.Initialise(); // once only
    // A second Initialise that registered again would raise this count.
    EXPECT_EQ(env.AssetData.size(), 44u);
    // Records that share a path are separate registrations, each loaded with its theme.
    const auto sharing = std::count_if(env.AssetData.begin(), env.AssetData.end(),
                                       [](const auto* r) { return r->Path == "Env/City 1/Island6"; });
    EXPECT_EQ(sharing, 6);
    env.LoadEnvironment(enCellTheme::NewYork);
    // Whether this record is loaded is remembered and not asserted. The last check only asks that
    // a fresh load brings it back to the same state.
    BMXEnvironmentAssetData* probe = BMXEnvironmentSet::City1.TransitionPark1;
    const bool loaded = probe->IsLoaded();
    // Unloaded behind the manager's back. It stays unloaded after the repeated request because the
    // manager compares themes and does not look at the single records.
    probe->Unload();
    env.LoadEnvironment(enCellTheme::NewYork); // the same theme again: nothing is loaded
    EXPECT_FALSE(probe->IsLoaded());
    // Unloading through the manager makes it forget the current theme, so the next load reaches
    // the records again.
    env.UnloadEnvironment(enCellTheme::NewYork);
    env.LoadEnvironment(enCellTheme::NewYork);
    EXPECT_EQ(probe->IsLoaded(), loaded);
}

TEST_F(TrackTest, IslandPicksByArea) {
    using S = enCellSubTheme;
    BMXEnvironmentManager::Instance().Initialise();
    struct Case {
        S area;
        int run; // 1 straight, 2..5 runs, 6 crossroad
        const char* path;
    };
    // Tutorial and Default have no islands of their own and use those of City 1.
    for (const Case& c :
         {Case{S::Tutorial, 3, "Env/City 1/Island1"}, Case{S::Tutorial, 6, "Env/City 1/Island5"},
          Case{S::Default, 4, "Env/City 1/Island4"}, Case{S::Park1, 6, "Env/Park 1/Island18"},
          Case{S::City2, 2, "Env/City 2/Island8"}, Case{S::Park2, 5, "Env/Park 2/Island24"}}) {
        TempData::CurrentSubTheme = c.area;
        EnvRecord r = BMXEnvironmentHelper::PickStraight(c.run);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Path, c.path) << static_cast<int>(c.area) << " " << c.run;
    }
    struct Transition {
        S from, to;
        const char* path; // none: no island
    };
    // The island comes from the area being left, so Park1 to City1 gives a Park 1 path. Staying in
    // the same area, or leaving the tutorial, gives no island.
    for (const Transition& t :
         {Transition{S::Default, S::Park2, "Env/City 1/Island6"},
          Transition{S::Park1, S::City1, "Env/Park 1/Island17"}, Transition{S::City2, S::City2, nullptr},
          Transition{S::Tutorial, S::City1, nullptr},
          Transition{S::Park2, S::City2, "Env/Park 2/Island24"}}) {
        EnvRecord r = BMXEnvironmentHelper::TransitionRecord(t.from, t.to);
        // Presence is compared first, so an unexpected or absent record is reported here, and the
        // path is read only when both sides have one.
        EXPECT_EQ(r != nullptr, t.path != nullptr)
            << static_cast<int>(t.from) << " to " << static_cast<int>(t.to);
        if (r && t.path) {
            EXPECT_EQ(r->Path, t.path);
        }
    }
    // The start island: Park1's in Park1, City1's everywhere else (Park2 has none of its own).
    BMXEnvironmentManager::Instance().LoadEnvironment(enCellTheme::NewYork);
    TempData::CurrentSubTheme = S::Park2;
    EXPECT_EQ(BMXEnvironmentHelper::GetStartTile(nullptr), BMXEnvironmentSet::City1.StartTile->ObjectData());
}

TEST_F(TrackTest, CharacterCatalogueBounds) {
    ASSERT_TRUE(bootTrack());
    auto* bikes = engine::GameObject::create("Characters")->addComponent<BMXCharaceBikeManager>();
    // Fatal on a mismatch, because the next line reads through the record at index 7 without a
    // check.
    ASSERT_EQ(bikes->m_CharacterAssetData.size(), 8u);
    EXPECT_EQ(bikes->GetCharacter(7, 0)->Path, "Characters/Rainbow");
    // The first index ends at 7 for eight characters, and character 0 has nothing at second index
    // 1. Both give null instead of reading past the end.
    EXPECT_FALSE(bikes->GetCharacter(8, 0));
    EXPECT_FALSE(bikes->GetCharacter(0, 1));
}
