/*
 * Keeps reminders pending only while the game is in the background: pausing schedules one for each
 * loaded type, and coming back or starting anew cancels them. The ids of scheduled reminders are
 * kept in the preferences, so a new run can cancel what an earlier one left behind. Texts come
 * from a JSON resource, grouped by type, and the type's name is also the id of its channel.
 * ShowNotification is a separate path with fixed ids, which goes through the native manager and
 * does not touch the saved list.
 */
#include "platform/notifications_manager.h"

#include "platform/native_manager.h"
#include "platform/plugin_interface.h"

#include "foundation/extensions.h"
#include "foundation/json_helper.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"
#include "engine/services/android_bridge.h"
#include "engine/services/notifications.h"

#include <optional>

namespace ZXPlugins {

namespace {

struct Prefs {
    ZXPrefListClean<int> ids{"ZXNotificationIDs", false};
    ZXPrefBool mute{"ZXNotificationMute", false};
};
// Holds the pointer without making the object, so ResetStatics can drop it without first creating
// it; the next use through prefs() makes a new one.
std::unique_ptr<Prefs>& prefsSlot() {
    static std::unique_ptr<Prefs> p;
    return p;
}
// Made when the class is first used, as the stored list and flag always were.
std::unique_ptr<Prefs>& prefs() {
    if (!prefsSlot()) prefsSlot() = std::make_unique<Prefs>();
    return prefsSlot();
}

} // namespace

void to_json(nlohmann::json& j, const NotificationsManager::NotificationJson& n) {
    j = nlohmann::json{{"header", n.header}, {"message", n.message}, {"type", n.type}};
}
// Missing members become empty text or type 0. A member of an unfitting type, such as text for
// "type", makes the JSON library throw instead.
void from_json(const nlohmann::json& j, NotificationsManager::NotificationJson& n) {
    n.header = j.value("header", std::string());
    n.message = j.value("message", std::string());
    n.type = j.value("type", 0);
}

// Registering channels and scheduling both use this name, so the two stay matched. A value outside
// the enum gives an empty string.
const char* NotificationsManager::TypeName(NotificationType type) {
    switch (type) {
    case NotificationType::Daily:
        return "Daily";
    case NotificationType::ThreeDaily:
        return "ThreeDaily";
    case NotificationType::Monthly:
        return "Monthly";
    case NotificationType::Weekly:
        return "Weekly";
    }
    return "";
}

EventList<int>& NotificationsManager::NotificationIDS() {
    return *prefs()->ids.Value();
}
void NotificationsManager::SaveNotificationIDS() {
    prefs()->ids.SaveData();
}
bool NotificationsManager::NotificationsMute() {
    return prefs()->mute.Value();
}
void NotificationsManager::SetNotificationsMute(bool mute) {
    prefs()->mute.SetValue(mute);
}

void NotificationsManager::ResetStatics() {
    prefsSlot().reset();
    ResetForTests();
}

// The order matters: the previous run's reminders are cancelled through the saved ids, and the
// emoji flag is settled before the texts are loaded, because stripping happens during loading.
void NotificationsManager::Constructor() {
    engine::dontDestroyOnLoad(gameObject());
    SendFromNotification();
    CancelNotifications();
    CanDisplayEmojis();
    SetUpNotificationChannels();
    LoadNotifications();
}

void NotificationsManager::OnApplicationPause(bool paused) {
    if (paused) {
        // Muting only stops new reminders from being set; the cancelling on return happens either
        // way.
        if (!NotificationsMute()) SetNotifications();
    } else {
        SendFromNotification();
        CancelNotifications();
    }
}

void NotificationsManager::SetNotifications() {
    // Going to the background twice without coming back must not leave two of one reminder.
    if (NotificationIDS().Count() > 0) CancelNotifications();
    engine::LocalNotifications& service = engine::LocalNotifications::instance();
    const engine::DateTime now = engine::Clock::now();
    for (int type : typeOrder) {
        const engine::DateTime t = GetNotificationTime(type);
        // This also skips types outside the enum, for which GetNotificationTime gives a date in
        // the year 1.
        if (t < now) continue;
        const auto& texts = notificationDictionary[type];
        if (texts.empty()) continue;
        // Picks one of the type's texts at random. The index is valid only if range leaves out its
        // upper bound: three texts need 0 to 2.
        const NotificationJson& text =
            texts[static_cast<size_t>(engine::Random::range(0, static_cast<int>(texts.size())))];
        engine::LocalNotification n;
        // The time was worked out on the player's local clock, while the service takes UTC.
        n.fireTimeUtc = engine::Clock::localToUtc(t);
        n.title = text.header;
        n.text = text.message;
        n.channel = TypeName(static_cast<NotificationType>(type));
        n.colour = "4A8AFF";
        n.style = 2;
        n.smallIcon = "notif_icon_sml";
        n.largeIcon = "notif_icon_lrg";
        const int id = service.schedule(n);
        NotificationIDS().Add(id);
        engine::Log::infof("NotificationManager:/ Notification Set @Channel:{} w/ id:{}", n.channel, id);
    }
    // Saved before the game sits in the background, where the process may be ended; the next start
    // then still finds the ids.
    SaveNotificationIDS();
}

// The list is emptied only after the loop that walks it, and the empty list is saved so that old
// ids are not cancelled again. cancelAll comes on top because it does not depend on the saved
// list.
void NotificationsManager::CancelNotifications() {
    engine::Log::info("NotificationManager:/ Cancelling notifications");
    engine::LocalNotifications& service = engine::LocalNotifications::instance();
    for (int id : NotificationIDS()) {
        engine::Log::infof("NotificationManager:/ Cancelling notification: \"{}\"", id);
        service.cancel(id);
    }
    NotificationIDS().Clear();
    SaveNotificationIDS();
    service.cancelAll();
}

// Days are counted from today's midnight, not from this moment: at 22:00 on the 1st, ThreeDaily
// gives 10:00 on the 4th, 60 hours away.
engine::DateTime NotificationsManager::GetNotificationTime(int type) const {
    const engine::DateTime now = engine::Clock::now();
    const engine::DateTime midnight = now.date();
    switch (static_cast<NotificationType>(type)) {
    case NotificationType::ThreeDaily:
        return midnight.addDays(3).addSeconds(10 * 3600);
    case NotificationType::Weekly:
        return midnight.addDays(7).addSeconds(10 * 3600);
    case NotificationType::Monthly:
        return midnight.addDays(30).addSeconds(10 * 3600);
    case NotificationType::Daily: {
        // 00:05 today has nearly always passed by the time the game goes away: then tomorrow's.
        const engine::DateTime today = midnight.addSeconds(5 * 60);
        // At 00:03 this is 00:05 the same day; at 09:00 it is 00:05 tomorrow.
        return today < now ? midnight.addDays(1).addSeconds(5 * 60) : today;
    }
    }
    return engine::DateTime{1, 1, 1, 0, 0, 0, 0};
}

void NotificationsManager::LoadNotifications() {
    auto text = engine::Resources::loadText("Notifications/Notifications");
    if (!text) {
        engine::Log::error(
            "NotificationManager:/ the texts resource \"Notifications/Notifications\" is missing");
        return;
    }
    LoadNotificationsFrom(text->text);
}

// Replaces all earlier texts. If FromJson gives no list, an empty one is used, so the old texts go
// and no reminders are set.
void NotificationsManager::LoadNotificationsFrom(const std::string& json) {
    engine::Log::infof("NotificationManager:/ notification json:\n{}", json);
    const std::vector<NotificationJson> records =
        JsonHelper::FromJson<NotificationJson>(json).value_or(std::vector<NotificationJson>{});
    engine::Log::infof("NotificationManager:/ notifications count: {}", records.size());
    notificationDictionary.clear();
    typeOrder.clear();
    for (NotificationJson record : records) {
        StripEmoji(record);
        // typeOrder keeps the types in order of first appearance: records of types 2, 0, 2 give
        // the order 2, 0, with two texts under 2.
        auto [it, fresh] = notificationDictionary.try_emplace(record.type);
        if (fresh) typeOrder.push_back(record.type);
        it->second.push_back(std::move(record));
    }
}

void NotificationsManager::SetUpNotificationChannels() {
    engine::LocalNotifications& service = engine::LocalNotifications::instance();
    const std::vector<engine::NotificationChannel> existing = service.channels();
    // The handler captures this, so the connection must not outlive the manager.
    m_received = service.onReceived.connect(
        [this](const engine::LocalNotification& n) { NotificationReceivedCallback(n); });
    for (NotificationType type : ALL_TYPES) {
        const std::string name = TypeName(type);
        bool found = false;
        for (const auto& c : existing)
            found = found || c.id == name;
        // Only channels the service did not already list are registered, so repeated starts add
        // nothing twice.
        if (!found) service.registerChannel({name, name, name, 4});
    }
}

// API level 22 is Android 5.1; the flag is only ever turned off here, never on.
void NotificationsManager::CanDisplayEmojis() {
    const int sdk = getSDKInt();
    if (sdk <= 22) {
        engine::Log::infof("ALLOW EMOJIS SET TO FALSE: Android OS API-{}", sdk);
        allowEmojis = false;
    }
}

int NotificationsManager::getSDKInt() {
    return PluginInterface::Instance()->CallStaticNativeCode<int>(engine::android_bridge::BuildVersionClass,
                                                                  "SDK_INT");
}

void NotificationsManager::StripEmoji(NotificationJson& record) const {
    if (allowEmojis) return;
    record.header = StripEmoji(record.header);
    record.message = StripEmoji(record.message);
}

// Cuts each space-separated word at its first byte outside printable ASCII and drops the rest of
// that word, so "now😀! ok" becomes "now ok". Spaces are kept, so a word that is only an emoji
// leaves two in a row.
std::string NotificationsManager::StripEmoji(const std::string& words) {
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t space = words.find(' ', start);
        const std::string_view word = std::string_view(words).substr(
            start, space == std::string::npos ? std::string::npos : space - start);
        if (start > 0) out += ' ';
        for (char c : word) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 33 || u > 126) break;
            out += c;
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return out;
}

