// A listening TCP socket on the loopback address for the tests' servers.
#pragma once

#include <cstdint>

namespace morvik::testing {

// Listens on 127.0.0.1:port (0: any free port) with backlog; bound is the port taken. Throws
// std::runtime_error when it cannot.
int ListenOnLoopback(std::uint16_t port, int backlog, std::uint16_t& bound);

}  // namespace morvik::testing
