#pragma once

#include <functional>
#include <string>

// The calls UnityAdsManager makes of the "unity" network's client package.
// The package loads its placements and keeps them ready by itself.
namespace wp::unityads {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class Package {
public:
    virtual ~Package() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId, ShowOptions options) = 0;
};

}  // namespace wp::unityads
