#pragma once

#include "ads/Analytics.h"

namespace wp {

class Outbox;

// Analytics for a game that has a server: the dependency check stays the
// package's; events wait in the outbox until the server has taken them.
class OutboxAnalytics : public Analytics {
  public:
    OutboxAnalytics(Analytics& checks, Outbox& outbox) : checks_(checks), outbox_(outbox) {}
    void CheckDependencies(CheckCallback done) override { checks_.CheckDependencies(std::move(done)); }
    void LogEvent(std::string_view name) override;

  private:
    Analytics& checks_;
    Outbox& outbox_;
};

}  // namespace wp
