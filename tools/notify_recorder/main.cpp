// notify_recorder FILE: owns org.freedesktop.Notifications on the session bus and appends one line per
// Notify call to FILE: app name, title and body separated by tabs, then the hints as key=value pairs;
// a CloseNotification call writes "close" and the id. The actions offered follow the hints as
// actions=key,label,...
// SIGUSR1 plays a click on the last notification: ActionInvoked(id, "default"), then NotificationClosed
// (id, 2), as desktop notification services do.
// Prints "ready" on stdout once it owns the name; exits when it loses it or on SIGTERM.
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <string>

namespace {

// GDBus checks each incoming call against this XML and answers an unlisted method or a wrong
// signature with an error. onCall can therefore unpack parameters without testing their types, and
// a new method needs an entry here as well as a branch there.
const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" name="app_name" direction="in"/>
      <arg type="u" name="replaces_id" direction="in"/>
      <arg type="s" name="app_icon" direction="in"/>
      <arg type="s" name="summary" direction="in"/>
      <arg type="s" name="body" direction="in"/>
      <arg type="as" name="actions" direction="in"/>
      <arg type="a{sv}" name="hints" direction="in"/>
      <arg type="i" name="expire_timeout" direction="in"/>
      <arg type="u" name="id" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" name="id" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" name="caps" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" name="name" direction="out"/><arg type="s" name="vendor" direction="out"/>
      <arg type="s" name="version" direction="out"/><arg type="s" name="spec" direction="out"/>
    </method>
  </interface>
</node>)";

// State shared by the callbacks through their user data pointer. It lives on main's stack, and the
// callbacks run from main's loop, so it needs no locking.
struct Recorder {
    std::string file;
    // Id for the next Notify reply. Ids start at 1 because the notification protocol rules out 0,
    // so 1 here also means nothing has been notified yet.
    guint next = 1;
    GDBusConnection* bus = nullptr;
    GMainLoop* loop = nullptr;
    GDBusNodeInfo* node = nullptr;
};

// Turns tabs and newlines into spaces, since those two characters separate fields and records in
// the output; null becomes an empty string.
std::string oneLine(const char* s) {
    std::string out(s ? s : "");
    for (auto& c : out)
        if (c == '\t' || c == '\n') c = ' ';
    return out;
}

void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
            GDBusMethodInvocation* invocation, gpointer data) {
    auto* r = static_cast<Recorder*>(data);
    std::string m = method;
    if (m == "Notify") {
        const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        gint32 timeout = 0;
        GVariantIter* actions = nullptr;
        GVariantIter* hints = nullptr;
        // The & formats lend pointers into params, so those strings must not be freed, while the
        // two iterators are new and are freed below.
        g_variant_get(params, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                      &hints, &timeout);
        std::string line = oneLine(app) + "\t" + oneLine(summary) + "\t" + oneLine(body);
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        while (g_variant_iter_next(hints, "{&sv}", &key, &value)) {
            // FALSE leaves out type prefixes. Strings are printed with their quotes, and a byte
            // hint named urgency with value 1 gives urgency=0x01.
            gchar* text = g_variant_print(value, FALSE);
            line += "\t" + oneLine(key) + "=" + oneLine(text);
            g_free(text);
            g_variant_unref(value);
        }
        std::string offered;
        const gchar* action = nullptr;
        // Keys and labels alternate in one flat array, so default and Open give
        // actions=default,Open.
        while (g_variant_iter_next(actions, "&s", &action))
            offered += (offered.empty() ? "" : ",") + oneLine(action);
        if (!offered.empty()) line += "\tactions=" + offered;
        g_variant_iter_free(actions);
        g_variant_iter_free(hints);
        // Opened and closed for each call so the line is written out before the reply: a client
        // that has its id can already read the record. If the file cannot be opened, the call is
        // still answered.
        if (FILE* f = std::fopen(r->file.c_str(), "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", r->next++));
    } else if (m == "CloseNotification") {
        guint32 id = 0;
        g_variant_get(params, "(u)", &id);
        if (FILE* f = std::fopen(r->file.c_str(), "a")) {
            std::fprintf(f, "close\t%u\n", id);
            std::fclose(f);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (m == "GetCapabilities") {
        const gchar* caps[] = {"body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else {
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(ssss)", "notify_recorder", "tibbet-run", "1", "1.2"));
    }
}

const GDBusInterfaceVTable kVTable = {onCall, nullptr, nullptr, {}};

// Runs once the connection is up and before the name is acquired, so the object is already there
// when clients can first address the name.
void onBus(GDBusConnection* bus, const gchar*, gpointer data) {
    auto* r = static_cast<Recorder*>(data);
    r->bus = bus;
    g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", r->node->interfaces[0], &kVTable,
                                      r, nullptr, nullptr);
}

// The flush matters when stdout is a pipe, which is fully buffered: a parent waiting for the line
// would not see it otherwise.
void onName(GDBusConnection*, const gchar*, gpointer) {
    std::printf("ready\n");
    std::fflush(stdout);
}

void onLost(GDBusConnection*, const gchar*, gpointer data) {
    std::fprintf(stderr, "notify_recorder: lost or could not own the name\n");
    g_main_loop_quit(static_cast<Recorder*>(data)->loop);
}

gboolean onClick(gpointer data) {
    auto* r = static_cast<Recorder*>(data);
    // Does nothing before a connection exists or before the first Notify. After three
    // notifications next is 4, so the click goes to id 3.
    if (r->bus && r->next > 1) {
        const guint id = r->next - 1;
        const char* path = "/org/freedesktop/Notifications";
        const char* iface = "org.freedesktop.Notifications";
        g_dbus_connection_emit_signal(r->bus, nullptr, path, iface, "ActionInvoked",
                                      g_variant_new("(us)", id, "default"), nullptr);
        g_dbus_connection_emit_signal(r->bus, nullptr, path, iface, "NotificationClosed",
                                      g_variant_new("(uu)", id, 2u), nullptr);
        // Emitting only queues the signals; this waits until they are written to the bus.
        g_dbus_connection_flush_sync(r->bus, nullptr, nullptr);
    }
    return G_SOURCE_CONTINUE;
}

gboolean onSignal(gpointer data) {
    g_main_loop_quit(static_cast<Recorder*>(data)->loop);
    return G_SOURCE_REMOVE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: notify_recorder FILE\n");
        return 2;
    }
    Recorder r;
    r.file = argv[1];
    r.loop = g_main_loop_new(nullptr, FALSE);
    r.node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    guint owner = g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications",
                                 G_BUS_NAME_OWNER_FLAGS_NONE, onBus, onName, onLost, &r, nullptr);
    // GLib runs these callbacks from the main loop and not inside the signal handler, so they may
    // allocate and call D-Bus functions.
    g_unix_signal_add(SIGTERM, onSignal, &r);
    g_unix_signal_add(SIGINT, onSignal, &r);
    g_unix_signal_add(SIGUSR1, onClick, &r);
    g_main_loop_run(r.loop);
    g_bus_unown_name(owner);
    g_dbus_node_info_unref(r.node);
    g_main_loop_unref(r.loop);
    return 0;
}
