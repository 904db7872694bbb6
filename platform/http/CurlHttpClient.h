#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ads/HttpClient.h"

namespace wp {

// HTTP over libcurl's multi interface: no threads; Poll() does a bounded
// slice of work and finishes whatever completed.
class CurlHttpClient : public HttpClient {
  public:
    struct Options {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 10000;
        std::size_t maxBodyBytes = 1 << 20;  // a configuration is a few kilobytes
    };
    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::unique_ptr<HttpRequest> Get(const std::string& url) override;
    std::unique_ptr<HttpRequest> Send(const HttpCall& call) override;
    void Poll() override;
    int InFlight() const { return static_cast<int>(active_.size()); }

    class Request;

  private:
    friend class Request;
    void Forget(Request* r);
    Options options_;
    void* multi_ = nullptr;  // CURLM*
    std::vector<Request*> active_;
};

}  // namespace wp