void NotificationsManager::SendFromNotification() {
    if (auto opened = engine::LocalNotifications::instance().openedFrom())
        SendFromNotification(opened->channel);
}

void NotificationsManager::SendFromNotification(NotificationType type) {
    SendFromNotification(std::string(TypeName(type)));
}

void NotificationsManager::SendFromNotification(const std::string& type) {
    // The game was opened from a reminder; none of them leads anywhere in particular.
    (void)type;
}

void NotificationsManager::NotificationReceivedCallback(const engine::LocalNotification& data) {
    engine::Log::infof(
        "NotificationManager:/ Notification Received Callback: \nid={}\nnotification={}\nchannel={}", data.id,
        data.title, data.channel);
}

} // namespace ZXPlugins

// Sets up reminders once per object, after 1, 3 and 7 days, plus a repeating one first due after
// 10. The fixed indexes need at least three texts in notifTexts.
void ShowNotification::SetUpNotifications() {
    if (notifsSet) return;
    SetTimedNotification(1, 24, notifTitle, notifTexts[0]);
    SetTimedNotification(2, 72, notifTitle, notifTexts[1]);
    SetTimedNotification(3, 168, notifTitle, notifTexts[2]);
    const std::string& repeat =
        notifTexts[static_cast<size_t>(engine::Random::range(0, static_cast<int>(notifTexts.size())))];
    SetRepeatingNotification(4, 240, 259200, notifTitle, repeat);
    notifsSet = true;
}

// Fractions of an hour work, cut to whole seconds: 0.5 becomes 1800. On Android, a delay of a
// minute or less is dropped by SetNotification.
void ShowNotification::SetTimedNotification(int id, double hoursDelay, const std::string& title,
                                            const std::string& content) {
    PluginInterface::NativeInstance()->SetNotification(
        id, engine::Clock::now().addSeconds(static_cast<int64_t>(hoursDelay * 3600.0)), title, content);
}

void ShowNotification::SetRepeatingNotification(int id, int hoursDelay, int hoursRepeat,
                                                const std::string& title, const std::string& content) {
    // The delay is widened to 64 bits before multiplying, so large hour counts do not overflow an
    // int; 240 hours become 864000 seconds.
    PluginInterface::NativeInstance()->SetNotificationRepeating(
        id, engine::Clock::now().addSeconds(static_cast<int64_t>(hoursDelay) * 3600), hoursRepeat, title,
        content);
}
