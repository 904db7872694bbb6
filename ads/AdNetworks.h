#pragma once

#include "ads/AdmobPackage.h"
#include "ads/FacebookPackage.h"
#include "ads/UnityAdsPackage.h"

namespace wp {

class APIHelper;
class AdmobManager;
class Element;
class FacebookAdsManager;
class MainThreadDispatcher;
class UnityAdsManager;

// The dispatcher and the three adapters, as the scene set-up makes them: each
// on an element of its own under `parent` (the persistent root), on the given
// packages, and wired to the front when there is one.
struct AdNetworks {
    MainThreadDispatcher* dispatcher = nullptr;
    AdmobManager* admob = nullptr;
    FacebookAdsManager* facebook = nullptr;
    UnityAdsManager* unity = nullptr;

    static AdNetworks Create(Element& parent, admob::Package& admobPackage, fban::Package& facebookPackage,
                             unityads::Package& unityPackage, APIHelper* front = nullptr);
};

}  // namespace wp
