/*
 * Drives ProbeServer over real loopback sockets and checks its replies, its counters and when it
 * keeps or closes a connection. Client sends raw request text and cuts whole replies out of the
 * received bytes, holding back what belongs to the next one. Its reads block, so a test waits for
 * the server's thread without sleeping.
 */
#include "app/ProbeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A raw client connection to the server, blocking: the server answers on its own thread.
class Client {
 public:
  explicit Client(const app::ProbeServer& server) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string url = server.url();  // http://127.0.0.1:<port>/
    // The last colon is the one before the port. For a url ending in ":8080/", stoi reads 8080 and
    // stops at the slash.
    const size_t colon = url.rfind(':');
    address.sin_port = htons(static_cast<uint16_t>(std::stoi(url.substr(colon + 1))));
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() { ::close(fd_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return connected_; }

  bool Send(const std::string& text) {
    // MSG_NOSIGNAL makes a send on a closed connection return an error instead of raising SIGPIPE,
    // which would end the test program. A partial send counts as a failure.
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }

  // One whole reply (head and body), or empty when the connection ended first.
  std::string Reply() {
    // The buffer is searched before the socket is read, because one receive may bring several
    // replies, or just part of one.
    for (;;) {
      const size_t headEnd = buffered_.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const size_t at = buffered_.find("Content-Length: ");
        // 16 is the length of "Content-Length: ". A header that is absent (npos) or found beyond
        // the head fails the comparison, and the body then counts as empty.
        const size_t length = at < headEnd ? std::stoul(buffered_.substr(at + 16)) : 0;
        if (buffered_.size() >= headEnd + 4 + length) {
          std::string reply = buffered_.substr(0, headEnd + 4 + length);
          // Bytes after this reply stay in the buffer for the next call.
          buffered_.erase(0, reply.size());
          return reply;
        }
      }
      if (!Receive()) return {};
    }
  }

  // True once the server has closed the connection, with nothing more sent.
  bool Ended() { return buffered_.empty() && !Receive(); }

 private:
  bool Receive() {
    char buffer[1024];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    // recv gives 0 when the peer has closed and -1 on an error; both end the reading.
    if (n <= 0) return false;
    buffered_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
  std::string buffered_;
};

// Has no Connection header, so under HTTP/1.1 the connection stays open by default.
constexpr const char* kGet = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n";

bool IsOk(const std::string& reply) {
  // The ending covers the blank line and the whole body, so extra body text fails the check too.
  return reply.starts_with("HTTP/1.1 200 OK\r\n") && reply.ends_with("\r\n\r\nok\n");
}

TEST(ProbeServerTest, AGetIsAnsweredAndTheConnectionKeptForTheNext) {
  app::ProbeServer server;
  ASSERT_TRUE(server.running());
  Client client(server);
  ASSERT_TRUE(client.connected());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(client.Send(kGet));
    const std::string reply = client.Reply();
    EXPECT_TRUE(IsOk(reply)) << reply;
    EXPECT_NE(reply.find("Connection: keep-alive"), std::string::npos) << reply;
  }
  // Two requests in one write get two answers, in order.
  ASSERT_TRUE(client.Send(std::string(kGet) + kGet));
  EXPECT_TRUE(IsOk(client.Reply()));
  EXPECT_TRUE(IsOk(client.Reply()));
  // Three single requests and the pair sent together make five, all over one connection.
  EXPECT_EQ(server.requests(), 5);
  EXPECT_EQ(server.connections(), 1);
}

struct Closing {
  const char* name;
  std::string request;
  const char* status;
};

void PrintTo(const Closing& c, std::ostream* os) {
  *os << c.name;
}

class ClosingTest : public ::testing::TestWithParam<Closing> {};

TEST_P(ClosingTest, IsAnsweredAndTheConnectionClosed) {
  const Closing& c = GetParam();
  app::ProbeServer server;
  Client client(server);
  ASSERT_TRUE(client.Send(c.request));
  const std::string reply = client.Reply();
  EXPECT_TRUE(reply.starts_with(c.status)) << reply;
  EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
  // Reply has taken its own bytes out of the buffer, so this fails if the server sent more than
  // one answer.
  EXPECT_TRUE(client.Ended());
  EXPECT_EQ(server.requests(), 1);
}

// "Close" with a capital checks that the header's value is matched without regard to case. The
// HTTP/1.0 request asks for nothing, and closing is that version's default. The POST carries two
// bytes of body, which must not be counted as another request.
INSTANTIATE_TEST_SUITE_P(
    Requests, ClosingTest,
    ::testing::Values(Closing{"askedToClose",
                              "GET / HTTP/1.1\r\nHost: x\r\nConnection: Close\r\n\r\n",
                              "HTTP/1.1 200 OK"},
                      Closing{"http10", "GET / HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK"},
                      Closing{"post", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi",
                              "HTTP/1.1 405 Method Not Allowed"}),
    [](const ::testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

// A kept connection sitting idle does not hold up another client, and stays usable.
TEST(ProbeServerTest, SeveralConnectionsAreServedSideBySide) {
  app::ProbeServer server;
  Client first(server);
  ASSERT_TRUE(first.Send(kGet));
  EXPECT_TRUE(IsOk(first.Reply()));
  Client second(server);
  ASSERT_TRUE(second.Send(kGet));
  EXPECT_TRUE(IsOk(second.Reply()));
  // The first connection is used again after the second was served, while both are still open.
  ASSERT_TRUE(first.Send(kGet));
  EXPECT_TRUE(IsOk(first.Reply()));
  EXPECT_EQ(server.connections(), 2);
}

TEST(ProbeServerTest, ARequestHeadTooLongIsDroppedUnanswered) {
  app::ProbeServer server;
  Client client(server);
  // 9005 characters without the blank line that ends a head, so the server has to give up on
  // length alone. Unlike the refused POST, this is not counted as a request.
  ASSERT_TRUE(client.Send("GET /" + std::string(9000, 'a')));
  EXPECT_TRUE(client.Ended());
  EXPECT_EQ(server.requests(), 0);
}

}  // namespace
