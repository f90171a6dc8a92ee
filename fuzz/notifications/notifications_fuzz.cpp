// The reminder schedule as a player, another program or a damaged disk may have left it in the data
// folder: any bytes where notifications.json is expected, read at start, written back (with whatever could
// not be read) by the cancel every start makes and a new reminder, and read again.
#include "engine/services/notifications.h"
#include "fuzz/scratch_file.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

// No desktop service: due entries stay in the file.
class NoSink final : public engine::NotificationSink {
public:
    bool available() override { return false; }
    bool send(const engine::LocalNotification&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzzScratchFile("tibbet-notifications-fuzz", "notifications.json");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::DesktopLocalNotifications n(path, std::make_unique<NoSink>());
        (void)n.scheduled();
        n.update(engine::DateTime{2026, 6, 15, 12, 0, 0, 0});
        n.cancelAll();
        engine::LocalNotification reminder;
        reminder.fireTimeUtc = engine::DateTime{2026, 6, 18, 10, 0, 0, 0};
        reminder.title = "Come back";
        n.schedule(reminder);
    }
    engine::DesktopLocalNotifications again(path, std::make_unique<NoSink>());
    (void)again.scheduled();
    return 0;
}
