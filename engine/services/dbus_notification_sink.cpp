#include "engine/core/log.h"
#include "engine/services/notifications.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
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
        // Signals already queued may still be handed over while the subscriptions wind down: they must
        // reach nobody (the backend that owns this sink is going too).
        clicked = nullptr;
        m_owner.clear();
        if (m_bus)
            for (guint s : m_subscriptions)
                g_dbus_connection_signal_unsubscribe(m_bus, s);
        if (m_context) {
            while (g_main_context_iteration(m_context, FALSE)) {
            }
            g_main_context_unref(m_context);
        }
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
        subscribe();
        return true;
    }

    void update() override {
        // The service's signals wait in a context of our own, taken in here on the main thread; the game
        // runs no GLib loop.
        if (!m_context) return;
        while (g_main_context_iteration(m_context, FALSE)) {
        }
    }

    bool send(const LocalNotification& n) override {
        if (!available()) return false;
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        // The default action: a click on the notification itself, reported back as ActionInvoked.
        g_variant_builder_add(&actions, "s", "default");
        g_variant_builder_add(&actions, "s", "Play");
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
        if (id) {
            m_shown.emplace_back(id, n);
            m_owner = nameOwner();
        }
        return true;
    }

    void closeAll() override {
        if (!m_bus) return;
        for (const auto& [id, n] : m_shown) {
            GVariant* r = g_dbus_connection_call_sync(m_bus, kName, kPath, kName, "CloseNotification",
                                                      g_variant_new("(u)", id), nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            if (r) g_variant_unref(r);
        }
        m_shown.clear();
    }

private:
    void subscribe() {
        m_context = g_main_context_new();
        g_main_context_push_thread_default(m_context);
        for (const char* member : {"ActionInvoked", "NotificationClosed"})
            m_subscriptions.push_back(g_dbus_connection_signal_subscribe(
                m_bus, kName, kName, member, kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                &DbusNotificationSink::onSignal, this, nullptr));
        g_main_context_pop_thread_default(m_context);
    }

    // The unique bus name of the service that took our notifications: only it may report a click.
    std::string nameOwner() {
        GVariant* r = g_dbus_connection_call_sync(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetNameOwner",
                                                  g_variant_new("(s)", kName), G_VARIANT_TYPE("(s)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (!r) return {};
        const gchar* owner = nullptr;
        g_variant_get(r, "(&s)", &owner);
        std::string out = owner ? owner : "";
        g_variant_unref(r);
        return out;
    }

    static void onSignal(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                         const gchar* member, GVariant* params, gpointer self) {
        static_cast<DbusNotificationSink*>(self)->heard(sender, member, params);
    }

    void heard(const gchar* sender, const gchar* member, GVariant* params) {
        // Any peer on the bus can send a signal with the service's path and interface; older GLib does
        // not check that it came from the name's owner, so it is checked here.
        if (!sender || m_owner.empty() || m_owner != sender) return;
        const std::string what = member ? member : "";
        guint32 id = 0;
        const gchar* action = nullptr;
        if (what == "ActionInvoked" && g_variant_is_of_type(params, G_VARIANT_TYPE("(us)"))) {
            g_variant_get(params, "(u&s)", &id, &action);
            if (!action || std::string_view(action) != "default") return;
            auto it =
                std::find_if(m_shown.begin(), m_shown.end(), [id](const auto& e) { return e.first == id; });
            if (it != m_shown.end() && clicked) clicked(it->second);
        } else if (what == "NotificationClosed" && g_variant_is_of_type(params, G_VARIANT_TYPE("(uu)"))) {
            guint32 reason = 0;
            g_variant_get(params, "(uu)", &id, &reason);
            std::erase_if(m_shown, [id](const auto& e) { return e.first == id; });
        }
    }

    static std::string valid(const std::string& text) {
        if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
        gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        std::string out(fixed);
        g_free(fixed);
        return out;
    }

    std::string m_appName;
    GDBusConnection* m_bus = nullptr;
    GMainContext* m_context = nullptr;
    std::vector<guint> m_subscriptions;
    std::string m_owner;
    // What is on show, under the ids the service gave: for closeAll and for telling a click's reminder.
    std::vector<std::pair<guint32, LocalNotification>> m_shown;
    bool m_gaveUp = false;
    bool m_sendFailLogged = false;
};

} // namespace

std::unique_ptr<NotificationSink> makeDbusNotificationSink(std::string appName) {
    return std::make_unique<DbusNotificationSink>(std::move(appName));
}

} // namespace engine
