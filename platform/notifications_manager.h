// Local reminders: while the game is in the background it leaves one notification per reminder type, with
// a text drawn from the "Notifications/Notifications" resource, through the engine's local notifications
// (on the desktop the D-Bus notification service delivers them). They are scheduled when the game goes to
// the background (unless muted), and cancelled when it returns and when it starts. Fire times are worked
// out in local time and handed to the service in UTC with the offset that holds on the day they fire.
//
// ShowNotification is the older component of four fixed reminders through the native manager.
#pragma once

#include "foundation/singleton.h"
#include "foundation/zx_prefs.h"

#include "engine/core/clock.h"
#include "engine/core/signal.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct LocalNotification;
}

namespace ZXPlugins {

class NotificationsManager : public Singleton<NotificationsManager> {
public:
    static constexpr const char* TYPE_NAME = "NotificationsManager";

    enum class NotificationType : int { Daily = 0, ThreeDaily = 1, Monthly = 2, Weekly = 3 };
    static constexpr NotificationType ALL_TYPES[] = {NotificationType::Daily, NotificationType::ThreeDaily,
                                                     NotificationType::Monthly, NotificationType::Weekly};
    static const char* TypeName(NotificationType type);

    struct NotificationJson {
        std::string header;
        std::string message;
        int type = 0;
    };

    std::map<int, std::vector<NotificationJson>> notificationDictionary;
    std::vector<int> typeOrder; // the types in the order they first appear in the texts
    bool allowEmojis = true;

    static EventList<int>& NotificationIDS();
    static void SaveNotificationIDS();
    static bool NotificationsMute();
    static void SetNotificationsMute(bool mute);

    void Constructor() override;
    void OnApplicationPause(bool paused) override;

    void SetNotifications();
    void CancelNotifications();
    engine::DateTime GetNotificationTime(int type) const;
    void LoadNotifications();
    // The texts from JSON text of the resource's form (tests and LoadNotifications).
    void LoadNotificationsFrom(const std::string& json);
    void SetUpNotificationChannels();
    void CanDisplayEmojis();
    void StripEmoji(NotificationJson& record) const;
    static std::string StripEmoji(const std::string& words);
    static int getSDKInt();
    void SendFromNotification();
    void SendFromNotification(NotificationType type);
    void SendFromNotification(const std::string& type);
    void NotificationReceivedCallback(const engine::LocalNotification& data);
    void BeginAuthorizationRequest() {}

    static void ResetStatics();

private:
    engine::ScopedConnection m_received;
};

void to_json(nlohmann::json& j, const NotificationsManager::NotificationJson& n);
void from_json(const nlohmann::json& j, NotificationsManager::NotificationJson& n);

} // namespace ZXPlugins

class ShowNotification : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ShowNotification";

    bool notifsSet = false;
    std::string notifTitle = "Wavoria";
    std::vector<std::string> notifTexts = {"The waves are calling! Come back and ride again.",
                                           "Your board misses you. Time for a new high score?",
                                           "New waves are up. Jump back in!",
                                           "New waves are up. Jump back in!"};

    void SetUpNotifications();
    void SetTimedNotification(int id, double hoursDelay, const std::string& title,
                              const std::string& content);
    void SetRepeatingNotification(int id, int hoursDelay, int hoursRepeat, const std::string& title,
                                  const std::string& content);
};
