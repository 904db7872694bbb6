#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <optional>
#include <string_view>

namespace wp {

namespace {
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

class CurlHttpClient::Request : public HttpRequest {
  public:
    Request(CurlHttpClient* client, const HttpCall& call)
        : client_(client), easy_(curl_easy_init()), maxBody_(client->options_.maxBodyBytes) {
        if (!easy_) {
            Fail("could not create a transfer");
            return;
        }
        errorBuffer_[0] = '\0';
        const Options& o = client->options_;
        curl_easy_setopt(easy_, CURLOPT_URL, call.url.c_str());
        if (call.method == "GET") {
            curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);  // a write is never sent on elsewhere
            curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
        } else {
            curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, call.method.c_str());
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body.size()));
            curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, call.body.c_str());
        }
        // No "Expect: 100-continue": a larger body would wait a second for a server that never says it.
        headers_ = curl_slist_append(headers_, "Expect:");
        for (const auto& h : call.headers) headers_ = curl_slist_append(headers_, h.c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, "whiskerpop");
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Request::OnBody);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
        if (curl_multi_add_handle(static_cast<CURLM*>(client->multi_), easy_) != CURLM_OK) {
            Fail("could not start the transfer");
            return;
        }
        client->active_.push_back(this);
        inMulti_ = true;
    }

    ~Request() override {
        Detach();
        if (easy_) curl_easy_cleanup(easy_);
        curl_slist_free_all(headers_);
    }

    bool Done() const override { return done_; }
    const std::string& Error() const override { return error_; }
    const std::string& Body() const override { return body_; }
    int Status() const override { return done_ ? status_ : 0; }
    int RetryAfterSeconds() const override { return retryAfter_; }

    void Finish(CURLcode code) {
        Detach();
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_WRITE_ERROR && tooLarge_) {
            Fail("answer larger than " + std::to_string(maxBody_) + " bytes");
        } else if (code != CURLE_OK) {
            Fail(errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code)));
        } else if (status >= 400) {
            status_ = static_cast<int>(status);
            error_ = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
            done_ = true;
        } else {
            status_ = static_cast<int>(status);
            done_ = true;
        }
    }

    // The client goes away first: nothing more will arrive.
    void Abandon() {
        Detach();
        if (!done_) Fail("request cancelled");
    }

  private:
    void Fail(std::string error) {
        error_ = std::move(error);
        body_.clear();
        status_ = 0;
        done_ = true;
    }

    void Detach() {
        if (!inMulti_) return;
        curl_multi_remove_handle(static_cast<CURLM*>(client_->multi_), easy_);
        client_->Forget(this);
        inMulti_ = false;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* r = static_cast<Request*>(self);
        size_t n = size * count;
        if (r->body_.size() + n > r->maxBody_) {
            r->tooLarge_ = true;
            return 0;  // aborts the transfer with a write error
        }
        r->body_.append(data, n);
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* r = static_cast<Request*>(self);
        size_t n = size * count;
        std::string_view line(data, n);
        if (line.substr(0, 5) == "HTTP/") {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
            r->statusLine_ = std::string(line);
            r->body_.clear();  // a redirect's body is not the answer
            r->retryAfter_ = -1;
        } else if (auto seconds = RetryAfter(line)) {
            r->retryAfter_ = *seconds;
        }
        return n;
    }

    // "Retry-After: 30"; the date form is not used by our servers and reads as none.
    static std::optional<int> RetryAfter(std::string_view line) {
        constexpr std::string_view kName = "retry-after:";
        if (line.size() < kName.size()) return std::nullopt;
        for (std::size_t i = 0; i < kName.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(line[i])) != kName[i]) return std::nullopt;
        line.remove_prefix(kName.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        int seconds = -1;
        auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), seconds);
        if (ec != std::errc() || seconds < 0) return std::nullopt;
        return seconds;
    }

    CurlHttpClient* client_;
    CURL* easy_;
    curl_slist* headers_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE];
    std::string body_, error_, statusLine_;
    std::size_t maxBody_;
    int status_ = 0, retryAfter_ = -1;
    bool done_ = false, inMulti_ = false, tooLarge_ = false;
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(options) {
    GlobalInitOnce();
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    while (!active_.empty()) active_.back()->Abandon();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::unique_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url) {
    return Send(HttpCall{"GET", url, {}, {}});
}

std::unique_ptr<HttpRequest> CurlHttpClient::Send(const HttpCall& call) {
    return std::make_unique<Request>(this, call);
}

void CurlHttpClient::Poll() {
    if (active_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Request* r = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
        if (r) r->Finish(msg->data.result);
    }
}

void CurlHttpClient::Forget(Request* r) {
    active_.erase(std::remove(active_.begin(), active_.end(), r), active_.end());
}

}  // namespace wp
