#pragma once
// The HTTP library's parser and routing, run over one request already read whole: the connection
// loop reads and writes the sockets under its deadlines, so no library thread ever waits on a peer.
#include <string>

#include <httplib.h>

namespace srv {

class HttpAnswerer : public httplib::Server {
public:
    // The answer's bytes for `request` (its request line, headers and body), closing the connection.
    std::string Answer(const std::string& request, const std::string& peer, int peerPort);
};

}  // namespace srv
