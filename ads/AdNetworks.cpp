/*
 * Creates the dispatcher and one adapter per ad network, gives each adapter its package and, if
 * there is a front, hands it the adapters.
 */
#include "ads/AdNetworks.h"

#include "ads/APIHelper.h"
#include "ads/AdmobManager.h"
#include "ads/FacebookAdsManager.h"
#include "ads/MainThreadDispatcher.h"
#include "ads/UnityAdsManager.h"
#include "engine/Element.h"

namespace wp {

AdNetworks AdNetworks::Create(Element& parent, admob::Package& admobPackage, fban::Package& facebookPackage,
                              unityads::Package& unityPackage, APIHelper* front) {
    AdNetworks n;
    n.dispatcher = &parent.CreateChild("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
    n.admob = &parent.CreateChild("AdmobManager").AddComponent<AdmobManager>();
    n.facebook = &parent.CreateChild("FacebookAdsManager").AddComponent<FacebookAdsManager>();
    n.unity = &parent.CreateChild("UnityAdsManager").AddComponent<UnityAdsManager>();
    // Only addresses are kept, so the packages must outlive the adapters.
    n.admob->package = &admobPackage;
    n.facebook->package = &facebookPackage;
    n.unity->package = &unityPackage;
    // The front tests each pointer before use and loads nothing through a null one, so this wiring
    // has to precede its InitAds.
    if (front) {
        front->admobMgr = n.admob;
        front->facebookAdsMgr = n.facebook;
        front->unityAdsMgr = n.unity;
    }
    return n;
}

}  // namespace wp
