// The whole game as a player starts it, with default settings (so the desktop test adverts are on): the
// boot scene, then the main menu of a player who has answered the age gate and the consent form and done
// the tutorial; headless, or drawn offscreen at a phone size. Driven through the UI driver.
#pragma once

#include "app/command_line.h"
#include "app/game_host.h"

#include "foundation/save_data.h"
#include "platform/privacy_settings.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/input_state.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

class WholeGame {
public:
    // Offscreen when drawn; headless otherwise. `settings` is the settings file's text (empty: defaults);
    // `developer` is --developer.
    WholeGame(int width, int height, bool drawn, const std::string& settings = {}, bool developer = false) {
        m_dir = std::filesystem::temp_directory_path() /
                ("tibbet-whole-game-" + std::to_string(getpid()) + "-" + std::to_string(s_runs++));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        app::Options o;
        o.headless = !drawn;
        o.offscreen = drawn;
        o.width = width;
        o.height = height;
        o.seed = 7;
        o.seedGiven = true;
        o.developer = developer;
        o.dataDir = (m_dir / "data").string();
        o.settingsFile = (m_dir / "settings.json").string();
        if (!settings.empty()) std::ofstream(o.settingsFile) << settings;
        m_host = std::make_unique<app::GameHost>(o);
        m_started = m_host->startUp();
        if (!m_started) return;
        // A returning player: no age gate, no consent form, no tutorial run.
        engine::Prefs::setInt(privacy::PLAYER_AGE, 30);
        engine::Prefs::setInt(privacy::AGE_SET, 1);
        engine::Prefs::setInt(privacy::HAS_PICKED_CONSENT, 1);
        engine::Prefs::setInt(privacy::PERSONALISED_ADS_ALLOWED, 0);
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCompletedResTutorial(true);
    }
    ~WholeGame() {
        m_ui.reset();
        m_host.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    bool started() const { return m_started; }
    engine::Engine& engine() { return m_host->engine(); }
    engine::UiDriver& ui() {
        if (!m_ui) m_ui = std::make_unique<engine::UiDriver>();
        return *m_ui;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine().step(-1.0f);
    }
    void seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }
    bool until(const std::function<bool()>& condition, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
            if (condition()) return true;
            step();
        }
        return condition();
    }
    bool untilActive(const std::string& path, double maxSeconds = 20) {
        return until([&] { return ui().active(path); }, maxSeconds);
    }
    // A key pressed for one frame and let go.
    void press(engine::Key key) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Key;
        e.key = key;
        e.down = true;
        engine::Input::state().post(e);
        step();
        e.down = false;
        engine::Input::state().post(e);
        step();
    }
    // Clicks through the real hit test, then lets a frame go by.
    engine::UiResult click(const std::string& path) {
        engine::UiResult r = ui().click(path);
        step();
        return r;
    }
    // The main menu, settled (with its banner up when there are adverts).
    bool toMainMenu() {
        if (!untilActive("MenuMain2//playBtn", 30)) return false;
        seconds(2);
        return true;
    }
    // From the main menu's play to the death screen: the run ends at the first obstacle and the
    // resurrection offer is skipped.
    bool toDeathScreen() {
        engine::UiResult play = click("MenuMain2//playBtn");
        if (!play) {
            ADD_FAILURE() << play.message;
            return false;
        }
        if (!untilActive("MenuResurrection//SkipButton", 120)) return false;
        seconds(1);
        engine::UiResult skip = click("MenuResurrection//SkipButton");
        if (!skip) ADD_FAILURE() << skip.message;
        return skip && untilActive("MenuDeath//PlayButton", 10);
    }
    // The frame drawn last, saved under the build folder and read back (null when nothing is drawn).
    std::shared_ptr<engine::Texture> picture(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(TIBBET_BINARY_DIR) / "whole_game";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string path = (dir / (name + ".png")).string();
        engine::Renderer* r = engine::Renderer::current();
        if (!r || r->isNull() || !r->saveScreenshot(path)) return nullptr;
        return engine::Texture::loadPng(path);
    }

private:
    static inline int s_runs = 0;
    std::filesystem::path m_dir;
    std::unique_ptr<app::GameHost> m_host;
    std::unique_ptr<engine::UiDriver> m_ui;
    bool m_started = false;
};
