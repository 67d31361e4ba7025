// The libcurl poster against a scripted server on loopback: what it keeps of an answer, and that
// the window's events can run while a request waits.
#include "influx/http_post.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/frame_builder.h"
#include "support/scripted_server.h"

namespace morvik::testing {
namespace {

// Answers the request with status after a wait.
ScriptedServer::Step AnswerAfter(std::chrono::milliseconds wait, const std::string& status,
                                 const std::string& body = {}) {
  return [=](const ServerConnection& connection) {
    connection.Receive(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(wait);
    connection.Send(BytesOf("HTTP/1.1 " + status + "\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body));
    connection.Drop();
  };
}

std::string UrlOf(const ScriptedServer& server) {
  return "http://127.0.0.1:" + std::to_string(server.Port()) + "/write";
}

TEST(CurlPosterTest, LetsEventsRunWhileARequestWaits) {
  ScriptedServer server({AnswerAfter(std::chrono::milliseconds(1500), "204 No Content")});
  CurlPoster http;
  int calls = 0;
  http.WhileWaiting([&calls] { ++calls; });
  const HttpReply reply = http.Post(UrlOf(server), "text/plain", "x=1\n");
  EXPECT_TRUE(reply.Arrived()) << reply.failure;
  EXPECT_EQ(reply.status, 204);
  EXPECT_GE(calls, 1);
}

TEST(CurlPosterTest, KeepsNoMoreOfAnAnswerThanItIsTold) {
  ScriptedServer server(
      {AnswerAfter(std::chrono::milliseconds(0), "400 Bad Request", std::string(100'000, 'e'))});
  CurlPoster http({}, 1000);
  const HttpReply reply = http.Post(UrlOf(server), "text/plain", "x=1\n");
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(reply.body, std::string(1000, 'e'));
}

TEST(CurlPosterTest, NoServerIsAFailureThatSaysWhy) {
  CurlPoster http;
  const HttpReply reply =
      http.Post("http://127.0.0.1:" + std::to_string(UnusedPort()), "text/plain", "x=1\n");
  EXPECT_FALSE(reply.Arrived());
  EXPECT_EQ(reply.status, 0);
  EXPECT_NE(reply.failure.find("onnect"), std::string::npos) << reply.failure;
}

}  // namespace
}  // namespace morvik::testing
