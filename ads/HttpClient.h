#pragma once

#include <memory>
#include <string>

namespace wp {

// One GET in flight. Owned by whoever asked for it; dropping it cancels it.
class HttpRequest {
  public:
    virtual ~HttpRequest() = default;
    virtual bool Done() const = 0;
    // Empty on success; otherwise what went wrong (transport error or the
    // status line of an answer of 400 and above).
    virtual const std::string& Error() const = 0;
    virtual const std::string& Body() const = 0;
};

// Asynchronous HTTP GET, advanced by Poll() once a frame on the main loop.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual std::unique_ptr<HttpRequest> Get(const std::string& url) = 0;
    virtual void Poll() = 0;
};

}  // namespace wp
