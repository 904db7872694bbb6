#pragma once

#include <memory>
#include <string>
#include <vector>

namespace wp {

// One request in flight. Owned by whoever asked for it; dropping it cancels it.
class HttpRequest {
  public:
    virtual ~HttpRequest() = default;
    virtual bool Done() const = 0;
    // Empty on success; otherwise what went wrong (transport error or the
    // status line of an answer of 400 and above).
    virtual const std::string& Error() const = 0;
    // The answer's body; an error answer keeps its own (it may say why).
    virtual const std::string& Body() const = 0;
    // The answer's status code; 0 while none has come or when none came.
    virtual int Status() const { return 0; }
    // The seconds an answer's Retry-After asked for, or -1 without one.
    virtual int RetryAfterSeconds() const { return -1; }
};

// What a client answers a call it cannot make with: done, failed.
class FailedHttpRequest : public HttpRequest {
  public:
    explicit FailedHttpRequest(std::string error) : error_(std::move(error)) {}
    bool Done() const override { return true; }
    const std::string& Error() const override { return error_; }
    const std::string& Body() const override { return body_; }

  private:
    std::string error_, body_;
};

// A request of any method, for the services that write as well as read.
struct HttpCall {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
};

// Asynchronous HTTP, advanced by Poll() once a frame on the main loop.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual std::unique_ptr<HttpRequest> Get(const std::string& url) = 0;
    // A client that only reads takes plain GETs and fails the rest.
    virtual std::unique_ptr<HttpRequest> Send(const HttpCall& call) {
        if (call.method == "GET" && call.headers.empty() && call.body.empty()) return Get(call.url);
        return std::make_unique<FailedHttpRequest>("this HTTP client cannot send a " + call.method);
    }
    virtual void Poll() = 0;
};

}  // namespace wp
