#include "engine/services/notifications.h"

namespace engine {
namespace {

class DbusNotificationSink final : public NotificationSink {
public:
    explicit DbusNotificationSink(std::string appName) : m_appName(std::move(appName)) {}
    bool available() override { return false; }
    bool send(const LocalNotification&) override { return false; }

private:
    std::string m_appName;
};

} // namespace

std::unique_ptr<NotificationSink> makeDbusNotificationSink(std::string appName) {
    return std::make_unique<DbusNotificationSink>(std::move(appName));
}

} // namespace engine
