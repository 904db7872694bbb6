/*
 * Downloads the cross-promotion list, decrypts it and keeps the parsed result. Start or Request
 * launches a routine that asks APIHelper for the link, waits for the HTTP request, then passes the
 * body through Trim, Crypt and ConfigReader in that order. The ready flag follows the fetch alone,
 * so a reader of the list must also check that crossPromotion holds a value.
 */
#include "ads/CrossPromotionController.h"

#include <memory>
#include <string>

#include "ads/APIHelper.h"
#include "ads/ConfigReader.h"
#include "ads/Crypt.h"
#include "ads/DeviceInfo.h"
#include "ads/HttpClient.h"
#include "engine/Log.h"

namespace wp {

namespace {
std::string Trim(const std::string& s) {
    const char* white = " \t\n\v\f\r";
    std::size_t from = s.find_first_not_of(white);
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(white) - from + 1);
}
}  // namespace

void CrossPromotionController::Awake() {
    if (Instance == nullptr) Instance = this;
}

// Another instance may hold the slot, since Awake leaves a taken one alone, so only the holder
// clears it.
void CrossPromotionController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CrossPromotionController::Start() {
    if (device && device->HasNetworkRoute())
        StartRoutine(RequestCrossPromotion());
    else
        isCrossPromotionReady = false;
}

void CrossPromotionController::Request() {
    StartRoutine(RequestCrossPromotion());
}

Routine CrossPromotionController::RequestCrossPromotion() {
    isCrossPromotionReady = false;
    APIHelper* front = APIHelper::Instance;
    std::unique_ptr<HttpRequest> request;
    if (front && http) request = http->Get(front->GetAPILink(false));
    if (!request) {
        Log::Error("cross promotion needs the front and an HTTP client");
        co_return;
    }
    // The routine's frame owns the request across the wait, which keeps this plain pointer valid
    // inside the condition.
    HttpRequest* r = request.get();
    co_await Until([r] { return r->Done(); });
    if (!r->Error().empty()) {
        Log::Error("cross promotion fetch failed: " + r->Error());
        crossPromotion.reset();
        isCrossPromotionReady = false;
        co_return;
    }
    isCrossPromotionReady = true;
    // The front may have gone while the request was in flight.
    if (APIHelper::Instance == nullptr) co_return;
    // Goes through Instance again because the pointer taken before the wait may no longer be
    // valid.
    CryptResult plain = Crypt::Decrypt(Trim(r->Body()), APIHelper::Instance->GetKeyCrypt());
    if (!plain.Ok()) {
        Log::Error("cross promotion list does not decode: " + std::string(ToString(plain.error)));
        co_return;
    }
    // The reader stops at the cipher's zero fill.
    auto list = ConfigReader::ReadCrossPromotion(plain.text);
    // A summary, not the answer itself: a server could fill the log with it.
    Log::Info("cross promotion list: " + (list ? std::to_string(list->apps.size()) + " entries" : "unreadable") + ", " +
              std::to_string(plain.text.size()) + " bytes");
    // An unreadable answer leaves an earlier list in place, whereas a failed fetch clears it.
    if (list) crossPromotion = std::move(list);
}

}  // namespace wp
