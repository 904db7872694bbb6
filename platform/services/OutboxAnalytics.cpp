#include "platform/services/OutboxAnalytics.h"

#include <chrono>
#include <string>

#include "engine/Log.h"
#include "platform/services/Outbox.h"

namespace wp {

void OutboxAnalytics::LogEvent(std::string_view name) {
    // The server orders events by the wall clock, not the game's.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (!outbox_.AddEvent(now, std::string(name)))
        Log::Error("analytics: event " + std::string(name) + " lost");
}

}  // namespace wp
