#pragma once
// HTTP on libcurl's multi interface, on the main thread: starting a request only queues it, and
// Poll (once a frame, from the app's frame) moves every transfer on without blocking and ends the
// finished ones. HTTPS checks the server's certificate and name (curl's defaults). libcurl is
// opened when the first pump is made.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace eng::net {

struct CurlLibrary;

struct HttpOptions {
    std::vector<std::string> headers;  // "Range: bytes=0-99"
    long timeoutMs = 0;                // the whole transfer; 0: no limit
    long connectTimeoutMs = 0;         // 0: curl's default
    long stallSeconds = 0;             // fail when under one byte a second this long; 0: never
    size_t maxBodyBytes = 0;           // fail when the answer's body would pass it; 0: no limit
};

class HttpPump {
public:
    HttpPump();
    ~HttpPump();
    HttpPump(const HttpPump&) = delete;
    HttpPump& operator=(const HttpPump&) = delete;

    // The program's pump lives in a slot its owner holds: the app's, from Init until Shutdown ends
    // it, before other libraries' own clean-up can run. Without an owner (a unit test, a
    // benchmark) it lives in a slot of its own that ResetForTests empties.
    using Slot = std::unique_ptr<HttpPump>;
    static void SetSlot(Slot* slot);  // null: no owner
    // The program's pump, made in the slot on first use.
    static HttpPump& Instance();
    // One poll of the program's pump if any request was ever made (an offline run starts no curl).
    static void PollIfStarted();
    // Whether the program's pump was made (and not ended yet).
    static bool Started();
    // Cancels every transfer and frees the pump; the next Instance() is a fresh one.
    static void ResetForTests();

    HttpRequestPtr Post(const std::string& url, std::string body, const std::string& contentType,
                        const HttpOptions& options = {});
    HttpRequestPtr Head(const std::string& url, const HttpOptions& options = {});
    HttpRequestPtr Get(const std::string& url, const HttpOptions& options = {});

    // Moves the transfers on and ends the finished ones; never waits.
    void Poll();
    int inFlight() const { return static_cast<int>(running_.size()); }
    void Cancel(HttpRequest& request);

private:
    HttpRequestPtr Start(HttpRequestPtr request, const HttpOptions& options);
    void Remove(HttpRequest& request);

    const CurlLibrary* curl_ = nullptr;  // null: no libcurl, every request fails
    void* multi_ = nullptr;
    std::vector<HttpRequestPtr> running_;
};

}  // namespace eng::net
