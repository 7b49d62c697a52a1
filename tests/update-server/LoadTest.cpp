// Our update server when every device asks at once: as many kept-alive clients as the
// Saturday hour brings, each answered while the others stay connected, none refused.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ServingFixture.h"
#include "ServingHarness.h"
#include "UpdateServer.h"

namespace {

TEST(UpdateServerLoad, AnswersTwoHundredClientsThatAllKeepTheirConnection) {
    ScratchDir scratch;
    serving::ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.StartUpdateServer(UpdateServerProgram(), std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", 0,
                                         scratch.path(), &error))
        << error;
    const UpdatePages pages = PagesUpTo(0);
    const PageAnswer last = Expected(pages, "/Orvek/Update/last.htm");
    // Well below the 5 s after which the server drops an idle connection, which would let
    // a waiting one through.
    EXPECT_EQ(serving::AnswersWhileAllConnected(server.Port(), 200, {"/Orvek/Update/last.htm", &last.body},
                                                std::chrono::seconds(4)),
              200);

    // Then 200 clients each fetching a hundred pages over one connection: every answer
    // complete and correct, no connection refused, memory bounded.
    std::vector<std::string> bodies;
    std::vector<serving::LoadRequest> requests;
    bodies.reserve(100);
    for (int r = 1139; r <= 1188; ++r)
        for (const char* suffix : {".htm", "s.htm"}) {
            const std::string target = "/Orvek/Update/" + std::to_string(r) + "/" + std::to_string(r) + suffix;
            bodies.push_back(Expected(pages, target).body);
            requests.push_back({target, &bodies.back()});
        }
    const serving::LoadResult r = serving::RunLoad(server.Port(), 200, requests, std::chrono::seconds(60));
    EXPECT_TRUE(r.Clean()) << r.firstProblem;
    EXPECT_EQ(r.answers, 200 * 100);
    EXPECT_EQ(r.refused, 0);
#ifndef __SANITIZE_ADDRESS__  // the address sanitizer's shadow memory and quarantine count too
    EXPECT_LT(server.PeakRssKiB(), 256 * 1024);
#endif
}

// A second server started on the port of a running one is refused, so it can neither
// take a share of the requests nor pass for the first.
TEST(UpdateServerLoad, ASecondServerOnTheSamePortIsRefused) {
    ScratchDir scratch;
    serving::ServerProcess server;
    std::string error;
    const std::string csv = std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv";
    ASSERT_TRUE(server.StartUpdateServer(UpdateServerProgram(), csv, 0, scratch.path(), &error)) << error;
    const std::string command = "timeout 10 " + UpdateServerProgram() + " --data " + csv + " --port " +
                                std::to_string(server.Port()) + " --bind 127.0.0.1 > " + scratch.path() +
                                "/second.log 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream log(scratch.path() + "/second.log");
    const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find(std::to_string(server.Port())), std::string::npos) << said;
}

// Stopped at once after it was started, before its thread got to listen: it still stops.
TEST(UpdateServerLoad, AServerStoppedRightAfterItsStartStops) {
    const UpdatePages pages = PagesUpTo(400);
    for (int i = 0; i < 20; ++i) {
        UpdateServer server(pages);
        std::string error;
        ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
        server.Stop();
    }
}

// Clients that send a header byte now and then hold neither the others up nor their own
// connection beyond the request's read limit; a stop ends kept-alive connections at once.
TEST(UpdateServerLoad, SlowClientsStarveNobodyAndAStopDoesNotWaitForIdleClients) {
    UpdateServer server(PagesUpTo(400), {}, 16);
    server.SetRequestReadLimit(300);
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    const UpdatePages pages = PagesUpTo(400);
    const PageAnswer last = Expected(pages, "/Orvek/Update/last.htm");
    {
        // More of them than the pool's cap.
        serving::Dawdlers slow(server.Port(), 40, std::chrono::milliseconds(50));
        ASSERT_EQ(slow.Connected(), 40);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto asked = std::chrono::steady_clock::now();
        int status = 0;
        std::string type, body;
        ASSERT_TRUE(serving::FetchOnce(server.Port(), "/Orvek/Update/last.htm", &status, &type, &body));
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
        EXPECT_EQ(status, 200);
        EXPECT_EQ(body, last.body);
        for (int i = 0; i < 300 && slow.ClosedByServer() < 40; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(slow.ClosedByServer(), 40);
    }
    // A client that keeps its connection open after its answer.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string request = "GET /Orvek/Update/last.htm HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    char answer[64];
    ASSERT_GT(::recv(fd, answer, sizeof answer, 0), 0);
    const auto stopping = std::chrono::steady_clock::now();
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(500));
    ::close(fd);
}

}  // namespace
