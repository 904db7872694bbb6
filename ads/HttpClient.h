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
    virtual int Status() const = 0;
    // The seconds an answer's Retry-After asked for, or -1 without one.
    virtual int RetryAfterSeconds() const = 0;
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
    virtual std::unique_ptr<HttpRequest> Send(const HttpCall& call) = 0;
    virtual void Poll() = 0;
};

}  // namespace wp
