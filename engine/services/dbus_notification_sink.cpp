#include "engine/core/log.h"
#include "engine/services/notifications.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// Without a bus address GLib would try to autolaunch a bus; the game never starts one of its own.
bool sessionBusConfigured() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

class DbusNotificationSink final : public NotificationSink {
public:
    explicit DbusNotificationSink(std::string appName) : m_appName(std::move(appName)) {}
    ~DbusNotificationSink() override {
        if (m_bus) g_object_unref(m_bus);
    }

    bool available() override {
        if (m_bus) return true;
        if (m_gaveUp) return false;
        if (!sessionBusConfigured()) {
            m_gaveUp = true;
            return false;
        }
        GError* error = nullptr;
        m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!m_bus) {
            Log::warningf("Notifications: cannot reach the session bus: {}",
                          error ? error->message : "unknown");
            if (error) g_error_free(error);
            m_gaveUp = true;
            return false;
        }
        // The game keeps running when the bus goes away; later sends simply fail.
        g_dbus_connection_set_exit_on_close(m_bus, FALSE);
        return true;
    }

    bool send(const LocalNotification& n) override {
        if (!available()) return false;
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("tibbet-run"));
        if (!n.channel.empty())
            g_variant_builder_add(&hints, "{sv}", "category", g_variant_new_string(n.channel.c_str()));
        // Texts come from resources and may not be valid UTF-8; GVariant strings must be.
        std::string title = valid(n.title), body = valid(n.text);
        GVariant* params = g_variant_new("(susssasa{sv}i)", m_appName.c_str(), 0u, "", title.c_str(),
                                         body.c_str(), &actions, &hints, -1);
        GError* error = nullptr;
        GVariant* reply =
            g_dbus_connection_call_sync(m_bus, kName, kPath, kName, "Notify", params, G_VARIANT_TYPE("(u)"),
                                        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
        if (!reply) {
            if (!m_sendFailLogged) {
                m_sendFailLogged = true;
                Log::warningf("Notifications: the notification service did not take a reminder: {}",
                              error ? error->message : "unknown");
            }
            if (error) g_error_free(error);
            return false;
        }
        guint32 id = 0;
        g_variant_get(reply, "(u)", &id);
        g_variant_unref(reply);
        if (id) m_shown.push_back(id);
        return true;
    }

    void closeAll() override {
        if (!m_bus) return;
        for (guint32 id : m_shown) {
            GVariant* r = g_dbus_connection_call_sync(m_bus, kName, kPath, kName, "CloseNotification",
                                                      g_variant_new("(u)", id), nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            if (r) g_variant_unref(r);
        }
        m_shown.clear();
    }

private:
    static std::string valid(const std::string& text) {
        if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
        gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        std::string out(fixed);
        g_free(fixed);
        return out;
    }

    std::string m_appName;
    GDBusConnection* m_bus = nullptr;
    std::vector<guint32> m_shown; // ids the service gave, for closeAll
    bool m_gaveUp = false;
    bool m_sendFailLogged = false;
};

} // namespace

std::unique_ptr<NotificationSink> makeDbusNotificationSink(std::string appName) {
    return std::make_unique<DbusNotificationSink>(std::move(appName));
}

} // namespace engine
