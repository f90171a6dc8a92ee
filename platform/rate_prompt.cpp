/*
 * Runs the rating prompt and the feedback mail dialog. A star click records the choice, lights the
 * row and reveals Confirm; Confirm stores the answer, sends four and five stars to the store page,
 * logs the number and closes the prompt. The mail dialog builds a mailto link from the support
 * setting, the app's name and version and the system's details, and hands it to the URL opener.
 */
#include "platform/rate_prompt.h"

#include "platform/native_manager.h"
#include "platform/plugin_interface.h"

#include "foundation/save_data.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/net/url.h"
#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"
#include "engine/services/settings.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"

#include <algorithm>
#include <cctype>

#include <sys/utsname.h>

void Rate1::Bind() {
    // Start and Show both come here; without this flag a button would be connected twice and one
    // click would run its handler twice. A button reference that is null on the first run is not
    // connected later.
    if (m_bound) return;
    m_bound = true;
    auto bind = [this](const engine::Ref<engine::Button>& b, auto handler) {
        if (engine::Button* button = b.get()) m_clicks.push_back(button->onClick.connect(handler));
    };
    bind(Stars1Btn, [this] { Stars1Click(); });
    bind(Stars2Btn, [this] { Stars2Click(); });
    bind(Stars3Btn, [this] { Stars3Click(); });
    bind(Stars4Btn, [this] { Stars4Click(); });
    bind(Stars5Btn, [this] { Stars5Click(); });
    bind(ConfirmBtn, [this] { ConfirmClick(); });
    bind(exitBtn, [this] { ExitClick(); });
}

void Rate1::Show() {
    Bind();
    gameObject()->setActive(true);
    if (engine::Button* b = ConfirmBtn.get()) b->gameObject()->setActive(false);
}

bool Rate1::IsShowing() const {
    return gameObject()->activeInHierarchy();
}

void Rate1::ChooseStars(int k) {
    starsChosen = k;
    // For k = 3 the stars at index 0 to 2 light up and 3 and 4 go dark, so a later, lower choice
    // also clears the extra stars.
    for (int i = 0; i < 5; ++i)
        if (engine::GameObject* star = Stars[static_cast<size_t>(i)].get()) star->setActive(i < k);
    if (engine::Button* b = ConfirmBtn.get()) b->gameObject()->setActive(true);
}

void Rate1::ConfirmClick() {
    PluginInterface::NativeInstance()->hasRated = true;
    SaveData::SetAskedToRate(1);
    // Written through now: a rating given just before the game is closed must not be asked for again.
    engine::Prefs::save();
    // One to three stars are only logged, and the player stays in the game.
    if (starsChosen > 3)
        engine::UrlOpener::openStoreLink("market://details?id=" + PluginInterface::GetPackageName());
    engine::Analytics::instance().logEvent("Rate_Me", {{"Stars", starsChosen}});
    gameObject()->setActive(false);
}

void Rate1::ExitClick() {
    gameObject()->setActive(false);
}

void Rate2::Start() {
    if (engine::Button* b = EmailUsBtn.get())
        m_clicks.push_back(b->onClick.connect([this] { EmailClick(); }));
    if (engine::Button* b = NotNowBtn.get()) m_clicks.push_back(b->onClick.connect([this] { CloseClick(); }));
}

std::string Rate2::MyEscapeURL(const std::string& url) {
    std::string out = engine::formEscape(url);
    // Form encoding writes a space as '+', which a mailto link would show as a plus sign. A plus
    // in the text itself is already %2B by then, so only spaces are replaced.
    for (size_t at = out.find('+'); at != std::string::npos; at = out.find('+', at))
        out.replace(at, 1, "%20");
    return out;
}

std::string Rate2::SupportAddress() {
    // The setting may be written as the address alone or as a "mailto:" link.
    std::string address = engine::Settings::getString(engine::settings::SupportMail);
    constexpr std::string_view SCHEME = "mailto:";
    // The size check keeps std::equal from reading past the end of a short address; case is
    // ignored, so "MailTo:" is cut as well.
    if (address.size() >= SCHEME.size() &&
        std::equal(SCHEME.begin(), SCHEME.end(), address.begin(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        address.erase(0, SCHEME.size());
    return address;
}

std::string Rate2::FeedbackMailAddress() {
    const std::string subject = MyEscapeURL("What I think of " + engine::App::productName());
    utsname u{};
    std::string model = "desktop", os = "Linux";
    // If uname fails, the mail is still built, with "desktop" and "Linux" as its details.
    if (uname(&u) == 0) {
        model = u.machine;
        os = std::string(u.sysname) + " " + u.release;
    }
    const std::string body =
        MyEscapeURL("\n\n\n\n\n\n\nmodel:" + model + "\nversion:" + engine::App::version() + "\nOS: " + os);
    return "mailto:" + SupportAddress() + "?subject=" + subject + "&body=" + body;
}

void Rate2::EmailClick() {
    gameObject()->setActive(false);
    if (SupportAddress().empty()) {
        engine::Log::warning("Rate2: no support_mail is set; no mail opened");
        return;
    }
    engine::UrlOpener::open(FeedbackMailAddress());
}

void Rate2::CloseClick() {
    gameObject()->setActive(false);
}
